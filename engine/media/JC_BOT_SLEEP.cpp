/*
 * Counts a time down by the frame time each tick. When it reaches 0, Wake writes the value into
 * the target word and runs the callback, and that tick answers -113 so the owning list deletes the
 * bot.
 */
#include "engine/media/JC_BOT_SLEEP.h"

#include "engine/media/JCBotList.h"
#include "engine/media/JC_BOT_TRANSFORM.h"

namespace QOR {

JC_BOT_SLEEP::JC_BOT_SLEEP(uint32_t* target, const JCCallback* callback, float timeSeconds, uint32_t value)
    : target_(target), time_(timeSeconds), value_(value) {
  InitDirectBot(*this, "bot_sleep");
  if (callback) callback_ = *callback;
}

void JC_BOT_SLEEP::Wake() {
  time_ = 0.0f;
  if (target_) *target_ = value_;
  JCCallback::Invoke(&callback_, 0);
}

int32_t JC_BOT_SLEEP::OnMessage(int32_t message, float, float, float, void* d) {
  switch (message) {
    case kMsgUpdate:
      time_ -= FrameTime;
      if (time_ > 0.0f) return 0;
      Wake();
      return kBotFinished;
    // Wakes at once but answers 0, so the bot stays listed; time is then 0, and the next update
    // answers -113.
    case kMsgFinishNow:
      Wake();
      return 0;
    case kMsgSetFinishCallback:
      if (d) callback_ = *static_cast<const JCCallback*>(d);
      return 0;
    default:
      return 0;
  }
}

}  // namespace QOR
