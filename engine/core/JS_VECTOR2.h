#pragma once

#include <string>

namespace QOR {

// A 2-D float vector; text form "x y".
struct JS_VECTOR2 {
  float x = 0.0f;
  float y = 0.0f;

  JS_VECTOR2() = default;
  explicit JS_VECTOR2(float both) : x(both), y(both) {}
  JS_VECTOR2(float px, float py) : x(px), y(py) {}
  explicit JS_VECTOR2(const std::string& text) { Parse(text); }

  void Set(float px, float py) { x = px; y = py; }
  void SetZero() { x = 0.0f; y = 0.0f; }
  // Reads "x y" (each by atof); fewer than two pieces leave the vector unchanged.
  void Parse(const std::string& text);
  // "x y" with three decimals, in a buffer of this thread that the next call overwrites.
  const char* Format() const;

  float Length() const;
  // Makes the vector one long and answers its old length; a zero vector stays and answers 0.
  float Normalize();
  // Rotates by `angle` radians: x' = x cos a - y sin a, y' = x sin a + y cos a.
  void Rotate(float angle);
  // Both components made non-negative.
  void Abs();

  JS_VECTOR2 operator+(const JS_VECTOR2& o) const { return {x + o.x, y + o.y}; }
  JS_VECTOR2 operator-(const JS_VECTOR2& o) const { return {x - o.x, y - o.y}; }
  JS_VECTOR2 operator*(float s) const { return {x * s, y * s}; }
  JS_VECTOR2 operator/(float s) const { return {x / s, y / s}; }
  // Adds the number to both components.
  JS_VECTOR2 operator+(float s) const { return {x + s, y + s}; }
  JS_VECTOR2& operator+=(const JS_VECTOR2& o) { x += o.x; y += o.y; return *this; }
  JS_VECTOR2& operator-=(const JS_VECTOR2& o) { x -= o.x; y -= o.y; return *this; }
  JS_VECTOR2& operator*=(float s) { x *= s; y *= s; return *this; }
  JS_VECTOR2& operator/=(float s) { x /= s; y /= s; return *this; }
  JS_VECTOR2& operator+=(float s) { x += s; y += s; return *this; }
  // True when x or y differs.
  bool operator!=(const JS_VECTOR2& o) const { return x != o.x || y != o.y; }
};

}  // namespace QOR
