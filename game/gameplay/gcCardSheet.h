#pragma once

#include <cstdint>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"

namespace QOR {

class JCTexture;
class JCTexturedQuad;

// The layout of the card-face image every card draws from: a grid of 13
// columns (ranks) by 6 rows. Cells 0..51 are the card values (rank = value mod
// 13, suit = value / 13), cells from 52 on the backs, then the special faces.
// One sheet is shared by every card; the texture is the player's chosen face set.
class gcCardSheet {
 public:
  static constexpr int32_t kColumns = 13;
  static constexpr int32_t kRows = 6;
  static constexpr int32_t kValueCount = 52;  // values 0..51
  static constexpr int32_t kCellCount = kColumns * kRows;

  // Frames of the special faces.
  static constexpr int32_t kFrameFirstBack = 64;
  static constexpr int32_t kFrameFaceBase = 65;
  static constexpr int32_t kFrameSpecialBase = 66;
  static constexpr int32_t kFrameSpecialBackMark = 67;
  static constexpr int32_t kFrameHighlight = 68;
  static constexpr int32_t kFrameJoker = 70;
  static constexpr int32_t kFrameBonus = 71;
  // Backs in the sheet: ids 0..kBackCount-1 (cells 52..63).
  static constexpr int32_t kBackCount = kFrameFirstBack - kValueCount;

  gcCardSheet() = default;

  // Sets the face texture (not owned). The cell size is recomputed only when
  // the texture differs from the one held.
  void SetTexture(JCTexture* texture);
  JCTexture* GetTexture() const { return texture_; }
  // The player's card back ("player_back_id").
  void SetBackId(int32_t id) { backId_ = id; }
  int32_t GetBackId() const { return backId_; }
  // Width / columns and height / rows, each an integer division.
  const JS_VECTOR2& GetCellSize() const { return cellSize_; }

  // The frame of the back: 52 + back id. A back id the sheet does not hold
  // (outside 0..11) gives the first back rather than a face or a cell past the grid.
  int32_t GetBackFrame() const;

  // Each sets a quad to the sheet's texture, the cell size, the 13 by 6 grid,
  // one frame and the middle hot spot. The quad hangs on `transform`.
  void SetupQuad(JCTexturedQuad& quad, int32_t frame, JS_TRANSFORM3* transform) const;
  void SetupBack(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  void SetupFaceBase(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  void SetupSpecialBase(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  void SetupSpecialBackMark(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  void SetupHighlight(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  void SetupJoker(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  void SetupBonus(JCTexturedQuad& quad, JS_TRANSFORM3* transform) const;
  // A value the sheet cannot draw (outside 0..51) leaves the quad as it was.
  void SetupValue(JCTexturedQuad& quad, int32_t value, JS_TRANSFORM3* transform) const;

  // True for the values the sheet draws as faces: 0..51.
  static bool IsCardValue(int32_t value) { return value >= 0 && value < kValueCount; }
  static int32_t Rank(int32_t value) { return value % kColumns; }
  static int32_t Suit(int32_t value) { return value / kColumns; }

 private:
  JCTexture* texture_ = nullptr;  // not owned
  int32_t backId_ = 0;
  JS_VECTOR2 cellSize_;
};

}  // namespace QOR
