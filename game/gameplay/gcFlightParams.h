#pragma once

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/core/JS_VECTOR3.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// The parameters of one kind of card flight: its duration, its delay range
// and its turnover, and the start and end transforms of the next flight.
class gcFlightParams {
 public:
  gcFlightParams() = default;

  // Attributes "time" (seconds), "turnover" (three floats: half turns about
  // x, y and z) and "delayminmax" (two floats, seconds). Missing ones keep their values.
  void Load(const pugi::xml_node& node);

  float GetTime() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  // A delay drawn uniformly from the delay range (the shared JCRandom).
  float GetDelay() const;
  const JS_VECTOR2& GetDelayRange() const { return delayRange_; }
  void SetDelayRange(const JS_VECTOR2& range) { delayRange_ = range; }
  const JS_VECTOR3& GetTurnover() const { return turnover_; }
  void SetTurnover(const JS_VECTOR3& turnover) { turnover_ = turnover; }

  // Stores the start unchanged and the end with its rotations increased by
  // turnover x pi each.
  void SetFlight(const JS_TRANSFORM3& start, const JS_TRANSFORM3& end);
  void SetFlightWithTurnover(const JS_TRANSFORM3& start, const JS_TRANSFORM3& end, const JS_VECTOR3& turnover);
  // The same with the rotations decreased (a flight back).
  void SetFlightBack(const JS_TRANSFORM3& start, const JS_TRANSFORM3& end);

  const JS_TRANSFORM3& GetStart() const { return start_; }
  const JS_TRANSFORM3& GetEnd() const { return end_; }

 private:
  float time_ = 0.0f;
  JS_TRANSFORM3 start_;
  JS_TRANSFORM3 end_;
  JS_VECTOR2 delayRange_;
  JS_VECTOR3 turnover_;
};

}  // namespace QOR
