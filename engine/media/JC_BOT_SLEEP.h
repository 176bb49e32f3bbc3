#pragma once

#include <cstdint>

#include "engine/core/JCCallback.h"
#include "engine/core/JC_BASE.h"

namespace QOR {

// Waits a time (seconds), then writes a value into a word and runs a callback.
class JC_BOT_SLEEP : public JC_BASE {
 public:
  // target and callback may be null; the callback is copied.
  JC_BOT_SLEEP(uint32_t* target, const JCCallback* callback, float timeSeconds, uint32_t value);
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;

 private:
  void Wake();

  uint32_t* target_ = nullptr;  // not owned
  JCCallback callback_;
  float time_ = 0.0f;
  uint32_t value_ = 0;
};

}  // namespace QOR
