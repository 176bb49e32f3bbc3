/*
 * Draws and edits a mesh whose vertices, indices, texture and transform live elsewhere. Every draw
 * path ends in DrawRaw, which hands the fields unchanged to the global Renderer's queue; the Draw
 * variants differ only in which world matrix they set first. Setters write straight into the
 * borrowed arrays and transform, and the hit tests compare a point with the first three vertices
 * placed at the transform's world position.
 */
#include "engine/media/drawing/JC_MESH.h"

#include "engine/core/JCInput.h"
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

void JC_MESH::DrawRaw() const {
  // Every draw path does nothing until the global renderer exists.
  if (!Renderer) return;
  Renderer->Queue(vertices, texture, renderFlags, vertexCount, indices, indexCount);
}

void JC_MESH::Draw() const {
  if (!Renderer) return;
  // Without a transform no world matrix is set here, so the mesh is queued under whatever matrix
  // the renderer already holds.
  if (transform) Renderer->SetWorldMatrix(*transform);
  DrawRaw();
}

void JC_MESH::DrawComposed() const {
  if (!Renderer) return;
  if (transform) Renderer->SetWorldMatrix(transform->GetWorld());
  DrawRaw();
}

void JC_MESH::DrawAt(float x, float y, float angle, float scaleX, float scaleY) {
  if (!Renderer) return;
  JS_TRANSFORM3 local;
  // With no transform the pose goes into a throwaway local, so the mesh is still drawn at (x, y).
  JS_TRANSFORM3& target = transform ? *transform : local;
  const JS_VECTOR3 savedPosition = target.position;
  const JS_VECTOR3 savedRotation = target.rotation;
  const JS_VECTOR3 savedScale = target.scale;
  // Example: DrawAt(10, 20, 0.5f, 2.0f) scales by (2, 2).
  const float sy = scaleY == 0.0f ? scaleX : scaleY;
  target.SetPosition(x, y, 0.0f);
  target.SetRotation(0.0f, 0.0f, angle);
  target.SetScale(scaleX, sy, 1.0f);
  Renderer->SetWorldMatrix(target);
  DrawRaw();
  target.SetPosition(savedPosition.x, savedPosition.y, 0.0f);
  target.SetRotation(savedRotation);
  target.SetScale(savedScale.x, savedScale.y == 0.0f ? savedScale.x : savedScale.y, 1.0f);
}

void JC_MESH::SetPosition(float x, float y, float z) {
  if (transform) transform->SetPosition(x, y, z);
}

void JC_MESH::SetAngle(float angle) {
  if (transform) transform->SetAngle(angle);
}

int JC_MESH::SetTexture(JCTexture* newTexture) {
  if (!vertices) return -1;
  texture = newTexture;
  if (newTexture) {
    renderFlags |= RenderFlag::kTextured;
  } else {
    renderFlags &= ~RenderFlag::kTextured;
  }
  return 1;
}

void JC_MESH::SetIndices(const uint16_t* newIndices, int32_t count) {
  indices = newIndices;
  // A null table forces the count to 0, so the renderer gets a non-indexed draw even if a count
  // was passed.
  indexCount = newIndices ? count : 0;
}

void JC_MESH::OffsetTexels(float du, float dv) { OffsetVertexTexCoords(vertices, vertexCount, du, dv); }

uint32_t* JC_MESH::GetVertexColorPtr(int32_t i) {
  if (!vertices || i < 0 || i >= vertexCount) return nullptr;
  return &vertices[i].color;
}

void JC_MESH::SetColor(uint32_t argb) { SetVertexColors(vertices, vertexCount, argb); }

bool JC_MESH::IsUnderCursor() const {
  if (!PointerPosition) return false;
  return IsUnderPoint(PointerPosition[0], PointerPosition[1]);
}

bool JC_MESH::IsUnderPoint(int32_t px, int32_t py) const {
  if (!vertices || vertexCount < 3 || !transform) return false;
  const JS_TRANSFORM3 world = transform->GetWorld();
  // The size runs from vertex 0 to vertex 1 across and from vertex 0 to vertex 2 down, and
  // rotation and scale are ignored. Example: a 64 by 32 quad at world (100, 100) spans x 68 to 132
  // and y 84 to 116.
  const float width = vertices[1].x - vertices[0].x;
  const float height = vertices[2].y - vertices[0].y;
  const float left = world.position.x - width / 2.0f;
  const float top = world.position.y - height / 2.0f;
  const float x = static_cast<float>(px);
  const float y = static_cast<float>(py);
  return left <= x && x <= left + width && top <= y && y <= top + height;
}

}  // namespace QOR
