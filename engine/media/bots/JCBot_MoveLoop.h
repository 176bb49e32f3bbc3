#pragma once

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/media/bots/JCBot.h"

namespace QOR {

// Moves a transform back and forth between two points for ever: each leg is a
// child JCBot_Move, and the end of one leg starts the next after the delay step.
// The bot's own finish callback runs once per leg.
class JCBot_MoveLoop : public JCBot {
 public:
  JCBot_MoveLoop(JS_TRANSFORM3* target, const JS_VECTOR2& from, const JS_VECTOR2& to, float durationSeconds,
                 float delaySeconds, float delayStepSeconds);

 protected:
  void OnStart() override;
  int32_t Step(float dt) override;
  void Finish() override { Children().DeleteAll(); }

 private:
  static void LegDone(void* loop);

  JS_TRANSFORM3* target_ = nullptr;  // not owned
  JS_VECTOR2 from_;
  JS_VECTOR2 to_;
  JS_VECTOR2 legEnd_;
  float duration_ = 0.0f;
  float delayStep_ = 0.0f;
};

}  // namespace QOR
