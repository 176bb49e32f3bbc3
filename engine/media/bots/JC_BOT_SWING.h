#pragma once

#include "engine/core/JC_BASE.h"

namespace QOR {

// Shakes a float about its value with a decaying amplitude, then puts it back.
// Takes only messages 1 and 45.
class JC_BOT_SWING : public JC_BASE {
 public:
  JC_BOT_SWING(float* target, float amplitude, float periodSeconds, float decayPerSecond);
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;

 private:
  void Restore();

  float* target_ = nullptr;  // not owned
  float startValue_ = 0.0f;
  float amplitudeTerm_ = 0.0f;
  float period_ = 0.0f;
  float decay_ = 0.0f;
  float time_ = 0.0f;
};

}  // namespace QOR
