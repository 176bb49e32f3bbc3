#pragma once

#include <cstdint>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/drawing/JCTexture.h"
#include "engine/media/drawing/JS_VERTEX.h"

namespace QOR {

// The smallest drawable thing: vertices, optional 16-bit indices, a texture, a
// render-flag word and a transform. It owns none of them; sprites and quads do.
struct JC_MESH {
  JS_VERTEX* vertices = nullptr;
  int32_t vertexCount = 0;
  const uint16_t* indices = nullptr;  // null for non-indexed drawing
  int32_t indexCount = 0;
  JCTexture* texture = nullptr;
  uint32_t renderFlags = 0;
  JS_TRANSFORM3* transform = nullptr;  // may be null

  // Queues the mesh as it stands, with the world matrix already set.
  void DrawRaw() const;
  // Sets the world matrix from the transform when there is one, then queues.
  void Draw() const;
  // Sets the world matrix from the transform composed with its parents, then queues.
  void DrawComposed() const;
  // Draws at (x, y) turned by angle (radians) and scaled; scaleY 0 means scaleX.
  // The transform's position (with z 0), rotation and scale are restored afterwards.
  void DrawAt(float x, float y, float angle, float scaleX, float scaleY = 0.0f);

  void SetPosition(float x, float y, float z);
  void SetAngle(float angle);
  // -1 when there are no vertices; else sets the texture and the textured bit
  // (cleared for null); 1.
  int SetTexture(JCTexture* newTexture);
  void SetIndices(const uint16_t* newIndices, int32_t count);
  void OffsetTexels(float du, float dv);
  uint32_t* GetVertexColorPtr(int32_t i);
  void SetColor(uint32_t argb);
  // True when the pointer lies on the rectangle of vertex 0 to vertex 2 centred
  // on the world position, edges included.
  bool IsUnderCursor() const;
  bool IsUnderPoint(int32_t px, int32_t py) const;
};

// The shared index table of a quad: two triangles 0, 1, 2 and 0, 2, 3.
extern const uint16_t kQuadIndices[6];

}  // namespace QOR
