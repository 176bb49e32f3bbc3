#pragma once

#include <atomic>
#include <cstdint>

namespace QOR {

// A millisecond clock on the platform's steady time. Each tick measures the
// step since the last one (across the 32-bit wrap of the counter) and
// publishes it, in seconds, to its output when one is set.
class JCClock {
 public:
  // Output none, step 0; now and last read from the platform.
  JCClock();

  // Measures and publishes one step; answers it in seconds.
  float Tick();

  // Time of the last tick (or construction) in seconds.
  double GetTimeSeconds() const { return static_cast<double>(now_) / 1000.0; }

  // Where each tick writes its step (the game clock writes QOR::FrameTime); null: nowhere.
  void SetOutput(std::atomic<float>* output) { output_ = output; }
  // Length of the last step in seconds.
  float GetStep() const { return step_; }

 private:
  std::atomic<float>* output_ = nullptr;
  uint32_t now_ = 0;   // ms at the last tick
  uint32_t last_ = 0;  // ms kept to measure the next step
  float step_ = 0.0f;  // seconds
};

}  // namespace QOR
