#pragma once

#include <cstdint>

#include "engine/core/JS_TRANSFORM3.h"

namespace QOR {

// The hit test of panels, sliders, check boxes, list and line boxes: a circle
// or a rectangle on a transform it does not own.
class JCHitArea {
 public:
  enum Kind : uint32_t { kNone = 0, kCircle = 1, kRectangle = 2 };

  // a: radius of a circle, width of a rectangle; b: height of a rectangle.
  JCHitArea(uint32_t kind, const JS_TRANSFORM3* transform, float a, float b, float c = 0.0f, uint32_t d = 0)
      : kind_(kind), a_(a), b_(b), c_(c), transform_(transform), d_(d) {}

  // Screen coordinates.
  bool Contains(float x, float y) const;

  void SetWidth(float width) { a_ = width; }
  void SetHeight(float height) { b_ = height; }
  float GetWidth() const { return a_; }
  float GetHeight() const { return b_; }
  uint32_t GetKind() const { return kind_; }

 private:
  uint32_t kind_ = kNone;
  float a_ = 0.0f;
  float b_ = 0.0f;
  float c_ = 0.0f;  // not read by the test
  const JS_TRANSFORM3* transform_ = nullptr;
  uint32_t d_ = 0;
};

}  // namespace QOR
