/*
 * Moves a target transform in a straight line from its value when the delay ends to an end copied
 * at construction. Begin takes the start and runs the start callback, Update steps by FrameTime
 * and writes the blend, and JumpToEnd snaps to the end and drops the target.
 */
#include "engine/media/bots/JC_BOT_TRANSFORM.h"

#include "engine/media/bots/JCBotList.h"

namespace QOR {

namespace {
JS_VECTOR3 Lerp(const JS_VECTOR3& a, const JS_VECTOR3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

JC_BOT_TRANSFORM::JC_BOT_TRANSFORM(JS_TRANSFORM3* target, const JS_TRANSFORM3& end, float durationSeconds,
                                   float delaySeconds)
    : JCDirectBot("bot_transform", delaySeconds), target_(target), end_(end.GetWorld()), duration_(durationSeconds) {
  if (delay_ <= 0.0f) Begin();
}

void JC_BOT_TRANSFORM::Begin() {
  if (target_) start_ = *target_;
  JCCallback::Invoke(&startCallback_, 0);
}

void JC_BOT_TRANSFORM::SetStartCallback(const JCCallback& callback) {
  startCallback_ = callback;
  // Begin already ran in the constructor with no callback set, so it runs here; with a delay,
  // OnDelayOver runs it later through Begin.
  if (delay_ <= 0.0f) JCCallback::Invoke(&startCallback_, 0);
}

void JC_BOT_TRANSFORM::JumpToEnd() {
  if (target_) {
    target_->scale = end_.scale;
    target_->position = end_.position;
    target_->rotation = end_.rotation;
    target_->pivot = end_.pivot;
  }
  // Dropped so a later Update reports finished and FinishNow cannot run the finish callback again.
  target_ = nullptr;
  JCCallback::Invoke(&finishCallback_, 0);
}

int32_t JC_BOT_TRANSFORM::Update() {
  if (!target_) return kBotFinished;
  if (DelayLasts(FrameTime)) return 0;
  elapsed_ += FrameTime;
  if (elapsed_ > duration_) {
    JumpToEnd();
    return kBotFinished;
  }
  // Share of the duration: 0.5 s of 2 s gives 0.25. A zero duration only gets here with nothing
  // elapsed.
  const float t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
  target_->pivot = Lerp(start_.pivot, end_.pivot, t);
  target_->rotation = Lerp(start_.rotation, end_.rotation, t);
  target_->scale = Lerp(start_.scale, end_.scale, t);
  target_->position = Lerp(start_.position, end_.position, t);
  return 0;
}

void JC_BOT_TRANSFORM::FinishNow() {
  if (target_) JumpToEnd();
}

}  // namespace QOR
