#include "game/gameplay/gcScoreMultiplier.h"

#include <cmath>

#include "engine/core/JCCallback.h"

namespace QOR {

void gcScoreMultiplier::Configure(uint32_t actionsPerLevel, float timePerAction, float timeReduction) {
  actions_ = actionsPerLevel;
  timePerAction_ = timePerAction;
  reduction_ = timeReduction;
}

void gcScoreMultiplier::Reset() {
  value_ = 1;
  percent_ = 0.0f;
  reserve_ = 0.0f;
}

bool gcScoreMultiplier::IsActive() const {
  // Settings that are not finite numbers count as no multiplier too.
  return actions_ > 0 && std::isfinite(timePerAction_) && std::isfinite(reduction_) && timePerAction_ > 0.0f &&
         std::isfinite(LevelLength(1)) && LevelLength(1) > 0.0f;
}

float gcScoreMultiplier::Span(int32_t level) const {
  return timePerAction_ - static_cast<float>(level - 1) * reduction_;
}

float gcScoreMultiplier::LevelLength(int32_t level) const {
  return static_cast<float>(actions_) * Span(level);
}

int32_t gcScoreMultiplier::TopLevel() const {
  if (!IsActive()) return 1;
  int32_t level = 1;
  while (level < kMaxLevel && LevelLength(level + 1) > 0.0f) ++level;
  return level;
}

void gcScoreMultiplier::AddAction() {
  if (value_ < 1 || !IsActive()) return;
  const float span = Span(value_);
  if (span > 0.0f) reserve_ += span;
}

bool gcScoreMultiplier::Update() {
  if (!(reserve_ > 0.0f)) return false;
  reserve_ -= FrameTime;
  if (!(reserve_ > 0.0f)) reserve_ = 0.0f;

  // The walk stops at the last level whose span is positive: past it a level
  // would take no time (or less), and the walk would never end.
  const int32_t top = TopLevel();
  int32_t level = 1;
  float rest = reserve_;
  float below = 0.0f;  // the length of the levels under `level`
  while (level < top) {
    const float length = LevelLength(level);
    if (rest - length < 0.0f) break;
    rest -= length;
    below += length;
    ++level;
  }
  if (level != value_) {
    value_ = level;
    return true;
  }
  float percent = IsActive() ? (reserve_ - below) / LevelLength(value_) : 0.0f;
  if (percent > 1.0f) percent = 1.0f;  // only at the top level
  if (percent != percent_) {
    percent_ = percent;
    return true;
  }
  return false;
}

}  // namespace QOR
