#pragma once

#include <cstdint>
#include <string>

namespace QOR {

// A packed ARGB colour (alpha in the high byte). In memory, on this
// little-endian machine, its bytes are blue, green, red, alpha.
struct JS_COLOR {
  uint32_t argb = 0;

  JS_COLOR() = default;
  explicit JS_COLOR(uint32_t packed) : argb(packed) {}
  JS_COLOR(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
      : argb((uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b}) {}

  uint32_t ToInt() const { return argb; }
  // Reads "a r g b" (each by atoi); fewer than four pieces leave the colour unchanged.
  void Parse(const std::string& text);
};

}  // namespace QOR
