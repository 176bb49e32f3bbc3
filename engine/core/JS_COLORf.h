#pragma once

#include <cstdint>

namespace QOR {

// A float colour, each component 0 to 1.
struct JS_COLORf {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  JS_COLORf() = default;
  JS_COLORf(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
  // Each byte of a packed ARGB value divided by 255.
  explicit JS_COLORf(uint32_t argb);

  // Packed ARGB: each component clamped to 0..1, times 255, rounded; a NaN
  // component gives 0.
  uint32_t ToInt() const;

  JS_COLORf operator+(const JS_COLORf& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  JS_COLORf operator-(const JS_COLORf& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  JS_COLORf& operator+=(const JS_COLORf& o) {
    r += o.r; g += o.g; b += o.b; a += o.a;
    return *this;
  }
  JS_COLORf operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  bool operator!=(const JS_COLORf& o) const { return r != o.r || g != o.g || b != o.b || a != o.a; }
};

}  // namespace QOR
