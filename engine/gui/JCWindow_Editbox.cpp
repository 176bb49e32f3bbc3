#include "engine/gui/JCWindow_Editbox.h"

#include <cstdlib>
#include <pugixml.hpp>

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_LINEBOX.h"
#include "engine/gui/JC_GUI_WLABEL.h"

namespace QOR {

namespace {

constexpr const char* kTextColor = "text_color";
constexpr const char* kTextColorError = "text_color_error";

template <typename T>
T* WidgetOfType(JCGuiTree& tree, int32_t id, int32_t type) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == type ? static_cast<T*>(widget) : nullptr;
}

uint32_t ParseHex(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 16)); }

}  // namespace

const std::wstring JCWindow_Editbox::kRefusedCharacters = L" \\*/.-+=_?&^!@#$%(){}[]|><,`~;:";

void JCWindow_Editbox::OnGuiLoaded(const pugi::xml_node&) {
  JCGuiTree& tree = GetGuiTree();
  ok_ = WidgetOfType<JC_GUI_BUTTON5>(tree, kOkId, kGuiTypeButton5);
  cancel_ = WidgetOfType<JC_GUI_BUTTON5>(tree, kCancelId, kGuiTypeButton5);
  lineBox_ = WidgetOfType<JC_GUI_LINEBOX>(tree, kLineBoxId, kGuiTypeLinebox);
  error_ = WidgetOfType<JC_GUI_WLABEL>(tree, kErrorId, kGuiTypeLabel);
  undrawable_ = WidgetOfType<JC_GUI_WLABEL>(tree, kUndrawableId, kGuiTypeLabel);
  refused_ = WidgetOfType<JC_GUI_WLABEL>(tree, kRefusedId, kGuiTypeLabel);
  if (lineBox_) {
    lineBox_->SetAlwaysActive(true);
    lineBox_->SetRefusedCharacters(kRefusedCharacters);
  }
}

void JCWindow_Editbox::LoadSettings(const pugi::xml_node& settings) {
  if (pugi::xml_attribute a = settings.attribute(kTextColor)) textColor_ = ParseHex(a.as_string());
  if (pugi::xml_attribute a = settings.attribute(kTextColorError)) errorColor_ = ParseHex(a.as_string());
}

void JCWindow_Editbox::OnOpen() {
  notice_ = nullptr;
  if (undrawable_) undrawable_->SetVisible(false);
  if (refused_) refused_->SetVisible(false);
  if (!lineBox_) return;
  lineBox_->SetFontColor(textColor_);
  lineBox_->SetText(std::wstring());
  SetOkState(false);
}

void JCWindow_Editbox::OnShown() {
  if (lineBox_) lineBox_->SetFocusTree(true);
}

// The line box, always active, answers every move with a focus-moving kind,
// and the dispatch then takes the focus from every other widget: the buttons
// would lose their focus before a press arrived. The move goes to the other
// widgets without it; the line box keeps the focus, so typing still reaches it.
JS_GUI_EVENT* JCWindow_Editbox::OnPointerMove() {
  if (!lineBox_) return JCWindow::OnPointerMove();
  lineBox_->SetAlwaysActive(false);
  JS_GUI_EVENT* event = JCWindow::OnPointerMove();
  lineBox_->SetAlwaysActive(true);
  if (!IsInTransition()) lineBox_->SetFocusTree(true);
  return event;
}

// A press on another widget (a button, even OK in its refused look) takes the
// focus from the line box in the dispatch; the typing stays with the line box.
JS_GUI_EVENT* JCWindow_Editbox::OnPointerDown(int32_t code) {
  JS_GUI_EVENT* event = JCWindow::OnPointerDown(code);
  if (lineBox_ && !IsInTransition()) lineBox_->SetFocusTree(true);
  return event;
}

JS_GUI_EVENT* JCWindow_Editbox::OnPointerUp(int32_t code) {
  JS_GUI_EVENT* event = JCWindow::OnPointerUp(code);
  if (!lineBox_) return event;
  const std::wstring& text = lineBox_->GetText();
  // A key the line box did not take is said, and the saying stays: a player
  // typing at a normal pace looks at the name once it is typed, and "Ana Lee"
  // that became "AnaLee" must still be explained then. A character that would
  // show as "?" and one a name may not hold (a blank, a hyphen) have a notice
  // each in one place; the later refusal is the one shown. Emptying the text
  // takes the notice away (nothing typed is left to explain), as does closing.
  if (lineBox_->RefusedCharacter())
    notice_ = refused_;
  else if (lineBox_->RefusedUndrawable())
    notice_ = undrawable_;
  else if (text.empty())
    notice_ = nullptr;
  if (undrawable_) undrawable_->SetVisible(notice_ && notice_ == undrawable_);
  if (refused_) refused_->SetVisible(notice_ && notice_ == refused_);
  if (text.empty()) {
    SetOkState(false);
    return event;
  }
  const bool accepted = !validatorFunction_ || validatorFunction_(validatorContext_, text);
  SetOkState(accepted);
  lineBox_->SetFontColor(accepted ? textColor_ : errorColor_);
  if (cancel_) cancel_->ShowNormalFrame();
  return event;
}

void JCWindow_Editbox::SetOkState(bool accepted) {
  if (!ok_) return;
  if (error_) error_->SetVisible(false);
  if (accepted) {
    ok_->ShowNormalFrame();
    return;
  }
  // Refused, OK keeps its enabled flag but takes no press: the button's state
  // machine enters hover, and so a press, only from its normal state, and the
  // disabled look is not that state. That is kept on purpose rather than
  // letting a press report a refused text (for a name, an empty or a taken
  // one that makes nobody): what the line box dropped is said by its notice
  // and why the text is refused by the error label, so a press that does
  // nothing is never left unexplained, and Cancel still closes. OnButton,
  // called directly, still reports whatever the text.
  ok_->ShowDisabledFrame();
  if (error_ && lineBox_ && !lineBox_->GetText().empty()) error_->SetVisible(true);
}

void JCWindow_Editbox::OnButton(int32_t widgetId) {
  if (widgetId != kOkId && widgetId != kCancelId) return;
  if (resultFunction_) resultFunction_(resultContext_, widgetId == kOkId, GetText());
  if (GetManager()) GetManager()->CloseWindow(GetName(), false);
}

void JCWindow_Editbox::SetMaxLength(int32_t length) {
  if (lineBox_) lineBox_->SetMaxLength(static_cast<uint32_t>(length < 0 ? 0 : length));
}

std::wstring JCWindow_Editbox::GetText() const { return lineBox_ ? lineBox_->GetText() : std::wstring(); }

}  // namespace QOR
