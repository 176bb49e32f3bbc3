#pragma once

#include <cstdint>

namespace QOR {

// The engine's random generator: a linear congruential generator,
// state = state x 1664525 + 1013904223 (mod 2^32).
class JCRandom {
 public:
  explicit JCRandom(uint32_t seed = 0) : state_(seed) {}

  // The one shared generator. Nothing seeds it: it starts at 0 in every run.
  static JCRandom& Instance();

  void SetSeed(uint32_t seed) { state_ = seed; }
  uint32_t GetState() const { return state_; }

  // lo when lo equals hi (the state does not advance); otherwise advances and
  // answers lo + state mod (hi - lo), computed unsigned: lo to hi - 1.
  int32_t NextInt(int32_t lo, int32_t hi);
  // Advances and answers lo + (hi - lo) x (state >> 16) / 65535: lo to hi inclusive.
  float NextFloat(float lo, float hi);

 private:
  void Advance() { state_ = state_ * 1664525u + 1013904223u; }

  uint32_t state_ = 0;
};

}  // namespace QOR
