/*
 * Turns one glyph into a screen-space quad. The kerning for the previous character and the glyph's
 * offsets move the top-left corner. The corners are written top-left, top-right, bottom-right,
 * bottom-left to match indices 0, 1, 2 and 0, 2, 3. The colours are left for the caller, and the
 * cursor must have room for four vertices.
 */
#include "engine/media/fonts/JCFontGlyph.h"

namespace QOR {

JS_VERTEX* JCFontGlyph::EmitQuad(JS_VERTEX* cursor, float x, float y, int32_t previous) const {
  float left = x;
  if (previous != 0) {
    const auto found = kerning.find(previous);
    if (found != kerning.end()) left += static_cast<float>(found->second);
  }
  left += static_cast<float>(xoffset);
  const float top = y + static_cast<float>(yoffset);
  const float right = left + static_cast<float>(width);
  const float bottom = top + static_cast<float>(height);
  cursor[0].SetPosition(left, top, 0.0f);
  cursor[0].SetTexCoord(leftU, topV);
  cursor[1].SetPosition(right, top, 0.0f);
  cursor[1].SetTexCoord(rightU, topV);
  cursor[2].SetPosition(right, bottom, 0.0f);
  cursor[2].SetTexCoord(rightU, bottomV);
  cursor[3].SetPosition(left, bottom, 0.0f);
  cursor[3].SetTexCoord(leftU, bottomV);
  return cursor + 4;
}

}  // namespace QOR
