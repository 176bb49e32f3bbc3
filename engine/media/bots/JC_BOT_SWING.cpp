/*
 * Swing bot that adds a cosine-shaped offset to a float on each update, scaled by a term that
 * shrinks by the decay per second, and puts the float back to its start value when the term runs
 * out.
 */
#include "engine/media/bots/JC_BOT_SWING.h"

#include <cmath>

#include "engine/core/JCCallback.h"
#include "engine/media/bots/JCBotList.h"
#include "engine/media/bots/JCDirectBot.h"

namespace QOR {

JC_BOT_SWING::JC_BOT_SWING(float* target, float amplitude, float periodSeconds, float decayPerSecond)
    : target_(target), period_(periodSeconds), decay_(decayPerSecond) {
  InitDirectBot(*this, "bot_swing");
  // The value at construction is what Restore writes back.
  if (target_) startValue_ = *target_;
  // The term is amplitude over period: amplitude 2 with period 0.5 gives 4.
  amplitudeTerm_ = period_ != 0.0f ? amplitude / period_ : 0.0f;
}

void JC_BOT_SWING::Restore() {
  if (target_) *target_ = startValue_;
}

int32_t JC_BOT_SWING::OnMessage(int32_t message, float, float, float, void*) {
  if (message == kMsgFinishNow) {
    amplitudeTerm_ = 0.0f;
    Restore();
    return 0;
  }
  if (message != kMsgUpdate) return 0;
  // A spent amplitude (or a period of 0) ends the swing before any step.
  if (amplitudeTerm_ <= 0.0f) {
    Restore();
    return kBotFinished;
  }
  const float dt = FrameTime;
  time_ += dt;
  if (target_) *target_ += std::cos(time_ / period_) * amplitudeTerm_ * dt;
  // With decay 8 and dt 0.1 the term drops by 0.8 per update, so 4 lasts about five updates; with
  // a decay of 0 or less it never shrinks, and only finish-now ends the swing.
  amplitudeTerm_ -= decay_ * dt;
  if (amplitudeTerm_ <= 0.0f) {
    Restore();
    return kBotFinished;
  }
  return 0;
}

}  // namespace QOR
