#pragma once

#include <cstdint>

#include "engine/media/bots/JCDirectBot.h"

namespace QOR {

struct JC_MESH;

// Fades every vertex of a mesh from its colour when the delay runs out to an
// end colour (packed ARGB) over a time (seconds).
class JC_BOT_COLOR : public JCDirectBot {
 public:
  JC_BOT_COLOR(JC_MESH* target, float timeSeconds, uint32_t endColor, float delaySeconds);

 private:
  int32_t Update() override;
  void FinishNow() override;
  void OnDelayOver() override { Capture(); }
  void Capture();
  void End();

  JC_MESH* target_ = nullptr;  // not owned
  float time_ = 0.0f;
  float timeLeft_ = 0.0f;
  float elapsed_ = 0.0f;
  uint32_t endColor_ = 0;
  int32_t start_[4] = {};       // a, r, g, b
  int32_t difference_[4] = {};  // end minus start, per channel
};

}  // namespace QOR
