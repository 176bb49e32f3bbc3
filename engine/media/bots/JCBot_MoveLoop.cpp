/*
 * Loops a transform between two points by chaining child JCBot_Move legs: each leg's finish
 * callback, LegDone, adds the next leg toward the other point and then runs the loop's own finish
 * callback.
 */
#include "engine/media/bots/JCBot_MoveLoop.h"

#include <memory>

#include "engine/media/bots/JCBot_Move.h"

namespace QOR {

JCBot_MoveLoop::JCBot_MoveLoop(JS_TRANSFORM3* target, const JS_VECTOR2& from, const JS_VECTOR2& to,
                               float durationSeconds, float delaySeconds, float delayStepSeconds)
    : JCBot(delaySeconds), target_(target), from_(from), to_(to), legEnd_(to), duration_(durationSeconds),
      delayStep_(delayStepSeconds) {}

// Each start resets the direction, so the first leg runs from from_ to to_ with no delay.
void JCBot_MoveLoop::OnStart() {
  legEnd_ = to_;
  auto leg = std::make_unique<JCBot_Move>(target_, from_, to_, duration_, 0.0f);
  leg->SetFinishCallback(this, &JCBot_MoveLoop::LegDone);
  Children().Add(std::move(leg));
}

void JCBot_MoveLoop::LegDone(void* loop) {
  auto* self = static_cast<JCBot_MoveLoop*>(loop);
  // Flips the target point: after a leg to to_ the next goes to from_, otherwise to to_; with
  // points A and B the legs run A to B, B to A, A to B.
  const bool wasTo = !(self->legEnd_ != self->to_);
  self->legEnd_ = wasTo ? self->from_ : self->to_;
  // The next leg starts where the transform stands now, or at from_ without a target.
  const JS_VECTOR2 here = self->target_ ? self->target_->GetPosition2() : self->from_;
  auto leg = std::make_unique<JCBot_Move>(self->target_, here, self->legEnd_, self->duration_, self->delayStep_);
  leg->SetFinishCallback(self, &JCBot_MoveLoop::LegDone);
  self->Children().Add(std::move(leg));
  self->RunFinishCallback();
}

// Each finished leg adds the next one, so only Finish, which deletes them, lets this end the bot.
int32_t JCBot_MoveLoop::Step(float) { return Children().Empty() ? kBotFinished : 0; }

}  // namespace QOR
