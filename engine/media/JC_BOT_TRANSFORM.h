#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/JCCallback.h"
#include "engine/core/JC_BASE.h"
#include "engine/core/JS_TRANSFORM3.h"

namespace QOR {

// The priority of the direct bots: just below the largest float, so they come
// before every tween bot of a list.
inline const float kDirectBotPriority = std::bit_cast<float>(uint32_t{0x7F7FC99Eu});

// Sets what every direct bot shares: its name, its priority and no drawing.
void InitDirectBot(JC_BASE& bot, const char* name);

// Carries a transform from where it stands when the delay runs out to an end
// transform (pivot, rotation, scale and position) over a duration (seconds).
class JC_BOT_TRANSFORM : public JC_BASE {
 public:
  // The end transform's world values (composed with its parents) are copied now.
  JC_BOT_TRANSFORM(JS_TRANSFORM3* target, const JS_TRANSFORM3& end, float durationSeconds, float delaySeconds);
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;

  void SetFinishCallback(const JCCallback& callback) { finishCallback_ = callback; }
  // Runs at once when the delay is already over.
  void SetStartCallback(const JCCallback& callback);
  // The target takes the end transform; the bot lets go of it and runs its finish callback.
  void JumpToEnd();

 private:
  void Begin();

  JS_TRANSFORM3* target_ = nullptr;  // not owned; null once let go
  JS_TRANSFORM3 start_;
  JS_TRANSFORM3 end_;
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  JCCallback startCallback_;
  JCCallback finishCallback_;
};

}  // namespace QOR
