#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/JCWindow.h"

namespace QOR {

// The busy window of a running in-app purchase ("shop_freeze").
class SG_WINDOW_SHOP_FREEZE : public JCWindow {
 public:
  static constexpr int32_t kImageSpinner = 0;
  void OnOpen() override;
  void OnHidden() override;
  void OnButton(int32_t) override {}
};

}  // namespace QOR
