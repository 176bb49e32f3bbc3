#include "engine/core/JCClock.h"

#include "engine/platform/JIPlatform.h"

namespace QOR {

JCClock::JCClock() : now_(PlatformBackend().NowMs()), last_(now_) {}

float JCClock::Tick() {
  const uint32_t t = PlatformBackend().NowMs();
  // Unsigned difference: a wrap of the millisecond counter still gives the true small step.
  const uint32_t stepMs = t - last_;
  now_ = t;
  last_ = t;
  step_ = static_cast<float>(stepMs) / 1000.0f;
  if (output_) *output_ = step_;
  return step_;
}

}  // namespace QOR
