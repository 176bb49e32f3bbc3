#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Closure.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JC_BASE.h"
#include "engine/media/bots/JCBotList.h"

namespace QOR {

// Waits a delay (seconds), then copies a saved value into a target (when it has
// one), runs its callback and ends. Windows use it for their immediate effects:
// the window stands parked until the delay is over and then jumps to its place.
// The callback is a bound closure rather than a JCCallback, whose 32-bit
// argument cannot carry the object it calls back.
template <typename T>
class JT_BOT_SLEEP : public JC_BASE {
 public:
  // target may be null: the bot then only waits and calls back.
  JT_BOT_SLEEP(T* target, const T& saved, float delaySeconds, Closure<void()> callback = {})
      : target_(target), saved_(saved), delay_(delaySeconds), callback_(callback) {
    name = "bot_sleep_template";
  }

  int32_t OnMessage(int32_t message, float, float, float, void* d) override {
    switch (message) {
      case kMsgUpdate:
        delay_ -= FrameTime;
        if (delay_ > 0.0f) return 0;
        if (target_) target_->Assign(saved_);
        callback_();
        return kBotFinished;
      case kMsgSetFinishCallback:
        if (d) callback_ = *static_cast<const Closure<void()>*>(d);
        return 0;
      default:
        return 0;
    }
  }

 private:
  T* target_ = nullptr;  // not owned
  T saved_;
  float delay_ = 0.0f;  // seconds left
  Closure<void()> callback_;
};

}  // namespace QOR
