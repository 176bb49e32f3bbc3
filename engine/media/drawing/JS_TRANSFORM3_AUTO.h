#pragma once

#include "engine/core/JS_TRANSFORM3.h"

namespace QOR {

// A transform whose position can be given as fractions of the screen.
struct JS_TRANSFORM3_AUTO : JS_TRANSFORM3 {
  float fx = 0.0f;
  float fy = 0.0f;

  JS_TRANSFORM3_AUTO() = default;
  JS_TRANSFORM3_AUTO(const JS_TRANSFORM3_AUTO&) = default;
  JS_TRANSFORM3_AUTO& operator=(const JS_TRANSFORM3_AUTO&) = default;

  // Stores the fractions and puts the position at screen width x fx, height x fy.
  void SetScreenFraction(float fractionX, float fractionY);
  // The screen size every fraction refers to (1024 by 768 until the game sets it).
  static void SetScreenSize(float width, float height);
  static float ScreenWidth();
  static float ScreenHeight();
};

}  // namespace QOR
