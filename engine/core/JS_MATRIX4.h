#pragma once

#include "engine/core/JS_TRANSFORM3.h"

namespace QOR {

// A 4 by 4 matrix, row-major, for row vectors: a point p is transformed as p x M,
// so in a product A x B, A applies first.
struct JS_MATRIX4 {
  float m[4][4] = {};

  void SetIdentity();
  // this = other x this: `other` applies first.
  void Multiply(const JS_MATRIX4& other);
  // this = Rx x Ry x Rz x this (radians); a zero angle adds nothing.
  void Rotate(float ax, float ay, float az);
  // this = translation by -pivot x scaling x rotation x translation by position x this.
  void ApplyTransform(const JS_TRANSFORM3& transform);

  // p x M for the point (x, y, z, 1); the result is not divided by w.
  JS_VECTOR3 TransformPoint(const JS_VECTOR3& p) const;
};

}  // namespace QOR
