#pragma once

#include <cstdint>

#include "engine/gui/JCWindow.h"

namespace QOR {

// A window that only shows its widgets; clicks do nothing.
class JCWindow_Simple : public JCWindow {
 public:
  ~JCWindow_Simple() override = default;
  void OnButton(int32_t /*widgetId*/) override {}
};

}  // namespace QOR
