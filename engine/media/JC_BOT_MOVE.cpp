/*
 * Moves a transform's position in a straight line to an end point after an optional delay. The
 * move runs over a duration, or at a speed from which the duration is worked out once the start is
 * known. Capture records the start, and each tick interpolates linearly. End places the target on
 * the end point, lets go of it and runs the finish callback.
 */
#include "engine/media/JC_BOT_MOVE.h"

#include "engine/media/JCBotList.h"
#include "engine/media/JC_BOT_TRANSFORM.h"

namespace QOR {

JC_BOT_MOVE::JC_BOT_MOVE(JS_TRANSFORM3* target, float durationSeconds, float speed, float endX, float endY,
                         float endZ, float delaySeconds)
    : target_(target), end_(endX, endY, endZ), duration_(durationSeconds), speed_(speed), delay_(delaySeconds) {
  InitDirectBot(*this, "bot_move");
  // With neither a duration nor a speed, nothing could set the duration, so it falls back to one
  // second.
  if (duration_ == 0.0f && speed_ == 0.0f) duration_ = 1.0f;
  if (delay_ <= 0.0f) Capture();
}

void JC_BOT_MOVE::Capture() {
  if (target_) start_ = target_->position;
  if (duration_ == 0.0f && speed_ != 0.0f) {
    const float length = (end_ - start_).Length();
    // Example: from (0,0,0) to (3,4,0) at speed -2 the length is 5, so the duration is 2.5; the
    // sign of the speed is ignored.
    duration_ = length / (speed_ < 0.0f ? -speed_ : speed_);
  }
}

void JC_BOT_MOVE::End() {
  if (target_) target_->position = end_;
  target_ = nullptr;
  JCCallback::Invoke(&finishCallback_, 0);
}

int32_t JC_BOT_MOVE::OnMessage(int32_t message, float, float, float, void* d) {
  switch (message) {
    case kMsgUpdate: {
      const float dt = FrameTime;
      if (delay_ > 0.0f) {
        delay_ -= dt;
        if (delay_ > 0.0f) return 0;
        delay_ = 0.0f;
        Capture();
      }
      // The test is <=, so a tick whose elapsed time equals the duration still sets t to 1 before
      // the move ends.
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
    case kMsgFinishNow:
      delay_ = 0.0f;
      // Elapsed is pushed past the duration, so the next update skips interpolation and answers
      // -113.
      elapsed_ = duration_ + 1.0f;
      End();
      return 0;
    case kMsgSetFinishCallback:
      if (d) finishCallback_ = *static_cast<const JCCallback*>(d);
      return 0;
    default:
      return 0;
  }
}

}  // namespace QOR
