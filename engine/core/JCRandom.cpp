/*
 * Each draw advances the state once, either in the shared generator or in a local one.
 */
#include "engine/core/JCRandom.h"

namespace QOR {

JCRandom& JCRandom::Instance() {
  static JCRandom shared(0);
  return shared;
}

int32_t JCRandom::NextInt(int32_t lo, int32_t hi) {
  if (lo == hi) return lo;
  Advance();
  // Example: lo -2 and hi 3 give range 5, so results run from -2 to 2; the unsigned wrap covers
  // negative bounds.
  const uint32_t range = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + state_ % range);
}

float JCRandom::NextFloat(float lo, float hi) {
  Advance();
  return lo + (hi - lo) * static_cast<float>(state_ >> 16) / 65535.0f;
}

}  // namespace QOR
