#pragma once

#include <cstdint>

#include "engine/gui/JCWindow.h"

namespace QOR {

// The pause menu over a running level ("gameplay_pause"). Opening it pauses
// the level; when it has hidden, the button that closed it decides what the
// level does next: resume, restart, or leave for the levels or the title.
class SG_WINDOW_PAUSE : public JCWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_PAUSE";
  enum Button : int32_t {
    kResume = 1,
    kRestart = 2,
    kOptions = 3,
    kLevels = 4,
    kMainMenu = 5,
  };

  void OnOpen() override;
  void OnHidden() override;
  void OnButton(int32_t widgetId) override;

  int32_t GetLastButton() const { return lastButton_; }
  // True between the pause this window asked for and the command that ends it.
  bool HoldsPause() const { return holdsPause_; }

 private:
  // Opens a yes/no question whose yes closes the pause; without the question
  // the pause closes at once.
  void Confirm(const char* name);
  static void OnConfirmAnswer(void* window, bool yes);
  void CloseSelf();

  int32_t lastButton_ = 0;
  bool holdsPause_ = false;
};

}  // namespace QOR
