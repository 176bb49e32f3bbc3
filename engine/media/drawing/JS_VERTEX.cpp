/*
 * Bulk helpers over a caller's vertex array. A null array, or a count of zero or less, leaves the
 * array untouched, and in that case the colour read answers 0.
 */
#include "engine/media/drawing/JS_VERTEX.h"

namespace QOR {

void SetVertexColors(JS_VERTEX* vertices, int count, uint32_t argb) {
  if (!vertices) return;
  for (int i = 0; i < count; ++i) vertices[i].color = argb;
}

uint32_t GetFirstVertexColor(const JS_VERTEX* vertices, int count) {
  return (vertices && count > 0) ? vertices[0].color : 0u;
}

void OffsetVertexTexCoords(JS_VERTEX* vertices, int count, float du, float dv) {
  if (!vertices) return;
  for (int i = 0; i < count; ++i) {
    vertices[i].u += du;
    vertices[i].v += dv;
  }
}

}  // namespace QOR
