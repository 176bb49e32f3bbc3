#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {

// The vertex of every mesh: 36 bytes, exactly what the device reads.
struct JS_VERTEX {
  float x = 0.0f, y = 0.0f, z = 0.0f;     // position in screen pixels (z 0 for flat drawing)
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;  // normal, carried as given
  uint32_t color = 0;                     // packed ARGB: bytes blue, green, red, alpha
  float u = 0.0f, v = 0.0f;               // texture coordinates

  void SetPosition(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
  }
  void SetColor(uint32_t argb) { color = argb; }
  void SetTexCoord(float tu, float tv) {
    u = tu;
    v = tv;
  }
  void Zero() { *this = JS_VERTEX{}; }
};
static_assert(sizeof(JS_VERTEX) == 36, "a vertex is 36 bytes");
static_assert(offsetof(JS_VERTEX, nx) == 12 && offsetof(JS_VERTEX, color) == 24 && offsetof(JS_VERTEX, u) == 28,
              "vertex fields are laid out as the device reads them");
static_assert(std::endian::native == std::endian::little,
              "a packed ARGB colour must lie in memory as blue, green, red, alpha");
static_assert(sizeof(JS_VERTEX) == sizeof(JSDeviceVertex) && offsetof(JS_VERTEX, color) == offsetof(JSDeviceVertex, color) &&
                  offsetof(JS_VERTEX, u) == offsetof(JSDeviceVertex, u),
              "the renderer hands vertices to the device unchanged");

// Operations on vertex arrays, used by meshes, sprites and quads.
void SetVertexColors(JS_VERTEX* vertices, int count, uint32_t argb);
// The colour of the first vertex; 0 for an empty array.
uint32_t GetFirstVertexColor(const JS_VERTEX* vertices, int count);
// Texture scrolling: adds (du, dv) to every vertex's texture coordinates.
void OffsetVertexTexCoords(JS_VERTEX* vertices, int count, float du, float dv);

}  // namespace QOR
