/*
 * Shared setup and message dispatch for direct bots: OnMessage sends update and finish-now to the
 * subclass hooks, and DelayLasts gives them a common start delay.
 */
#include "engine/media/bots/JCDirectBot.h"

namespace QOR {

void InitDirectBot(JC_BASE& bot, const char* name) {
  bot.name = name;
  bot.priority = kDirectBotPriority;
  bot.drawFlag = 0;
}

JCDirectBot::JCDirectBot(const char* botName, float delaySeconds) : delay_(delaySeconds) {
  InitDirectBot(*this, botName);
}

int32_t JCDirectBot::OnMessage(int32_t message, float, float, float, void* d) {
  switch (message) {
    case kMsgUpdate:
      return Update();
    case kMsgFinishNow:
      FinishNow();
      return 0;
    case kMsgSetFinishCallback:
      // A null payload leaves the current callback in place.
      if (d) finishCallback_ = *static_cast<const JCCallback*>(d);
      return 0;
    default:
      return 0;
  }
}

// With a delay of 0.05 and dt 0.02, 0.03 and 0.01 go on; then -0.01 is cleared to 0, OnDelayOver
// runs and that same update steps.
bool JCDirectBot::DelayLasts(float dt) {
  if (delay_ <= 0.0f) return false;
  delay_ -= dt;
  if (delay_ > 0.0f) return true;
  delay_ = 0.0f;
  OnDelayOver();
  return false;
}

}  // namespace QOR
