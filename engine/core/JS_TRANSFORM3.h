#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JS_VECTOR2.h"
#include "engine/core/JS_VECTOR3.h"

namespace QOR {

// The transform of every drawable object: pivot, rotation (radians), scale and
// position, chained to an optional parent transform it does not own.
// Text form: 12 numbers, position x y z, pivot x y z, rotation x y z, scale x y z.
struct JS_TRANSFORM3 {
  uint32_t leadingWord = 0;  // 0 after construction; Assign and GetWorld leave it alone
  JS_VECTOR3 pivot;
  JS_VECTOR3 rotation;
  JS_VECTOR3 scale{1.0f, 1.0f, 1.0f};
  JS_VECTOR3 position;
  const JS_TRANSFORM3* parent = nullptr;  // not owned; may be null

  JS_TRANSFORM3() = default;

  // Copies every field but the leading word.
  void Assign(const JS_TRANSFORM3& other);

  void SetPosition(float x, float y, float z) { position = {x, y, z}; }
  void SetPosition(const JS_VECTOR3& p) { position = p; }
  // Sets x and y; z stays.
  void SetPosition(const JS_VECTOR2& p) { position.x = p.x; position.y = p.y; }
  void SetPivot(float x, float y, float z) { pivot = {x, y, z}; }
  void SetPivot(const JS_VECTOR3& p) { pivot = p; }
  void SetScale(float x, float y, float z) { scale = {x, y, z}; }
  void SetScale(const JS_VECTOR3& s) { scale = s; }
  void SetRotation(float x, float y, float z) { rotation = {x, y, z}; }
  void SetRotation(const JS_VECTOR3& r) { rotation = r; }
  // The rotation about z, in radians.
  void SetAngle(float angle) { rotation.z = angle; }
  JS_VECTOR2 GetPosition2() const { return {position.x, position.y}; }
  const JS_VECTOR3& GetPosition() const { return position; }
  const JS_VECTOR3& GetRotation() const { return rotation; }
  void Move(float dx, float dy) { position.x += dx; position.y += dy; }

  // Reads the 12-number text; fewer than 12 pieces leave the transform unchanged.
  void Parse(const std::string& text);

  // The transform composed with its parent chain. Each flag leaves out that part
  // of the parent's world transform; the parent's own chain is always whole. The
  // z of the position is never changed by a parent.
  JS_TRANSFORM3 GetWorld(bool ignorePosition = false, bool ignoreRotation = false, bool ignoreScale = false) const;

  // Takes a screen point into this transform's local space: undoes the world
  // rotation about the world position, then the position and the pivot. Scale is
  // not undone.
  void ScreenToLocal(float& x, float& y) const;
};

}  // namespace QOR
