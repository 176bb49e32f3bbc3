#pragma once

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/media/bots/JCBot.h"

namespace QOR {

// Moves a transform's x and y from one point to another over a duration
// (seconds); the target sits at "from" from construction on.
class JCBot_Move : public JCBot {
 public:
  JCBot_Move(JS_TRANSFORM3* target, const JS_VECTOR2& from, const JS_VECTOR2& to, float durationSeconds,
             float delaySeconds);

 protected:
  int32_t Step(float dt) override;
  void Finish() override { elapsed_ = duration_; }

 private:
  JS_TRANSFORM3* target_ = nullptr;  // not owned
  JS_VECTOR2 from_;
  JS_VECTOR2 to_;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace QOR
