#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/JCWindow.h"

namespace QOR {

class JC_GUI_BUTTON5;
class JC_GUI_LINEBOX;
class JC_GUI_WLABEL;

// A one-line text entry: the line box (widget 2) takes what is typed, OK (3)
// and cancel (4) report the text and close the window, the error label (5)
// shows when the validator refuses the text, and the refusal label (7), when
// the description has one, shows once a key typed a character that the line
// box's font cannot draw (the line box refuses it), and the refused label (8),
// when there is one, once a key typed one of the refused characters. A notice
// stays until a later refusal replaces it, the text is emptied or the window
// opens again. OK in its refused look takes no press. The line box is the
// window's only text field: it keeps the typing whatever else in the window
// is pressed.
class JCWindow_Editbox : public JCWindow {
 public:
  using ResultCallback = void (*)(void* context, bool ok, const std::wstring& text);
  using Validator = bool (*)(void* context, const std::wstring& text);

  static constexpr int32_t kLineBoxId = 2;
  static constexpr int32_t kOkId = 3;
  static constexpr int32_t kCancelId = 4;
  static constexpr int32_t kErrorId = 5;
  static constexpr int32_t kUndrawableId = 7;
  static constexpr int32_t kRefusedId = 8;
  // What the line box refuses to type.
  static const std::wstring kRefusedCharacters;

  ~JCWindow_Editbox() override = default;
  JS_GUI_EVENT* OnPointerDown(int32_t code) override;
  JS_GUI_EVENT* OnPointerUp(int32_t code) override;
  JS_GUI_EVENT* OnPointerMove() override;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  // "text_color" and "text_color_error", hexadecimal ARGB.
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnShown() override;
  void OnButton(int32_t widgetId) override;

  void SetResultCallback(void* context, ResultCallback function) {
    resultContext_ = context;
    resultFunction_ = function;
  }
  void SetValidator(void* context, Validator function) {
    validatorContext_ = context;
    validatorFunction_ = function;
  }
  // Characters; 0 no limit.
  void SetMaxLength(int32_t length);
  std::wstring GetText() const;

  JC_GUI_LINEBOX* GetLineBox() const { return lineBox_; }
  JC_GUI_BUTTON5* GetOkButton() const { return ok_; }
  JC_GUI_BUTTON5* GetCancelButton() const { return cancel_; }
  JC_GUI_WLABEL* GetErrorLabel() const { return error_; }
  JC_GUI_WLABEL* GetUndrawableLabel() const { return undrawable_; }
  JC_GUI_WLABEL* GetRefusedLabel() const { return refused_; }
  uint32_t GetTextColor() const { return textColor_; }
  uint32_t GetErrorColor() const { return errorColor_; }

 private:
  void SetOkState(bool accepted);

  JC_GUI_LINEBOX* lineBox_ = nullptr;  // the tree owns the widgets
  JC_GUI_BUTTON5* ok_ = nullptr;
  JC_GUI_BUTTON5* cancel_ = nullptr;
  JC_GUI_WLABEL* error_ = nullptr;
  JC_GUI_WLABEL* undrawable_ = nullptr;
  JC_GUI_WLABEL* refused_ = nullptr;
  JC_GUI_WLABEL* notice_ = nullptr;  // the notice shown: undrawable_, refused_ or none
  uint32_t textColor_ = 0xFFFFFFFFu;
  uint32_t errorColor_ = 0xFFFF0000u;
  void* resultContext_ = nullptr;
  ResultCallback resultFunction_ = nullptr;
  void* validatorContext_ = nullptr;
  Validator validatorFunction_ = nullptr;
};

}  // namespace QOR
