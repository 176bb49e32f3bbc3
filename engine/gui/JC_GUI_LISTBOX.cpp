/*
 * A list box of wide-string rows drawn over an unmovable panel that it owns and that hangs on its
 * transform. The selection is an index kept apart from the rows, with -1 meaning none.
 * OnPointerMove sets the focus from the hit area, a left press picks the row under the pointer,
 * and released up and down keys move the selection. Draw moves the one rowTransform_ to each shown
 * row in turn and draws that row's quads and text there.
 */
#include "engine/gui/JC_GUI_LISTBOX.h"

#include <algorithm>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/gui/JCGuiSupport.h"
#include "engine/gui/JC_GUI_PANEL.h"
#include "engine/media/fonts/JCBitmapFont.h"

namespace QOR {

namespace {

constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyDown = 40;

// False when there is no input instance.
bool KeyReleased(int32_t key) { return InputInstance && InputInstance->IsKeyReleased(key); }

// The colour's own alpha times the widget's, so that a fading list fades its texts too.
uint32_t Faded(uint32_t argb, float alpha) {
  const float own = static_cast<float>(argb >> 24);
  // The clamp keeps the product in 0..255. For example, 0x80FF0000 at alpha 0.5 gives 64, so
  // 0x40FF0000.
  const uint32_t faded = static_cast<uint32_t>(std::clamp(own * alpha, 0.0f, 255.0f) + 0.5f);
  return (argb & 0x00FFFFFFu) | (std::min(faded, 255u) << 24);
}

}  // namespace

JC_GUI_LISTBOX::JC_GUI_LISTBOX(int32_t id, const std::string& selectionKey, const std::string& panelKey,
                               const std::string& sliderKey, const std::string& fontTextureKey,
                               const std::string& fontKey, float sliderButtonDistance)
    : JC_GUI_OBJECT(id),
      selectionKey_(selectionKey),
      fontTextureKey_(fontTextureKey),
      fontKey_(fontKey),
      sliderKey_(sliderKey),
      sliderButtonDistance_(sliderButtonDistance),
      panel_(std::make_unique<JC_GUI_PANEL>(id, panelKey)) {
  type_ = kGuiTypeListbox;
  // The panel cannot be dragged and follows the list's transform.
  panel_->SetMovable(false);
  panel_->GetTransform()->parent = GetTransform();
  rowTransform_.parent = GetTransform();
}

JC_GUI_LISTBOX::~JC_GUI_LISTBOX() { ReleaseResources(); }

void JC_GUI_LISTBOX::AddItem(const std::wstring& text) {
  // Rows past maxRows_ are dropped without a word.
  if (rows_.size() >= maxRows_) return;
  rows_.push_back(text);
}

void JC_GUI_LISTBOX::AddNumber(int32_t number) { AddItem(std::to_wstring(number)); }

void JC_GUI_LISTBOX::Clear() {
  rows_.clear();
  selected_ = -1;
}

std::wstring JC_GUI_LISTBOX::GetItem(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return std::wstring();
  return rows_[static_cast<size_t>(index)];
}

const std::wstring* JC_GUI_LISTBOX::GetSelectedItem() const {
  // The selection is an index kept apart from the rows: an empty or shortened
  // list can leave it past the end.
  if (selected_ < 0 || static_cast<size_t>(selected_) >= rows_.size()) return nullptr;
  return &rows_[static_cast<size_t>(selected_)];
}

void JC_GUI_LISTBOX::SelectItem(const std::wstring& text) {
  // It searches from the end, so the last duplicate wins: "a", "b", "a" selects 2. No match leaves
  // the selection as it was.
  for (size_t i = rows_.size(); i-- > 0;) {
    if (rows_[i] == text) {
      selected_ = static_cast<int32_t>(i);
      return;
    }
  }
}

void JC_GUI_LISTBOX::SetVisibleCount(int32_t count) {
  // 0 means every row.
  visibleCount_ = count == 0 ? kAllRows : count;
  UpdateRowHeight();
}

void JC_GUI_LISTBOX::UpdateRowHeight() {
  // At least one pixel: the row under the pointer is a division by it.
  const int32_t count = std::max(1, visibleCount_);
  // For example, a 200-high list showing 5 rows gives 40; a 3-high one gives 0, which is raised to
  // 1.
  rowHeight_ = std::max(1, GuiSupport::WholePixels(GetHeight()) / count);
}

void JC_GUI_LISTBOX::SetFontColor(uint32_t argb) {
  // Selected and unselected rows then share the one colour.
  normalColor_ = argb;
  selectedColor_ = argb;
}

float JC_GUI_LISTBOX::GetWidth() const { return panel_->GetWidth(); }
float JC_GUI_LISTBOX::GetHeight() const { return panel_->GetHeight(); }
JCTexture* JC_GUI_LISTBOX::GetTexture() const { return panel_->GetTexture(); }

void JC_GUI_LISTBOX::SetSize(int32_t width, int32_t height) {
  // The panel keeps a size given before its first load; the hit area takes it then.
  panel_->SetSize(width, height);
  // Before the load only the panel and the row height change.
  if (created_) ApplySize();
  UpdateRowHeight();
}

void JC_GUI_LISTBOX::ApplySize() {
  const float width = GetWidth();
  hitArea_->SetWidth(width);
  hitArea_->SetHeight(GetHeight());
  UpdateRowHeight();
  const float lineHeight = static_cast<float>(font_->GetLineHeight());
  // Both quads are as wide as the list and one text line high, centred on the row transform.
  for (JCTexturedQuad* quad : {&selectionQuad_, &rowQuad_}) {
    quad->SetSizeWH(width, lineHeight);
    quad->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  }
}

void JC_GUI_LISTBOX::LoadResources() {
  // The panel's tree loads on every call, whatever the list's own state.
  panel_->LoadResourcesTree();
  if (created_) {
    GuiSupport::Reacquire(selectionQuad_, selectionKey_);
    if (hasRowQuad_) GuiSupport::Reacquire(rowQuad_, rowKey_);
    GuiSupport::Reacquire(font_->GetQuad(), fontTextureKey_);
    SetAlpha(alpha_);
    return;
  }
  font_ = GuiSupport::MakeBitmapFont(fontKey_, fontTextureKey_);
  selectionQuad_ = JCTexturedQuad(GuiSupport::Acquire(selectionKey_), &rowTransform_);
  // An empty row key means rows get no background quad.
  hasRowQuad_ = !rowKey_.empty();
  if (hasRowQuad_) rowQuad_ = JCTexturedQuad(GuiSupport::Acquire(rowKey_), &rowTransform_);
  // A size given before the load was kept by the panel; the hit area covers it.
  hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, panel_->GetTransform(), GetWidth(), GetHeight());
  created_ = true;
  // ApplySize needs the font and the hit area, so it comes after both.
  ApplySize();
  SetAlpha(alpha_);
}

void JC_GUI_LISTBOX::ReleaseResources() {
  panel_->ReleaseResourcesTree();
  if (!created_) return;
  GuiSupport::Release(selectionQuad_);
  if (hasRowQuad_) GuiSupport::Release(rowQuad_);
  GuiSupport::Release(font_->GetQuad());
}

void JC_GUI_LISTBOX::SetAlpha(float alpha) {
  panel_->SetAlphaTree(alpha);
  if (!created_) return;
  selectionQuad_.SetAlpha(alpha);
  if (hasRowQuad_) rowQuad_.SetAlpha(alpha);
  font_->SetAlpha(alpha);
}

JS_GUI_EVENT* JC_GUI_LISTBOX::OnPointerMove() {
  ClearKind();
  // The focus is exactly whether the pointer is over the list; it is false before the load.
  focus_ = hitArea_ && hitArea_->Contains(GuiSupport::PointerX(), GuiSupport::PointerY());
  return nullptr;
}

JS_GUI_EVENT* JC_GUI_LISTBOX::OnPointerDown() {
  ClearKind();
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  if (!focus_ || !GuiSupport::LeftPressed() || !hitArea_ || !hitArea_->Contains(x, y)) return nullptr;
  const float top = GetTransform()->GetWorld().position.y - GetHeight() / 2.0f;
  // For example, a list centred at y 300 and 200 high has its top at 200; a pointer at y 290 with
  // 40-pixel rows picks row 2.
  const int32_t row = GuiSupport::WholePixels((y - top) / static_cast<float>(rowHeight_));
  // A row below the last picks the last; an empty list gives -1.
  selected_ = std::min(row, static_cast<int32_t>(rows_.size()) - 1);
  Raise(kGuiPress);
  return Answer();
}

JS_GUI_EVENT* JC_GUI_LISTBOX::OnPointerUp() {
  ClearKind();
  if (!focus_) return nullptr;
  const int32_t last = static_cast<int32_t>(rows_.size()) - 1;
  if (KeyReleased(kKeyDown)) {
    // From -1 a down key goes to 0; on an empty list last is -1, and GetSelectedItem guards any
    // index past the end.
    selected_ = std::min(selected_ + 1, last);
  } else if (KeyReleased(kKeyUp)) {
    selected_ = std::max(selected_ - 1, 0);
  }
  // Key moves raise no event.
  return nullptr;
}

void JC_GUI_LISTBOX::Draw() {
  if (!visible_ || !created_) return;
  panel_->Draw();
  const float width = GetWidth();
  const float height = GetHeight();
  const JS_TRANSFORM3 panelWorld = panel_->GetTransform()->GetWorld();
  const float row = static_cast<float>(rowHeight_);
  // The text starts 1/kInsetDivisor of the width in from the panel's left edge.
  const float textX = panelWorld.position.x - (width / 2.0f - width / static_cast<float>(kInsetDivisor));
  // This centres a text line in the first row.
  const float textY =
      panelWorld.position.y - height / 2.0f + row / 2.0f - static_cast<float>(font_->GetLineHeight()) / 2.0f;
  // Only the first visibleCount_ rows are drawn; a negative count draws none.
  const size_t shown = std::min(rows_.size(), static_cast<size_t>(std::max(0, visibleCount_)));
  for (size_t i = 0; i < shown; ++i) {
    // The row's centre relative to the list's centre: with 40-pixel rows in a 200-high list, row 0
    // is at -80 and row 4 at 80.
    const float y = row * static_cast<float>(i) - height / 2.0f + row / 2.0f;
    rowTransform_.SetPosition(0.0f, y, 0.0f);
    if (hasRowQuad_) rowQuad_.DrawComposed();
    const bool selected = static_cast<int32_t>(i) == selected_;
    if (selected) selectionQuad_.DrawComposed();
    // The font is shared by all rows, so its colour is set again for each one.
    font_->SetColor(Faded(selected ? selectedColor_ : normalColor_, alpha_));
    font_->DrawText(GuiSupport::WholePixels(static_cast<float>(leftMargin_) + textX),
                    GuiSupport::WholePixels(row * static_cast<float>(i) + textY + static_cast<float>(upperMargin_)),
                    rows_[i].c_str());
  }
}

}  // namespace QOR
