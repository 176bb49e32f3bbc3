#pragma once

#include "engine/core/JC_BASE.h"

namespace QOR {

// Calls a function once after a period of frame time, then finishes (-113).
// Message 45 makes it fire on the next tick.
class JCTimer : public JC_BASE {
 public:
  using Function = void (*)(void* context);

  JCTimer(float periodSeconds, void* context, Function function);
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;

  bool IsRunning() const { return running_; }
  float GetElapsed() const { return elapsed_; }

 private:
  void* context_ = nullptr;
  Function function_ = nullptr;
  float period_ = 0.0f;   // seconds
  float elapsed_ = 0.0f;  // seconds
  bool running_ = true;
};

}  // namespace QOR
