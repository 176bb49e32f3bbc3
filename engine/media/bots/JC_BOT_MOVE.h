#pragma once

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/bots/JCDirectBot.h"

namespace QOR {

// Moves a transform's position from where it stands when the delay runs out
// to an end point over a duration (seconds).
class JC_BOT_MOVE : public JCDirectBot {
 public:
  // A duration of 0 with speed 0 means one second; with a speed, the duration is
  // the distance from the captured start to the end divided by the speed.
  JC_BOT_MOVE(JS_TRANSFORM3* target, float durationSeconds, float speed, float endX, float endY, float endZ,
              float delaySeconds);

 private:
  int32_t Update() override;
  void FinishNow() override;
  void OnDelayOver() override { Capture(); }
  void Capture();
  void End();

  JS_TRANSFORM3* target_ = nullptr;  // not owned; null once let go
  JS_VECTOR3 start_;
  JS_VECTOR3 end_;
  float duration_ = 0.0f;
  float speed_ = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace QOR
