/*
 * Parses "a r g b" text, separated by spaces, into a packed colour.
 */
#include "engine/core/JS_COLOR.h"

#include <cstdlib>

#include "engine/core/JCText.h"

namespace QOR {

void JS_COLOR::Parse(const std::string& text) {
  const auto pieces = Split(text, ' ', true);
  if (pieces.size() < 4) return;
  // The cast keeps only each number's low byte: 300 gives 44, and -1 gives 255.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(std::atoi(pieces[i].c_str())); };
  *this = JS_COLOR(byte(0), byte(1), byte(2), byte(3));
}

}  // namespace QOR
