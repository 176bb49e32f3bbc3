#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/gui/JCHitArea.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

class JCBitmapFont;

// A one-line text field with a blinking caret, the editing keys (backspace,
// left, right, delete), a limit in characters and in pixels and a set of
// refused characters. What the player types is drawn as it stands, never used
// as a format; a character the field's font has no glyph for is refused, so
// the text never holds what the field would show as "?".
class JC_GUI_LINEBOX : public JC_GUI_OBJECT {
 public:
  static constexpr uint32_t kNoLimit = std::numeric_limits<uint32_t>::max();
  static constexpr int32_t kNoPixelLimit = std::numeric_limits<int32_t>::max();
  static constexpr float kDefaultBlink = 0.5f;
  static constexpr float kDefaultMargin = 4.0f;
  // Hot spots of the text: middle left, middle, middle right.
  static constexpr int32_t kLeft = 3;
  static constexpr int32_t kCentre = 4;
  static constexpr int32_t kRight = 5;

  JC_GUI_LINEBOX(int32_t id, const std::string& textureKey, const std::string& fontTextureKey,
                 const std::string& fontKey);
  ~JC_GUI_LINEBOX() override;

  const std::wstring& GetText() const { return text_; }
  // Refused when longer than the maximum; once loaded also when wider than
  // the input area or the pixel limit. A text given before the first load is
  // measured at that load and dropped there when too wide. The caret goes to
  // the start.
  bool SetText(const std::wstring& text);
  // Within the length limit, and once loaded within the input area's width and
  // the pixel limit.
  bool Fits(const std::wstring& text) const;
  void SetRefusedCharacters(const std::wstring& refused) { refused_ = refused; }
  // 0: no limit.
  void SetMaxLength(uint32_t length) { maxLength_ = length == 0 ? kNoLimit : length; }
  void SetMaxPixels(int32_t pixels) { maxPixels_ = pixels == 0 ? kNoPixelLimit : pixels; }
  uint32_t GetMaxLength() const { return maxLength_; }
  int32_t GetMaxPixels() const { return maxPixels_; }
  // Shows the caret and restarts its timer at t.
  void SetBlinkTime(float t);
  float GetBlinkTime() const { return blinkTime_; }
  void SetLocked(bool locked) { locked_ = locked; }
  // Always active: pointer moves give the field the focus, and a press off
  // the field does not take it away (only a press on it gives it).
  void SetAlwaysActive(bool active) { alwaysActive_ = active; }
  // A hot-spot id; its column gives left, centre or right.
  void SetAlignment(int32_t hotSpot);
  int32_t GetAlignment() const { return alignment_; }
  // Margins of the input area inside the background.
  void SetInputArea(float left, float top, float right, float bottom);
  void SetFontColor(uint32_t argb);
  uint32_t GetFontColor() const { return fontColor_; }

  JS_GUI_EVENT* Update() override;
  void Draw() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JS_GUI_EVENT* OnPointerMove() override;
  float GetWidth() const override { return background_.GetWidth(); }
  float GetHeight() const override { return background_.GetHeight(); }
  JCTexture* GetTexture() const override { return created_ ? background_.mesh.texture : nullptr; }
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  // The last key press typed a character that the font cannot draw (and was
  // refused for it); false again after the next press that typed or edited.
  bool RefusedUndrawable() const { return refusedUndrawable_; }
  // Likewise for a character among the refused characters.
  bool RefusedCharacter() const { return refusedCharacter_; }
  uint32_t GetCaret() const { return caret_; }
  bool IsCaretVisible() const { return caretVisible_; }
  bool IsCreated() const { return created_; }
  const JCHitArea* GetHitArea() const { return hitArea_.get(); }
  const JS_TRANSFORM3& GetTextTransform() const { return textTransform_; }
  // The text's width in the field's font; 0 before the first load.
  int32_t TextWidth(const std::wstring& text) const;

 private:
  void ApplyAlignment();
  // One typed character at the caret, when every limit allows it.
  bool Insert(wchar_t c, int32_t key);
  void RestartBlink();

  float margins_[4] = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};  // left, top, right, bottom
  std::wstring text_;
  std::wstring refused_;
  std::unique_ptr<JCHitArea> hitArea_;
  JS_TRANSFORM3 hitTransform_;  // child of the widget's, at the input area's centre
  uint32_t fontColor_ = 0xFF000000u;
  std::unique_ptr<JCBitmapFont> font_;
  JCTexturedQuad background_;
  std::string textureKey_;
  std::string fontTextureKey_;
  std::string fontKey_;
  JS_TRANSFORM3 textTransform_;  // child of the widget's
  int32_t alignment_ = kLeft;
  uint32_t caret_ = 0;
  uint32_t maxLength_ = kNoLimit;
  int32_t maxPixels_ = kNoPixelLimit;
  int32_t spacing_ = 0;  // the font's letter spacing, which the field leaves at 0
  bool refusedUndrawable_ = false;
  bool refusedCharacter_ = false;
  bool caretVisible_ = true;
  bool alwaysActive_ = false;
  bool locked_ = false;
  float blinkTime_ = kDefaultBlink;
  float blinkTimer_ = kDefaultBlink;
  bool created_ = false;
};

}  // namespace QOR
