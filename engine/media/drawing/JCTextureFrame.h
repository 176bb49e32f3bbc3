#pragma once

#include <cstdint>

#include "engine/media/drawing/JCTexture.h"

namespace QOR {

// Where an image lies in a texture: a base rectangle in texture coordinates,
// possibly stored turned by 90 degrees, and its size in pixels.
struct JCTextureFrame {
  JCTexture* texture = nullptr;
  float width = 0.0f;   // pixels
  float height = 0.0f;  // pixels
  float baseTopV = 0.0f;
  float baseRightU = 1.0f;
  float baseLeftU = 0.0f;
  float baseBottomV = 1.0f;
  uint8_t rotated = 0;

  // The whole texture: base (0, 0)-(1, 1), the texture's size, not rotated.
  static JCTextureFrame Whole(JCTexture* texture);
};

}  // namespace QOR
