/*
 * Points card quads at cells of the one face sheet all cards share. SetTexture works out the cell
 * size once for each new texture. Every Setup call goes through SetupQuad, which applies that
 * texture (or, when there is none, only the transform), the cell size, the 13 by 6 grid, one frame
 * and the middle hot spot.
 */
#include "game/gameplay/gcCardSheet.h"

#include "engine/media/drawing/JCTexture.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

namespace {
constexpr int kHotSpotMiddle = 4;
}  // namespace

void gcCardSheet::SetTexture(JCTexture* texture) {
  // Passing the same texture again returns before the size is touched; a null texture sets the
  // size to zero, so quads set up after it are sized 0 by 0.
  if (texture == texture_) return;
  texture_ = texture;
  if (!texture_) {
    cellSize_.SetZero();
    return;
  }
  // Integer division drops any remainder: a 1310 by 600 texture gives cells of 100 by 100.
  cellSize_.Set(static_cast<float>(texture_->GetWidth() / kColumns), static_cast<float>(texture_->GetHeight() / kRows));
}

int32_t gcCardSheet::GetBackFrame() const {
  const int32_t id = (backId_ >= 0 && backId_ < kBackCount) ? backId_ : 0;
  // This is 52 + id: back id 3 gives 64 + 3 - 13 + 1 = 55, while an id of 12 or -1 falls back to 0
  // and gives 52.
  return kFrameFirstBack + id - kColumns + 1;
}

void gcCardSheet::SetupQuad(JCTexturedQuad& quad, int32_t frame, JS_TRANSFORM3* transform) const {
  if (texture_) {
    quad.SetTexture(texture_, transform);
  } else {
    // No face set yet: the quad keeps to the card's transform and draws the
    // renderer's default texture until a set arrives.
    quad.mesh.transform = transform;
  }
  quad.SetSize(cellSize_);
  quad.SetGridCell(kColumns, kRows, frame, false);
  quad.SetHotSpot(kHotSpotMiddle, 0.0f, 0.0f);
}

void gcCardSheet::SetupBack(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, GetBackFrame(), transform);
}
void gcCardSheet::SetupFaceBase(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, kFrameFaceBase, transform);
}
void gcCardSheet::SetupSpecialBase(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, kFrameSpecialBase, transform);
}
void gcCardSheet::SetupSpecialBackMark(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, kFrameSpecialBackMark, transform);
}
void gcCardSheet::SetupHighlight(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, kFrameHighlight, transform);
}
void gcCardSheet::SetupJoker(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, kFrameJoker, transform);
}
void gcCardSheet::SetupBonus(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const {
  SetupQuad(quad, kFrameBonus, transform);
}
void gcCardSheet::SetupValue(JCTexturedQuad& quad, int32_t value, JS_TRANSFORM3* transform) const {
  if (!IsCardValue(value)) return;
  SetupQuad(quad, value, transform);
}

}  // namespace QOR
