#pragma once

#include <cstdint>
#include <map>

#include "engine/media/drawing/JS_VERTEX.h"

namespace QOR {

// One glyph of a JCFontText: where it lies in the font's texture, how its quad
// sits against the pen, how far it moves the pen, and how much it is shifted
// after each character that has a kerning pair with it. Texts loaded from the
// same font description share their glyphs, so a glyph names no owner.
struct JCFontGlyph {
  int32_t width = 10;  // pixels
  int32_t height = 10;
  int32_t xoffset = 0;  // of the quad from the pen
  int32_t yoffset = 0;
  int32_t xadvance = 0;  // pen advance
  float leftU = 0.0f;
  float topV = 0.0f;
  float rightU = 0.0f;
  float bottomV = 0.0f;
  std::map<int32_t, int32_t> kerning;  // previous character -> amount

  // Writes the glyph's four vertices at `cursor` for the pen at (x, y) after the
  // character `previous` (0: none); the kerning shifts only this quad. Answers
  // the cursor after the four vertices.
  JS_VERTEX* EmitQuad(JS_VERTEX* cursor, float x, float y, int32_t previous) const;

  bool operator==(const JCFontGlyph&) const = default;
};

}  // namespace QOR
