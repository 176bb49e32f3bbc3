/*
 * Builds a frame covering a whole texture: its pixel size is the texture's size times the base
 * rectangle's extent, and zero for a null texture.
 */
#include "engine/media/drawing/JCTextureFrame.h"

#include <cmath>

namespace QOR {

JCTextureFrame JCTextureFrame::Whole(JCTexture* texture) {
  JCTextureFrame frame;
  frame.texture = texture;
  if (texture) {
    frame.width = static_cast<float>(texture->GetWidth()) * std::fabs(frame.baseRightU - frame.baseLeftU);
    frame.height = static_cast<float>(texture->GetHeight()) * std::fabs(frame.baseBottomV - frame.baseTopV);
  }
  return frame;
}

}  // namespace QOR
