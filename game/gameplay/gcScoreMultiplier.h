#pragma once

#include <cstdint>

namespace QOR {

// Turns quick successive matches into a score factor. Every match adds time
// to a reserve that runs down with the frame time; the factor is one plus the
// number of whole levels the reserve covers. Level k lasts A x s(k) seconds
// with s(k) = T - (k - 1) x D, so later levels need quicker play.
class gcScoreMultiplier {
 public:
  // The highest value the walk can reach, whatever the settings.
  static constexpr int32_t kMaxLevel = 1000;

  gcScoreMultiplier() = default;

  // A actions per level ("action_to_multipler"), T base seconds per action
  // ("time_decrease"), D reduction per further level ("time_reduction").
  // With A = 0, T not above 0 or settings that are not finite the
  // multiplier stays 1 (no multiplier).
  void Configure(uint32_t actionsPerLevel, float timePerAction, float timeReduction);
  // Value 1, progress 0, reserve 0.
  void Reset();
  // One match: the reserve grows by s(value).
  void AddAction();
  // One frame (the global frame time): true when the value or the progress changed.
  bool Update();

  int32_t GetValue() const { return value_; }
  float GetPercent() const { return percent_; }
  float GetReserve() const { return reserve_; }

  // Seconds per action at level k (from 1), and the length of level k.
  float Span(int32_t level) const;
  float LevelLength(int32_t level) const;
  // False for settings that give no multiplier.
  bool IsActive() const;
  // The last level with a positive span (the walk never goes past it).
  int32_t TopLevel() const;

 private:
  uint32_t actions_ = 0;       // A
  float timePerAction_ = 0.0f;  // T, seconds
  float reduction_ = 0.0f;      // D, seconds
  int32_t value_ = 1;           // M
  float percent_ = 0.0f;        // P, 0..1
  float reserve_ = 0.0f;        // R, seconds, never below 0
};

}  // namespace QOR
