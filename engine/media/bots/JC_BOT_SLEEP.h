#pragma once

#include <cstdint>

#include "engine/core/JCCallback.h"
#include "engine/media/bots/JCDirectBot.h"

namespace QOR {

// Waits a time (seconds), then writes a value into a word and runs a callback.
class JC_BOT_SLEEP : public JCDirectBot {
 public:
  // target and callback may be null; the callback is copied (it is the finish callback).
  JC_BOT_SLEEP(uint32_t* target, const JCCallback* callback, float timeSeconds, uint32_t value);

 private:
  int32_t Update() override;
  void FinishNow() override { Wake(); }
  void Wake();

  uint32_t* target_ = nullptr;  // not owned
  float time_ = 0.0f;
  uint32_t value_ = 0;
};

}  // namespace QOR
