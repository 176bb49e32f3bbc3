#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JCEventBus.h"
#include "engine/core/gListener.h"
#include "engine/gui/JCWindow.h"
#include "game/screens/gcScreenSupport.h"

namespace QOR {

// The difficulty choice ("mode_select"): easy, hard (once the second easy pack
// is open), back to the title. Closing it leads to the packs or the title.
class SG_WINDOW_GAME_MODE : public JCWindow, public gListener {
 public:
  static constexpr int32_t kButtonBack = 1;
  static constexpr int32_t kButtonEasy = 2;
  static constexpr int32_t kButtonHard = 3;
  static constexpr int32_t kLabelEasyTotal = 4;
  static constexpr int32_t kLabelHardTotal = 5;
  // Shown on the hard button while the hard difficulty is locked.
  static constexpr int32_t kHardLock = 6;

  SG_WINDOW_GAME_MODE();

  void OnOpen() override;
  void OnClose() override;
  void OnButton(int32_t widgetId) override;

  void OnStepStarted(::JCTutorialStep* step);
  void OnStepCompleted(::JCTutorialStep* step);

  bool IsBackToTitle() const { return backToTitle_; }

 private:
  void EnableStepWidgets(::JCTutorialStep* step, bool enabled);

  bool backToTitle_ = true;
  screens::FirstText label4Format_;
  screens::FirstText label5Format_;
};

}  // namespace QOR
