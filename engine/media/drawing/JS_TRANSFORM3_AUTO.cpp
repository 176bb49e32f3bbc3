/*
 * Places transforms at fractions of one screen size that all instances share. SetScreenFraction
 * computes the position when it runs, so a later SetScreenSize leaves transforms that are already
 * placed where they were.
 */
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"

namespace QOR {

namespace {
float gScreenWidth = 1024.0f;
float gScreenHeight = 768.0f;
}  // namespace

void JS_TRANSFORM3_AUTO::SetScreenFraction(float fractionX, float fractionY) {
  fx = fractionX;
  fy = fractionY;
  position.x = gScreenWidth * fx;
  position.y = gScreenHeight * fy;
}

void JS_TRANSFORM3_AUTO::SetScreenSize(float width, float height) {
  gScreenWidth = width;
  gScreenHeight = height;
}

float JS_TRANSFORM3_AUTO::ScreenWidth() { return gScreenWidth; }
float JS_TRANSFORM3_AUTO::ScreenHeight() { return gScreenHeight; }

}  // namespace QOR
