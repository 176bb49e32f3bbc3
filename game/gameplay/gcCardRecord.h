#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/JS_VECTOR2.h"

namespace QOR {

// One card's state: kept twice in every card, as the level file gave it and as
// play changes it.
struct gcCardRecord {
  bool special = false;   // the level's goal (a pin in bowling)
  bool bonus = false;     // carries a bonus
  bool joker = false;     // matches anything
  bool selected = false;  // selected in pair mode
  bool hovered = false;   // the pointer is over its face
  bool moving = false;    // one of its flights is running
  bool removed = false;   // taken off the board
  bool free = false;      // nothing lies over it ("over" is empty)
  int32_t id = -1;        // the card's id in the level
  int32_t zLayer = 0;     // drawing order
  // Level copy: the file's "assignedValue" (-1: dealt by the card set).
  // Current copy: the card's value 0..51.
  int32_t value = -1;
  JS_VECTOR2 position;  // design pixels
  float angle = 0.0f;   // radians
  std::vector<int32_t> under;  // ids of the cards this card lies on
  std::vector<int32_t> over;   // ids of the cards lying on this card

  // Copies every field into `target`, except a value of -1, which leaves the
  // target's value as it was.
  void CopyInto(gcCardRecord& target) const;
};

}  // namespace QOR
