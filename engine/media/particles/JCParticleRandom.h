#pragma once

#include <cstdint>

namespace QOR {

// The one generator of every particle system: x = x * 1664525 + 1013904223
// (32-bit), seeded with the current time in seconds at its first use unless a
// seed was given before.
class JCParticleRandom {
 public:
  static void Seed(uint32_t seed);
  static uint32_t Next();
  // (x >> 16) / 65535 of the next state: 0 to 1, both included.
  static float Fraction();
  // min + (max - min) * Fraction().
  static float Range(float min, float max);
};

}  // namespace QOR
