/*
 * Composes transforms along a parent chain and maps screen points back into local space. GetWorld
 * recursively applies the parent's world scale, x/y offset and z rotation to this transform.
 * ScreenToLocal undoes that composed rotation and offset. Parse fills all four vectors from 12
 * numbers.
 */
#include "engine/core/JS_TRANSFORM3.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/JCText.h"

namespace QOR {

namespace {

// Rotates (x, y) about (cx, cy) by `angle` radians.
void RotateAbout(float& x, float& y, float cx, float cy, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float dx = x - cx;
  const float dy = y - cy;
  x = dx * c - dy * s + cx;
  y = dy * c + dx * s + cy;
}

}  // namespace

void JS_TRANSFORM3::Assign(const JS_TRANSFORM3& other) {
  pivot = other.pivot;
  rotation = other.rotation;
  scale = other.scale;
  position = other.position;
  parent = other.parent;
}

void JS_TRANSFORM3::Parse(const std::string& text) {
  const auto pieces = Split(text, ' ', true);
  // With fewer than 12 pieces nothing changes, and pieces past the twelfth are ignored.
  if (pieces.size() < 12) return;
  float v[12] = {};
  for (size_t i = 0; i < 12; ++i) v[i] = static_cast<float>(std::atof(pieces[i].c_str()));
  position = {v[0], v[1], v[2]};
  pivot = {v[3], v[4], v[5]};
  rotation = {v[6], v[7], v[8]};
  scale = {v[9], v[10], v[11]};
}

JS_TRANSFORM3 JS_TRANSFORM3::GetWorld(bool ignorePosition, bool ignoreRotation, bool ignoreScale) const {
  JS_TRANSFORM3 result;
  result.Assign(*this);
  if (!parent) return result;

  // The parent's own world is taken with no flags, so the ignore flags affect only this step.
  const JS_TRANSFORM3 world = parent->GetWorld();
  if (!ignoreScale) {
    result.scale.x *= world.scale.x;
    result.scale.y *= world.scale.y;
    result.scale.z *= world.scale.z;
    result.position.x *= world.scale.x;
    result.position.y *= world.scale.y;
  }
  if (!ignorePosition) {
    result.position.x += world.position.x;
    result.position.y += world.position.y;
  }
  if (ignoreRotation) return result;
  // The position turns about the parent's world position. With the parent at (10, 0) turned by
  // pi/2, a child at (11, 0) lands at (10, 1).
  if (world.rotation.z != 0.0f) {
    RotateAbout(result.position.x, result.position.y, world.position.x, world.position.y, world.rotation.z);
  }
  result.rotation.x += world.rotation.x;
  result.rotation.y += world.rotation.y;
  result.rotation.z += world.rotation.z;
  return result;
}

void JS_TRANSFORM3::ScreenToLocal(float& x, float& y) const {
  const JS_TRANSFORM3 world = GetWorld();
  if (world.rotation.z != 0.0f) RotateAbout(x, y, world.position.x, world.position.y, -world.rotation.z);
  x = x - world.position.x + world.pivot.x;
  y = y - world.position.y + world.pivot.y;
}

}  // namespace QOR
