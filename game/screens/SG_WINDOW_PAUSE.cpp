#include "game/screens/SG_WINDOW_PAUSE.h"

#include "engine/gui/JCWindowManager.h"
#include "game/screens/gcScreenSupport.h"

namespace QOR {

void SG_WINDOW_PAUSE::OnOpen() {
  // Each opening answers only for the buttons pressed during it.
  lastButton_ = 0;
  holdsPause_ = true;
  screens::Command("level_pause");
}

void SG_WINDOW_PAUSE::OnHidden() {
  const bool held = holdsPause_;
  holdsPause_ = false;
  switch (lastButton_) {
    // A resume only ever follows this window's own pause, so the level's
    // pause count cannot fall below what was asked of it.
    case kResume:
      if (held) screens::Command("level_resume");
      break;
    case kRestart: screens::Command("level_restart"); break;
    case kLevels: screens::Command("level_close_levels"); break;
    case kMainMenu: screens::Command("level_close_main_menu"); break;
    default: break;
  }
}

void SG_WINDOW_PAUSE::OnButton(int32_t widgetId) {
  const bool leavesLevel = widgetId == kRestart || widgetId == kLevels || widgetId == kMainMenu;
  // A single level played from the command line has nowhere else to go.
  if (leavesLevel && screens::IsSingleLevelRun()) return;
  lastButton_ = widgetId;
  switch (widgetId) {
    case kResume: CloseSelf(); break;
    case kRestart: Confirm("gameplay_restart_confirm"); break;
    case kOptions:
      if (JCWindowManager* manager = GetManager()) manager->OpenWindow("options", false);
      break;
    case kLevels: Confirm("gameplay_levels_confirm"); break;
    case kMainMenu: Confirm("gameplay_menu_confirm"); break;
    default: break;
  }
}

void SG_WINDOW_PAUSE::Confirm(const char* name) {
  JCWindowManager* manager = GetManager();
  if (!manager || !manager->OpenConfirmYesNo(name, this, &OnConfirmAnswer, false)) CloseSelf();
}

void SG_WINDOW_PAUSE::OnConfirmAnswer(void* window, bool yes) {
  if (yes) static_cast<SG_WINDOW_PAUSE*>(window)->CloseSelf();
}

void SG_WINDOW_PAUSE::CloseSelf() {
  if (JCWindowManager* manager = GetManager()) {
    manager->CloseWindow(GetName(), false);
  } else {
    Close(false);
  }
}

}  // namespace QOR
