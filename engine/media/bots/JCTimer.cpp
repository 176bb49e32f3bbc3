/*
 * One-shot timer bot that adds FrameTime on each update and calls its function once when the
 * period is reached.
 */
#include "engine/media/bots/JCTimer.h"

#include "engine/core/JCCallback.h"
#include "engine/media/bots/JCBotList.h"

namespace QOR {

JCTimer::JCTimer(float periodSeconds, void* context, Function function)
    : context_(context), function_(function), period_(periodSeconds) {}

int32_t JCTimer::OnMessage(int32_t message, float, float, float, void*) {
  if (message == kMsgUpdate) {
    // After firing, running_ stays false, so later updates do nothing and answer 0.
    if (!running_) return 0;
    elapsed_ += FrameTime;
    // With a period of 0.5 and frames of 0.2, elapsed goes 0.2, 0.4, then 0.6 fires on the third
    // update.
    if (elapsed_ < period_) return 0;
    running_ = false;
    elapsed_ = 0.0f;
    if (function_) function_(context_);
    return kBotFinished;
  }
  if (message == kMsgFinishNow) elapsed_ = period_;
  return 0;
}

}  // namespace QOR
