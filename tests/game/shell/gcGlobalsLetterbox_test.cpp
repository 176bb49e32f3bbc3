// The letterbox bars as drawn: on the recording device, side bars for a wide
// desktop and top bars for a tall one, nothing in a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/media/testing/JCRecordingRenderer.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/shell/GlobalsFolder.h"

namespace {

struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  size_t vertices = 0;
};

class LetterboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recording_.Ok());
    device_ = recording_.Device();
  }

  // Starts globals for a desktop and draws one frame of bars.
  Extent DrawBars(int width, int height, bool fullscreen) {
    qor_test::GlobalsFolder folder("pair");
    QOR::gcGlobals globals;
    globals.SetDesktopSize([=](int32_t& w, int32_t& h) {
      w = width;
      h = height;
    });
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    EXPECT_TRUE(globals.Init("game.plist"));
    globals.SetFullscreenSetting(fullscreen);
    EXPECT_TRUE(recording_.Frame([&] { globals.DrawLetterbox(); }));
    Extent extent;
    for (const auto& draw : device_->draws) {
      for (const auto& v : draw.vertices) {
        // Batched quads reach the device in design coordinates.
        const float x = v.x;
        const float y = v.y;
        extent.minX = std::min(extent.minX, x);
        extent.maxX = std::max(extent.maxX, x);
        extent.minY = std::min(extent.minY, y);
        extent.maxY = std::max(extent.maxY, y);
        ++extent.vertices;
      }
    }
    globals.Shutdown();
    return extent;
  }

  QOR::JCRecordingRenderer recording_;
  QOR::JCRecordingDevice* device_ = nullptr;
};

TEST_F(LetterboxTest, SideBarsFillBothSidesOfTheFrame) {
  const Extent bars = DrawBars(1920, 1080, true);
  EXPECT_EQ(bars.vertices, 16u);  // tile and line, each left and right
  EXPECT_FLOAT_EQ(bars.minX, -510.0f);  // the tile is 3 bar widths wide, hanging left of 0
  EXPECT_FLOAT_EQ(bars.maxX, 1024.0f + 510.0f);
  EXPECT_FLOAT_EQ(bars.minY, 0.0f);
  EXPECT_FLOAT_EQ(bars.maxY, 768.0f);
}

TEST_F(LetterboxTest, TopBarsFillAboveAndBelow) {
  const Extent bars = DrawBars(1280, 1024, true);
  EXPECT_EQ(bars.vertices, 16u);
  EXPECT_FLOAT_EQ(bars.minY, -128.0f);
  EXPECT_GE(bars.maxY, 768.0f + 1.0f);
}

TEST_F(LetterboxTest, WindowedAndFourByThreeDrawNothing) {
  EXPECT_EQ(DrawBars(1920, 1080, false).vertices, 0u);
  EXPECT_EQ(DrawBars(1600, 1200, true).vertices, 0u);
}

}  // namespace
