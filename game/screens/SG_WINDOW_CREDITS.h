#pragma once

#include <cstdint>

#include "engine/gui/JCWindow.h"

namespace QOR {

// Who made the game and whose free art, fonts and sounds it uses ("credits").
class SG_WINDOW_CREDITS : public JCWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_CREDITS";
  static constexpr int32_t kClose = 1;
  void OnButton(int32_t widgetId) override;
};

}  // namespace QOR
