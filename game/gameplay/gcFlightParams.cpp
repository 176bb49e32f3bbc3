/*
 * Reads a card flight's duration, turnover and delay range from XML, draws delays from the shared
 * random source, and stores the next flight's start and end transforms. The end's rotations are
 * shifted by the turnover in half turns: added for a flight out, subtracted for a flight back.
 */
#include "game/gameplay/gcFlightParams.h"

#include <pugixml.hpp>

#include "engine/core/JCRandom.h"

namespace QOR {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Each turnover component adds sign times pi to the matching rotation. For example, turnover (0,
// 1, 0) with sign -1 lowers rotation.y by pi, and every other field of end is copied unchanged.
JS_TRANSFORM3 Turned(const JS_TRANSFORM3& end, const JS_VECTOR3& turnover, float sign) {
  JS_TRANSFORM3 turned = end;
  turned.rotation.x += sign * turnover.x * kPi;
  turned.rotation.y += sign * turnover.y * kPi;
  turned.rotation.z += sign * turnover.z * kPi;
  return turned;
}
}  // namespace

void gcFlightParams::Load(const pugi::xml_node& node) {
  if (const pugi::xml_attribute time = node.attribute("time")) time_ = time.as_float();
  if (const pugi::xml_attribute turnover = node.attribute("turnover")) turnover_.Parse(turnover.as_string());
  if (const pugi::xml_attribute delay = node.attribute("delayminmax")) delayRange_.Parse(delay.as_string());
}

float gcFlightParams::GetDelay() const {
  return JCRandom::Instance().NextFloat(delayRange_.x, delayRange_.y);
}

void gcFlightParams::SetFlight(const JS_TRANSFORM3& start, const JS_TRANSFORM3& end) {
  SetFlightWithTurnover(start, end, turnover_);
}

void gcFlightParams::SetFlightWithTurnover(const JS_TRANSFORM3& start, const JS_TRANSFORM3& end,
                                           const JS_VECTOR3& turnover) {
  start_ = start;
  end_ = Turned(end, turnover, 1.0f);
}

void gcFlightParams::SetFlightBack(const JS_TRANSFORM3& start, const JS_TRANSFORM3& end) {
  start_ = start;
  end_ = Turned(end, turnover_, -1.0f);
}

}  // namespace QOR
