#include "engine/core/JS_COLORf.h"

#include <cmath>

namespace QOR {

namespace {

uint32_t ToByte(float c) {
  if (c >= 1.0f) return 255;
  // Written so that NaN lands here too: converting it to an integer is undefined.
  if (!(c > 0.0f)) return 0;
  return static_cast<uint32_t>(std::trunc(c * 255.0f + 0.5f));
}

float FromByte(uint32_t packed, int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; }

}  // namespace

JS_COLORf::JS_COLORf(uint32_t argb)
    : r(FromByte(argb, 16)), g(FromByte(argb, 8)), b(FromByte(argb, 0)), a(FromByte(argb, 24)) {}

uint32_t JS_COLORf::ToInt() const {
  return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

}  // namespace QOR
