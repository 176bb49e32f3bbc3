#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/fonts/JCFontText.h"

namespace QOR {

// A line of text in a bitmap font. The text is drawn as it stands: it is never
// used as a format.
class JC_GUI_WLABEL : public JC_GUI_OBJECT {
 public:
  JC_GUI_WLABEL(int32_t id, const std::string& fontKey, const std::string& fontTextureKey, const std::wstring& text);
  ~JC_GUI_WLABEL() override;

  // From UTF-8.
  void SetText(const std::string& text);
  void SetTextW(const std::wstring& text);
  const std::wstring& GetText() const { return text_; }
  void SetFontColor(uint32_t argb);
  uint32_t GetFontColor() const { return color_; }
  // A hot-spot number 0 to 8; others are ignored.
  void SetAnchor(int32_t hotSpot);
  int32_t GetAnchor() const { return anchor_; }
  // 0 keeps the font's own line height.
  void SetLineHeight(uint32_t lineHeight);
  bool IsLoaded() const { return loaded_; }
  JCFontText& GetFontText() { return font_; }

  void Draw() override;
  JCTexture* GetTexture() const override { return font_.GetTexture(); }
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

 private:
  bool HoldsTexture() const;
  void Reserve(size_t length);

  std::wstring text_;
  JCFontText font_;
  std::string fontKey_;
  std::string fontTextureKey_;
  uint32_t lineHeight_ = 0;
  // Kept here as well as in the font text, which forgets them when it loads.
  uint32_t color_ = 0xFFFFFFFFu;
  int32_t anchor_ = 4;
  bool loaded_ = false;
};

}  // namespace QOR
