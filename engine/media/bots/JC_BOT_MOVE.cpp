/*
 * Direct bot that moves a transform's 3D position linearly from a captured start to an end point,
 * writing the position on each update and letting go of the target when it ends.
 */
#include "engine/media/bots/JC_BOT_MOVE.h"

#include "engine/media/bots/JCBotList.h"

namespace QOR {

JC_BOT_MOVE::JC_BOT_MOVE(JS_TRANSFORM3* target, float durationSeconds, float speed, float endX, float endY,
                         float endZ, float delaySeconds)
    : JCDirectBot("bot_move", delaySeconds), target_(target), end_(endX, endY, endZ), duration_(durationSeconds),
      speed_(speed) {
  // With neither a duration nor a speed, the move takes one second.
  if (duration_ == 0.0f && speed_ == 0.0f) duration_ = 1.0f;
  if (delay_ <= 0.0f) Capture();
}

void JC_BOT_MOVE::Capture() {
  if (target_) start_ = target_->position;
  // With start (0,0,0), end (3,4,0) and speed -2, the distance 5 over speed 2 gives 2.5 seconds;
  // the sign of the speed is ignored.
  if (duration_ == 0.0f && speed_ != 0.0f) {
    const float length = (end_ - start_).Length();
    duration_ = length / (speed_ < 0.0f ? -speed_ : speed_);
  }
}

void JC_BOT_MOVE::End() {
  if (target_) target_->position = end_;
  target_ = nullptr;
  JCCallback::Invoke(&finishCallback_, 0);
}

int32_t JC_BOT_MOVE::Update() {
  const float dt = FrameTime;
  if (DelayLasts(dt)) return 0;
  // The <= lets the update where elapsed equals the duration write t = 1: duration 1 with dt 0.5
  // writes 0, 0.5 and 1, then ends.
  if (elapsed_ <= duration_) {
    const float t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
    if (target_) {
      target_->position = {start_.x + (end_.x - start_.x) * t, start_.y + (end_.y - start_.y) * t,
                           start_.z + (end_.z - start_.z) * t};
    }
    elapsed_ += dt;
    return 0;
  }
  End();
  return kBotFinished;
}

void JC_BOT_MOVE::FinishNow() {
  delay_ = 0.0f;
  elapsed_ = duration_ + 1.0f;
  End();
}

}  // namespace QOR
