/*
 * Provides vector maths and text parsing and formatting for a 2-D float vector. Format writes into
 * a buffer owned by each thread, so its pointer stays valid only until that thread formats again.
 */
#include "engine/core/JS_VECTOR2.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/JCText.h"

namespace QOR {

void JS_VECTOR2::Parse(const std::string& text) {
  const auto pieces = Split(text, ' ', true);
  if (pieces.size() < 2) return;
  x = static_cast<float>(std::atof(pieces[0].c_str()));
  y = static_cast<float>(std::atof(pieces[1].c_str()));
}

const char* JS_VECTOR2::Format() const {
  // One buffer per thread: the loader thread formats while the main thread draws.
  thread_local char text[96] = {};
  // For example, (1.5, -2) formats as "1.500 -2.000".
  std::snprintf(text, sizeof text, "%.*f %.*f", 3, static_cast<double>(x), 3, static_cast<double>(y));
  return text;
}

float JS_VECTOR2::Length() const { return std::sqrt(x * x + y * y); }

float JS_VECTOR2::Normalize() {
  const float length = Length();
  // Only an exact zero length returns early, which avoids dividing by zero; tiny nonzero lengths
  // still divide.
  if (length == 0.0f) return 0.0f;
  x /= length;
  y /= length;
  return length;
}

void JS_VECTOR2::Rotate(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float nx = x * c - y * s;
  const float ny = x * s + y * c;
  x = nx;
  y = ny;
}

void JS_VECTOR2::Abs() {
  x = std::fabs(x);
  y = std::fabs(y);
}

}  // namespace QOR
