#include "engine/media/bots/JCBot_Move.h"

#include <algorithm>

namespace QOR {

JCBot_Move::JCBot_Move(JS_TRANSFORM3* target, const JS_VECTOR2& from, const JS_VECTOR2& to, float durationSeconds,
                       float delaySeconds)
    : JCBot(delaySeconds), target_(target), from_(from), to_(to), duration_(durationSeconds) {
  if (target_) target_->SetPosition(from_);
}

int32_t JCBot_Move::Step(float dt) {
  elapsed_ += dt;
  // A zero duration jumps to the end rather than dividing by zero.
  const float t = duration_ > 0.0f ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
  if (target_) target_->SetPosition(from_ + (to_ - from_) * t);
  if (elapsed_ < duration_) return 0;
  RunFinishCallback();
  return kBotFinished;
}

}  // namespace QOR
