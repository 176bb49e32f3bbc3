#pragma once

#include <string>

#include "engine/core/JS_VECTOR2.h"

namespace QOR {

// The anchor of a sprite, quad or text on a 3 by 3 grid, numbered row by row
// from 0 ("HS_UL") to 8 ("HS_DR"); 4 ("HS_MID") is the default.
class JCHotSpot {
 public:
  static constexpr int kMiddle = 4;
  // Any text outside the table, the empty one included, gives 4.
  static int Parse(const std::string& text);
  // The name of an id; empty outside 0..8.
  static const char* Name(int id);
  // The id's point in a rectangle of the given width and height: halves are
  // taken of the extents, the right and bottom ids take the edges as given.
  // False (point unchanged) outside 0..8.
  static bool Point(int id, float width, float height, float right, float bottom, JS_VECTOR2& point);
};

}  // namespace QOR
