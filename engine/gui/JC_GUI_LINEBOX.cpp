/*
 * A one-line text field whose font, background quad and hit area are made at the first load,
 * marked by created_. Before that load only the length limit is checked; afterwards the width
 * limits apply too. OnPointerDown handles both a left press, which moves the focus, and key
 * presses, which edit the text at caret_. Update blinks the caret of a focused field. Draw lays
 * the glyphs out one by one, with the caret drawn between them.
 */
#include "engine/gui/JC_GUI_LINEBOX.h"


#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/gui/JCGuiSupport.h"
#include "engine/media/fonts/JCBitmapFont.h"

namespace QOR {

namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kLeftKey = 37;
constexpr int32_t kRightKey = 39;
constexpr int32_t kDeleteKey = 46;
constexpr wchar_t kTab = 9;
constexpr wchar_t kCaretGlyph = L'|';
constexpr int kCaretGap = 2;

// False when there is no input instance.
bool KeyPressed(int32_t key) { return InputInstance && InputInstance->IsKeyPressed(key); }

}  // namespace

JC_GUI_LINEBOX::JC_GUI_LINEBOX(int32_t id, const std::string& textureKey, const std::string& fontTextureKey,
                               const std::string& fontKey)
    : JC_GUI_OBJECT(id), textureKey_(textureKey), fontTextureKey_(fontTextureKey), fontKey_(fontKey) {
  type_ = kGuiTypeLinebox;
  hitTransform_.parent = GetTransform();
  textTransform_.parent = GetTransform();
}

JC_GUI_LINEBOX::~JC_GUI_LINEBOX() { ReleaseResources(); }

int32_t JC_GUI_LINEBOX::TextWidth(const std::wstring& text) const { return font_ ? font_->TextWidth(text.c_str()) : 0; }

bool JC_GUI_LINEBOX::Fits(const std::wstring& text) const {
  // Compared against kNoLimit when no limit is set, so any length passes then.
  if (text.size() > maxLength_) return false;
  if (!font_ || !hitArea_) return true;  // the width waits for the first load
  const int32_t width = TextWidth(text);
  // For example, text 120 pixels wide in a 100-wide input area is refused.
  return static_cast<float>(width) <= hitArea_->GetWidth() && width <= maxPixels_;
}

bool JC_GUI_LINEBOX::SetText(const std::wstring& text) {
  refusedUndrawable_ = false;
  refusedCharacter_ = false;
  // The description's text comes before the font: its length is checked now,
  // its width at the first load.
  if (!Fits(text)) return false;
  text_ = text;
  caret_ = 0;
  return true;
}

void JC_GUI_LINEBOX::SetBlinkTime(float t) {
  blinkTime_ = t;
  RestartBlink();
}

void JC_GUI_LINEBOX::RestartBlink() {
  // The timer starts again from full, so the caret shows at once after a key.
  blinkTimer_ = blinkTime_;
  caretVisible_ = true;
}

void JC_GUI_LINEBOX::SetFontColor(uint32_t argb) {
  fontColor_ = argb;
  // The colour is stored so the font made at the first load can take it.
  if (font_) font_->SetColor(argb);
}

void JC_GUI_LINEBOX::SetAlignment(int32_t hotSpot) {
  switch (hotSpot) {
    // Hot spots go in threes: 4 gives centre, 5 gives right, and anything outside the listed ids,
    // such as 9, gives left.
    case 1: case 4: case 7: alignment_ = kCentre; break;
    case 2: case 5: case 8: alignment_ = kRight; break;
    default: alignment_ = kLeft; break;
  }
  ApplyAlignment();
}

void JC_GUI_LINEBOX::ApplyAlignment() {
  if (!font_ || !hitArea_) return;
  // The font's width value is halved in integers first. For example, with a value of 10 in a
  // 200-wide area, left puts the text at -95 and right at 105.
  const float half = static_cast<float>(font_->GetWidthValue() / 2);
  const float width = hitArea_->GetWidth();
  switch (alignment_) {
    case kCentre: textTransform_.SetPosition(0.0f, 0.0f, 0.0f); break;
    case kRight: textTransform_.SetPosition(half + width / 2.0f, 0.0f, 0.0f); break;
    default: textTransform_.SetPosition(half - width / 2.0f, 0.0f, 0.0f); break;
  }
  font_->SetAlignment(alignment_);
}

void JC_GUI_LINEBOX::SetInputArea(float left, float top, float right, float bottom) {
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
  // Before the load only the margins are kept; LoadResources applies them.
  if (!hitArea_) return;
  // For example, a 200x40 background with margins 10, 4, 30 and 4 gives a 160x32 area whose centre
  // moves -10 in x.
  const float width = background_.GetWidth() - left - right;
  const float height = background_.GetHeight() - top - bottom;
  hitArea_->SetWidth(width);
  hitArea_->SetHeight(height);
  hitTransform_.SetPosition((left - right) / 2.0f, (top - bottom) / 2.0f, 0.0f);
  hitTransform_.SetPivot(width / 2.0f, height / 2.0f, 0.0f);
  ApplyAlignment();
}

void JC_GUI_LINEBOX::LoadResources() {
  // A later load only takes the textures back; the objects stay.
  if (created_) {
    GuiSupport::Reacquire(background_, textureKey_);
    GuiSupport::Reacquire(font_->GetQuad(), fontTextureKey_);
    SetAlpha(alpha_);
    return;
  }
  font_ = GuiSupport::MakeBitmapFont(fontKey_, fontTextureKey_);
  font_->SetColor(fontColor_);
  // The text hangs on textTransform_, so ApplyAlignment moves it.
  font_->GetQuad().mesh.transform->parent = &textTransform_;
  background_ = JCTexturedQuad(GuiSupport::Acquire(textureKey_), GetTransform());
  background_.SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, &hitTransform_, background_.GetWidth(),
                                         background_.GetHeight());
  created_ = true;
  // The stored 3, 4 or 5 maps back to itself through SetAlignment.
  const int32_t alignment = alignment_;
  alignment_ = kLeft;
  SetInputArea(margins_[0], margins_[1], margins_[2], margins_[3]);
  // An alignment the description chose before the load is kept.
  SetAlignment(alignment);
  SetAlpha(alpha_);
  // A text given before the font existed holds to the limits as any other.
  if (!Fits(text_)) {
    text_.clear();
    caret_ = 0;
  }
}

void JC_GUI_LINEBOX::ReleaseResources() {
  // Before the first load there is no font and no texture held.
  if (!created_) return;
  GuiSupport::Release(background_);
  GuiSupport::Release(font_->GetQuad());
}

void JC_GUI_LINEBOX::SetAlpha(float alpha) {
  if (!created_) return;
  background_.SetAlpha(alpha);
  font_->SetAlpha(alpha);
}

bool JC_GUI_LINEBOX::Insert(wchar_t c, int32_t key) {
  // Zero, tab and control keys never become text.
  if (c == 0 || c == kTab || JCInput::IsControlKey(key)) return false;
  if (text_.size() >= maxLength_) return false;
  if (refused_.find(c) != std::wstring::npos) {
    refusedCharacter_ = true;
    return false;
  }
  if (!font_->HasGlyph(c)) {
    refusedUndrawable_ = true;
    return false;
  }
  const int32_t width = TextWidth(text_);
  const int32_t glyph = font_->GlyphAdvance(c) + spacing_;
  // Neither wider than the pixel limit once the character is in, nor closer to
  // the input area's edge than twice its width.
  if (static_cast<int64_t>(width) + glyph > maxPixels_) return false;
  if (!(hitArea_->GetWidth() > static_cast<float>(width + 2 * glyph))) return false;
  // Inserted at the caret, with the caret placed after it.
  text_.insert(caret_, 1, c);
  ++caret_;
  return true;
}

JS_GUI_EVENT* JC_GUI_LINEBOX::OnPointerDown() {
  ClearKind();
  if (!created_) return nullptr;
  // Only an unlocked field changes its focus on a left press.
  if (GuiSupport::LeftPressed() && !locked_) {
    const bool inside = hitArea_->Contains(GuiSupport::PointerX(), GuiSupport::PointerY());
    // An always-active field is its window's only text field: a press
    // elsewhere in the window (a label, a button) leaves the typing with it.
    focus_ = inside || (alwaysActive_ && focus_);
    if (inside) Raise(kGuiPress);
    return Answer();
  }
  // Keys reach only the focused field.
  if (!focus_) return nullptr;
  const int32_t key = InputInstance ? InputInstance->GetLastKey() : 0;
  // Any key clears the refusal flags, so they describe the last press alone.
  if (key != 0) {
    RestartBlink();
    refusedUndrawable_ = false;
    refusedCharacter_ = false;
  }
  // Backspace removes the character before the caret; the editing keys raise no event.
  if (KeyPressed(kBackspace)) {
    if (caret_ > 0) {
      text_.erase(caret_ - 1, 1);
      --caret_;
    }
    return nullptr;
  }
  if (KeyPressed(kLeftKey)) {
    if (caret_ > 0) --caret_;
    return nullptr;
  }
  if (KeyPressed(kRightKey)) {
    // The caret can stand one past the last character, at the end.
    if (caret_ < text_.size()) ++caret_;
    return nullptr;
  }
  if (KeyPressed(kDeleteKey)) {
    // Delete removes the character at the caret, which stays where it is.
    if (caret_ < text_.size()) text_.erase(caret_, 1);
    return nullptr;
  }
  if (!InputInstance) return nullptr;
  // A press may type more than one character (a dead key that did not combine).
  for (const wchar_t* c = InputInstance->GetTypedText(); *c; ++c) {
    // Each accepted character reports a change; a refused one may set a flag instead.
    if (Insert(*c, key)) Raise(kGuiValueChanged);
  }
  return Answer();
}

JS_GUI_EVENT* JC_GUI_LINEBOX::OnPointerMove() {
  ClearKind();
  if (alwaysActive_) {
    // On any move, whether over the field or not.
    focus_ = true;
    Raise(kGuiLineActivity);
  }
  return Answer();
}

JS_GUI_EVENT* JC_GUI_LINEBOX::Update() {
  // An unfocused field hides the caret and its timer stops.
  if (!focus_) {
    caretVisible_ = false;
    return nullptr;
  }
  // For example, with a 0.5 s blink at 0.016 s per frame, the caret toggles about every 31 frames.
  blinkTimer_ -= FrameTime.load();
  if (blinkTimer_ <= 0.0f) {
    blinkTimer_ = blinkTime_;
    caretVisible_ = !caretVisible_;
  }
  return nullptr;
}

void JC_GUI_LINEBOX::Draw() {
  if (!visible_ || !created_) return;
  background_.DrawComposed();
  // Glyph by glyph, never through a format: the caret sits between glyphs.
  const wchar_t* text = text_.c_str();
  int pen = font_->AlignOffsetX(text);
  // An empty text is measured as a space, so the caret still gets a top.
  const int top = font_->AlignOffsetY(text_.empty() ? L" " : text);
  for (size_t i = 0; i < text_.size(); ++i) {
    // The caret sits kCaretGap pixels left of the glyph it stands before.
    if (caretVisible_ && i == caret_) font_->DrawChar(kCaretGlyph, pen - kCaretGap, top);
    pen += font_->DrawChar(text_[i], pen, top) + spacing_;
  }
  // A caret at the end, or in an empty text, goes after the last glyph.
  if (caretVisible_ && caret_ >= text_.size()) font_->DrawChar(kCaretGlyph, pen, top);
}

}  // namespace QOR
