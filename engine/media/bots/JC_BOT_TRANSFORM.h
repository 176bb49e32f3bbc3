#pragma once

#include "engine/core/JCCallback.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/bots/JCDirectBot.h"

namespace QOR {

// Carries a transform from where it stands when the delay runs out to an end
// transform (pivot, rotation, scale and position) over a duration (seconds).
class JC_BOT_TRANSFORM : public JCDirectBot {
 public:
  // The end transform's world values (composed with its parents) are copied now.
  JC_BOT_TRANSFORM(JS_TRANSFORM3* target, const JS_TRANSFORM3& end, float durationSeconds, float delaySeconds);

  void SetFinishCallback(const JCCallback& callback) { finishCallback_ = callback; }
  // Runs at once when the delay is already over.
  void SetStartCallback(const JCCallback& callback);
  // The target takes the end transform; the bot lets go of it and runs its finish callback.
  void JumpToEnd();

 private:
  int32_t Update() override;
  void FinishNow() override;
  void OnDelayOver() override { Begin(); }
  void Begin();

  JS_TRANSFORM3* target_ = nullptr;  // not owned; null once let go
  JS_TRANSFORM3 start_;
  JS_TRANSFORM3 end_;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
  JCCallback startCallback_;
};

}  // namespace QOR
