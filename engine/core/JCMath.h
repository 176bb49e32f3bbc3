#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JS_COLOR.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/core/JS_VECTOR3.h"

// The small maths shared by every drawable object.
namespace QOR {

// A texture or resource handle's "none" value.
inline constexpr int32_t kNoHandle = -1;
inline void InitHandle(int32_t& handle) { handle = kNoHandle; }

// a + (b - a) x t; t = 0 gives a and t = 1 gives b exactly.
float Lerp(float a, float b, float t);
// Component-wise; t at or below 0 gives a, at or above 1 gives b.
JS_VECTOR3 LerpVector3(const JS_VECTOR3& a, const JS_VECTOR3& b, float t);

// lo when v <= lo, hi when v >= hi, else v.
template <typename T>
T Clamp(T v, T lo, T hi) {
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return v;
}

// The length of a - b.
float Distance(const JS_VECTOR2& a, const JS_VECTOR2& b);

// The angle from a to b in [0, 2 pi); 2 pi when either vector is zero.
float AngleBetween(const JS_VECTOR2& a, const JS_VECTOR2& b);

// Rotates (x, y) about the transform's position by minus its z rotation (when
// not 0), then x = (position.x - x + pivot.x) x scale.x, and y likewise.
void MapPointToTransform(float& x, float& y, const JS_TRANSFORM3& transform);

// Reads a packed colour written in base 16 ("ff00ff00" is opaque green).
void ParseHexColor(JS_COLOR& color, const std::string& text);

}  // namespace QOR
