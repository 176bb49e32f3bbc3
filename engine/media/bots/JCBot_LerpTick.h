#pragma once

#include "engine/media/bots/JCBot.h"

namespace QOR {

// Interpolates a value from start to end over a duration (seconds) and hands
// each new value to a setter; at the end the setter gets the end value, the
// finish callback runs and the bot ends (-113).
template <typename T>
class JCBot_LerpTick : public JCBot {
 public:
  using Setter = void (*)(void* context, const T& value);

  JCBot_LerpTick(const T& start, const T& end, float durationSeconds, void* context, Setter setter,
                 float delaySeconds = 0.0f)
      : JCBot(delaySeconds), start_(start), end_(end), current_(start), duration_(durationSeconds),
        context_(context), setter_(setter) {}

  const T& GetCurrent() const { return current_; }

 protected:
  int32_t Step(float dt) override {
    elapsed_ += dt;
    if (elapsed_ < duration_) {
      float t = elapsed_ / duration_;
      if (t <= 0.0f) {
        current_ = start_;
      } else if (t >= 1.0f) {
        current_ = end_;
      } else {
        current_ = start_ + (end_ - start_) * t;
      }
      Set(current_);
      return 0;
    }
    current_ = end_;
    Set(current_);
    RunFinishCallback();
    return kBotFinished;
  }

  // Jumps to the end value; the next tick runs the finish callback and ends the bot.
  void Finish() override {
    elapsed_ = duration_;
    current_ = end_;
    Set(current_);
  }

 private:
  void Set(const T& value) {
    if (setter_) setter_(context_, value);
  }

  T start_;
  T end_;
  T current_;
  float duration_ = 0.0f;  // seconds
  float elapsed_ = 0.0f;   // seconds
  void* context_ = nullptr;
  Setter setter_ = nullptr;
};

}  // namespace QOR
