/*
 * Reads an integer point from "x y" text. Since atoi gives 0 for a non-numeric piece, "a 5"
 * becomes (0, 5).
 */
#include "engine/core/JS_POINT.h"

#include <cstdlib>

#include "engine/core/JCText.h"

namespace QOR {

void JS_POINT::Parse(const std::string& text) {
  const auto pieces = Split(text, ' ', true);
  if (pieces.size() < 2) return;
  x = std::atoi(pieces[0].c_str());
  y = std::atoi(pieces[1].c_str());
}

}  // namespace QOR
