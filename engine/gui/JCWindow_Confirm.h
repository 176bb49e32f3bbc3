#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/JCWindow.h"

namespace QOR {

class JC_GUI_WLABEL;

// A question with yes (widget 3), no (4) and close (5) answers; widget 2, a
// label, holds the question. Answering closes the window through its manager.
class JCWindow_Confirm : public JCWindow {
 public:
  using AnswerCallback = void (*)(void* context, bool yes);
  using ResultCallback = void (*)(void* context, int32_t result);  // 1 yes, -1 no, 0 closed

  static constexpr int32_t kMessageId = 2;
  static constexpr int32_t kYesId = 3;
  static constexpr int32_t kNoId = 4;
  static constexpr int32_t kCloseId = 5;
  // Its name in the window-type registry.
  static const std::string kTypeName;
  static std::unique_ptr<JCWindow> Create();

  ~JCWindow_Confirm() override = default;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void OnButton(int32_t widgetId) override;

  void SetResultCallback(void* context, ResultCallback function) {
    resultContext_ = context;
    resultFunction_ = function;
  }
  void SetAnswerCallback(void* context, AnswerCallback function) {
    answerContext_ = context;
    answerFunction_ = function;
  }
  JC_GUI_WLABEL* GetMessageLabel() const { return message_; }

 protected:
  std::wstring text_;  // for subclasses: the format of their question

 private:
  void* answerContext_ = nullptr;
  AnswerCallback answerFunction_ = nullptr;
  void* resultContext_ = nullptr;
  ResultCallback resultFunction_ = nullptr;
  JC_GUI_WLABEL* message_ = nullptr;  // the tree owns it
};

}  // namespace QOR
