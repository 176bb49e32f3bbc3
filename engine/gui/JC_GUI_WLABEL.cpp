/*
 * Shows a line of wide text through a font object on the widget's transform. Colour, anchor and
 * line height can be set at any time; they are kept in fields and applied to the font once
 * LoadResources has loaded the font description and texture. The renderer's default texture on the
 * font means no texture is held: ReleaseResources puts it back, and the next LoadResources
 * acquires the texture again.
 */
#include "engine/gui/JC_GUI_WLABEL.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JS_COLORf.h"
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

JC_GUI_WLABEL::JC_GUI_WLABEL(int32_t id, const std::string& fontKey, const std::string& fontTextureKey,
                             const std::wstring& text)
    : JC_GUI_OBJECT(id), text_(text), fontKey_(fontKey), fontTextureKey_(fontTextureKey) {
  type_ = kGuiTypeLabel;
  font_.SetParentTransform(GetTransform());
  // Starting on the default texture lets HoldsTexture report that nothing is held yet.
  if (Renderer) font_.SetTexture(Renderer->GetDefaultTexture());
}

JC_GUI_WLABEL::~JC_GUI_WLABEL() { ReleaseResources(); }

void JC_GUI_WLABEL::Reserve(size_t length) {
  // Capacity only grows, and only once loaded; before that, LoadResources sizes it from the text.
  // Example: a capacity of 10 and a 12-character text reserve 13.
  if (loaded_ && static_cast<size_t>(font_.GetCapacity()) < length) font_.Reserve(static_cast<int>(length) + 1);
}

void JC_GUI_WLABEL::SetText(const std::string& text) {
  text_ = pugi::as_wide(text);
  // Room for as many glyphs as the UTF-8 text has bytes: never fewer than it has characters.
  Reserve(text.size());
}

void JC_GUI_WLABEL::SetTextW(const std::wstring& text) {
  text_ = text;
  Reserve(text.size());
}

void JC_GUI_WLABEL::SetFontColor(uint32_t argb) {
  color_ = argb;
  font_.SetColor(argb);
}

void JC_GUI_WLABEL::SetAnchor(int32_t hotSpot) {
  // Only hot spots 0 to 8 are accepted; any other value leaves the anchor as it was.
  if (hotSpot < 0 || hotSpot > 8) return;
  anchor_ = hotSpot;
  font_.SetAlignment(hotSpot);
}

void JC_GUI_WLABEL::SetLineHeight(uint32_t lineHeight) {
  lineHeight_ = lineHeight;
  // Zero keeps the font's own line height; the value is still stored and applied by LoadResources.
  if (loaded_ && lineHeight != 0) font_.SetLineHeight(static_cast<int>(lineHeight));
}

void JC_GUI_WLABEL::Draw() {
  if (!visible_ || !loaded_) return;
  font_.DrawText(0.0f, 0.0f, text_);
}

bool JC_GUI_WLABEL::HoldsTexture() const {
  return font_.GetTexture() && (!Renderer || font_.GetTexture() != Renderer->GetDefaultTexture());
}

void JC_GUI_WLABEL::LoadResources() {
  if (!Repository) return;
  if (loaded_) {
    // A loaded label that was released takes its texture again without reading the font
    // description a second time.
    if (!HoldsTexture()) font_.SetTexture(Repository->AcquireTexture(fontTextureKey_));
    return;
  }
  JCTexture* texture = Repository->AcquireTexture(fontTextureKey_);
  const JCXmlHandle document(Repository, fontKey_);
  if (!document || !font_.Load(document.get(), texture, static_cast<int>(text_.size()) + 1)) {
    // Without its font the label stays unloaded; it keeps no texture it cannot use.
    Repository->ReleaseTexture(texture);
    return;
  }
  loaded_ = true;
  font_.SetColor(color_);
  font_.SetAlignment(anchor_);
  if (lineHeight_ != 0) font_.SetLineHeight(static_cast<int>(lineHeight_));
  SetAlpha(alpha_);
}

void JC_GUI_WLABEL::ReleaseResources() {
  if (!HoldsTexture()) return;
  if (Repository) Repository->ReleaseTexture(font_.GetTexture());
  font_.SetTexture(Renderer ? Renderer->GetDefaultTexture() : nullptr);
}

void JC_GUI_WLABEL::SetAlpha(float alpha) {
  JS_COLORf colour(color_);
  colour.a = alpha;
  // The alpha is written into the stored colour, so a later SetFontColor replaces it.
  color_ = colour.ToInt();
  font_.SetColor(color_);
}

}  // namespace QOR
