#pragma once

#include <cstdint>
#include <string>

namespace QOR {

// An integer point; text form "x y".
struct JS_POINT {
  int32_t x = 0;
  int32_t y = 0;

  JS_POINT() = default;
  JS_POINT(int32_t px, int32_t py) : x(px), y(py) {}

  // Reads "x y" (each by atoi); fewer than two pieces leave the point unchanged.
  void Parse(const std::string& text);
  // This point minus the other.
  JS_POINT Subtract(const JS_POINT& other) const { return {x - other.x, y - other.y}; }
  void Assign(const JS_POINT& other) { *this = other; }
  void Assign(int32_t px, int32_t py) { x = px; y = py; }
  // Strictly inside: left < x < right and top < y < bottom.
  bool IsInside(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return left < x && x < right && top < y && y < bottom;
  }
};

}  // namespace QOR
