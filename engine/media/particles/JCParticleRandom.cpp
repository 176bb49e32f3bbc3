/*
 * One linear congruential state is shared by every caller and seeded lazily from the clock unless
 * Seed ran first.
 */
#include "engine/media/particles/JCParticleRandom.h"

#include <ctime>

namespace QOR {

namespace {
uint32_t state = 0;
bool seeded = false;
}  // namespace

void JCParticleRandom::Seed(uint32_t seed) {
  state = seed;
  seeded = true;
}

uint32_t JCParticleRandom::Next() {
  if (!seeded) Seed(static_cast<uint32_t>(std::time(nullptr)));
  state = state * 1664525u + 1013904223u;
  return state;
}

// The top 16 bits give 0 to 65535, so dividing by 65535 reaches both 0 and 1.
float JCParticleRandom::Fraction() { return static_cast<float>(Next() >> 16) / 65535.0f; }

float JCParticleRandom::Range(float min, float max) { return min + (max - min) * Fraction(); }

}  // namespace QOR
