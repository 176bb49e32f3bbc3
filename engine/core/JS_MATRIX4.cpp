/*
 * Builds 4 by 4 row-vector transforms from helper matrices: identity, translation, scaling and
 * plane rotation, joined by a plain product. Each transform is folded into the held matrix by
 * multiplying on the left, so the new one applies before those already held. ApplyTransform chains
 * pivot, scale, rotation and position in that order, and TransformPoint applies the result to a
 * point.
 */
#include "engine/core/JS_MATRIX4.h"

#include <cmath>

namespace QOR {

namespace {

JS_MATRIX4 Identity() {
  JS_MATRIX4 r;
  r.SetIdentity();
  return r;
}

JS_MATRIX4 Translation(float x, float y, float z) {
  JS_MATRIX4 r = Identity();
  // Row 3 holds the translation, because the w of 1 in a row vector picks it up.
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

JS_MATRIX4 Scaling(float x, float y, float z) {
  JS_MATRIX4 r = Identity();
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// A rotation by `a` radians that turns axis i towards axis j, for row vectors:
// i' = i cos - j sin, j' = i sin + j cos. The planes (1, 2), (2, 0) and (0, 1)
// turn about x, y and z.
JS_MATRIX4 PlaneRotation(int i, int j, float a) {
  JS_MATRIX4 r = Identity();
  const float c = std::cos(a), s = std::sin(a);
  r.m[i][i] = c;
  r.m[i][j] = s;
  r.m[j][i] = -s;
  r.m[j][j] = c;
  return r;
}

JS_MATRIX4 Product(const JS_MATRIX4& a, const JS_MATRIX4& b) {
  JS_MATRIX4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

}  // namespace

void JS_MATRIX4::SetIdentity() {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
  }
}

// Passing `other` first makes it apply first. For example, Multiply(translation) and then
// Multiply(scaling) gives a matrix that scales before it translates.
void JS_MATRIX4::Multiply(const JS_MATRIX4& other) { *this = Product(other, *this); }

void JS_MATRIX4::Rotate(float ax, float ay, float az) {
  JS_MATRIX4 rotation = Identity();
  // The rotations are multiplied x, then y, then z, so a point turns about x first.
  if (ax != 0.0f) rotation = Product(rotation, PlaneRotation(1, 2, ax));
  if (ay != 0.0f) rotation = Product(rotation, PlaneRotation(2, 0, ay));
  if (az != 0.0f) rotation = Product(rotation, PlaneRotation(0, 1, az));
  Multiply(rotation);
}

void JS_MATRIX4::ApplyTransform(const JS_TRANSFORM3& t) {
  JS_MATRIX4 rotation = Identity();
  rotation.Rotate(t.rotation.x, t.rotation.y, t.rotation.z);
  // Subtracting the pivot first makes the pivot the point that scale and rotation leave fixed,
  // before the result moves to position.
  JS_MATRIX4 combined = Translation(-t.pivot.x, -t.pivot.y, -t.pivot.z);
  combined = Product(combined, Scaling(t.scale.x, t.scale.y, t.scale.z));
  combined = Product(combined, rotation);
  combined = Product(combined, Translation(t.position.x, t.position.y, t.position.z));
  Multiply(combined);
}

JS_VECTOR3 JS_MATRIX4::TransformPoint(const JS_VECTOR3& p) const {
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

}  // namespace QOR
