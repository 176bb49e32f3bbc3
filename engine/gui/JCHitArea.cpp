/*
 * Tests a screen point against a circle or a rectangle placed by the world transform; an unknown
 * kind or a missing transform never hits.
 */
#include "engine/gui/JCHitArea.h"

#include <algorithm>
#include <cmath>

namespace QOR {

bool JCHitArea::Contains(float x, float y) const {
  if (!transform_ || (kind_ != kCircle && kind_ != kRectangle)) return false;
  const JS_TRANSFORM3 world = transform_->GetWorld();
  const float px = world.position.x;
  const float py = world.position.y;
  if (kind_ == kCircle) {
    const float r = a_;
    // The circle ignores scale and leaves out its edge: radius 10 at (0, 0) rejects (8, 8), which
    // is about 11.3 away.
    if (x < px - r || x > px + r || y < py - r || y > py + r) return false;
    return std::hypot(x - px, y - py) < r;
  }
  const float width = a_ * world.scale.x;
  const float height = b_ * world.scale.y;
  // A quick box around the position first; the exact test is in local space.
  const float h = std::max(width, height) / 2.0f;
  if (!(px - h < x && x < px + h && py - h < y && y < py + h)) return false;
  float lx = x;
  float ly = y;
  transform_->ScreenToLocal(lx, ly);
  return 0.0f < lx && lx < width && 0.0f < ly && ly < height;
}

}  // namespace QOR
