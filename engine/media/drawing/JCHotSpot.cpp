/*
 * Maps the nine anchor names to ids through a fixed table, and turns an id into a point from the
 * shares of width and height its row holds.
 */
#include "engine/media/drawing/JCHotSpot.h"

namespace QOR {

namespace {

struct HotSpotRow {
  const char* name;
  float fx;  // share of the width
  float fy;  // share of the height
};

const HotSpotRow kHotSpots[9] = {
    {"HS_UL", 0.0f, 0.0f}, {"HS_MU", 0.5f, 0.0f}, {"HS_UR", 1.0f, 0.0f},
    {"HS_ML", 0.0f, 0.5f}, {"HS_MID", 0.5f, 0.5f}, {"HS_MR", 1.0f, 0.5f},
    {"HS_DL", 0.0f, 1.0f}, {"HS_MD", 0.5f, 1.0f}, {"HS_DR", 1.0f, 1.0f},
};

}  // namespace

int JCHotSpot::Parse(const std::string& text) {
  for (int id = 0; id < 9; ++id) {
    if (text == kHotSpots[id].name) return id;
  }
  return kMiddle;
}

const char* JCHotSpot::Name(int id) { return (id >= 0 && id < 9) ? kHotSpots[id].name : ""; }

bool JCHotSpot::Point(int id, float width, float height, float right, float bottom, JS_VECTOR2& point) {
  if (id < 0 || id > 8) return false;
  const HotSpotRow& row = kHotSpots[id];
  // A share of 1 takes the given edge instead of the width: a quad from x 10 to 110 gets 110 for
  // the right ids but 50 for the middle ones.
  point.x = row.fx == 1.0f ? right : width * row.fx;
  point.y = row.fy == 1.0f ? bottom : height * row.fy;
  return true;
}

}  // namespace QOR
