/*
 * Builds a look-at view matrix from an eye position and three axes. Setup places the eye over the
 * centre of a width by height area and points it along +z. UpdateView makes the axes orthonormal
 * again and writes them into the matrix.
 */
#include "engine/core/JCCamera.h"

#include <cmath>
#include <numbers>

namespace QOR {

namespace {

JS_VECTOR3 Cross(const JS_VECTOR3& a, const JS_VECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const JS_VECTOR3& a, const JS_VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays as it is.
JS_VECTOR3 Normalized(const JS_VECTOR3& v) {
  const float length = v.Length();
  if (length == 0.0f) return v;
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

JCCamera::JCCamera(float width, float height) {
  view_.SetIdentity();
  Setup(width, height);
}

void JCCamera::Setup(float width, float height) {
  const float halfHeight = height / 2.0f;
  // The eye sits where a vertical field of 45 degrees (half angle pi/8) just spans the height: a
  // height of 768 gives 384 / tan(22.5°), about 927.
  eye_ = {width / 2.0f, halfHeight, halfHeight / std::tan(std::numbers::pi_v<float> / 8.0f)};
  direction_ = {0.0f, 0.0f, 1.0f};
  up_ = {0.0f, 1.0f, 0.0f};
  right_ = {1.0f, 0.0f, 0.0f};
  UpdateView();
}

void JCCamera::UpdateView() {
  direction_ = Normalized(direction_);
  // Right is rebuilt from up and direction, then up from direction and right, so all three are
  // unit length and at right angles; an up parallel to direction gives a zero right and a zero up.
  right_ = Normalized(Cross(up_, direction_));
  up_ = Normalized(Cross(direction_, right_));

  view_.SetIdentity();
  view_.m[0][0] = right_.x; view_.m[0][1] = up_.x; view_.m[0][2] = direction_.x; view_.m[0][3] = 0.0f;
  view_.m[1][0] = right_.y; view_.m[1][1] = up_.y; view_.m[1][2] = direction_.y; view_.m[1][3] = 0.0f;
  view_.m[2][0] = right_.z; view_.m[2][1] = up_.z; view_.m[2][2] = direction_.z; view_.m[2][3] = 0.0f;
  // Row 3 holds the eye's coordinate along each axis, negated, so the eye maps to the origin; the
  // axes fill the columns.
  view_.m[3][0] = -Dot(right_, eye_);
  view_.m[3][1] = -Dot(up_, eye_);
  view_.m[3][2] = -Dot(direction_, eye_);
  view_.m[3][3] = 1.0f;
}

}  // namespace QOR
