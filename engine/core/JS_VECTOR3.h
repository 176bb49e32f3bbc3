#pragma once

#include <string>

namespace QOR {

// A 3-D float vector; text form "x y z".
struct JS_VECTOR3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  JS_VECTOR3() = default;
  JS_VECTOR3(float px, float py, float pz) : x(px), y(py), z(pz) {}
  explicit JS_VECTOR3(const std::string& text) { Parse(text); }

  float Length() const;
  // Reads "x y z" (each by atof); fewer than three pieces leave the vector unchanged.
  void Parse(const std::string& text);

  JS_VECTOR3 operator-() const { return {-x, -y, -z}; }
  JS_VECTOR3 operator-(const JS_VECTOR3& o) const { return {x - o.x, y - o.y, z - o.z}; }
};

}  // namespace QOR
