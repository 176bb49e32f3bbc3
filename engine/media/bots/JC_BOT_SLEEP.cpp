/*
 * Wait bot with no start delay that counts its time down by FrameTime and, once it reaches 0 or
 * less, writes the value and runs the finish callback.
 */
#include "engine/media/bots/JC_BOT_SLEEP.h"

#include "engine/media/bots/JCBotList.h"

namespace QOR {

JC_BOT_SLEEP::JC_BOT_SLEEP(uint32_t* target, const JCCallback* callback, float timeSeconds, uint32_t value)
    : JCDirectBot("bot_sleep", 0.0f), target_(target), time_(timeSeconds), value_(value) {
  if (callback) finishCallback_ = *callback;
}

void JC_BOT_SLEEP::Wake() {
  time_ = 0.0f;
  if (target_) *target_ = value_;
  JCCallback::Invoke(&finishCallback_, 0);
}

int32_t JC_BOT_SLEEP::Update() {
  time_ -= FrameTime;
  // A time of 0 or less wakes on the first update.
  if (time_ > 0.0f) return 0;
  Wake();
  return kBotFinished;
}

}  // namespace QOR
