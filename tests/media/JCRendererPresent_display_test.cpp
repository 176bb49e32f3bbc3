// Where the GL device draws a frame: straight into the window's back buffer when
// that gives the same picture, off-screen once a draw tests depth (Mesa under
// xvfb-run, whose window keeps its back buffer across a swap).
#include <gtest/gtest.h>

#include "engine/media/drawing/JCRenderer.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {
namespace {

constexpr uint32_t kUntextured = RenderFlag::kBlend | (2u << RenderFlag::kPrimitiveShift);

class RendererPresentTest : public GLDisplayTest {
 protected:
  void Rect(float x, float y, float w, float h, float z, uint32_t color, uint32_t flags) {
    JS_VERTEX v[4];
    v[0].SetPosition(x, y, z);
    v[1].SetPosition(x + w, y, z);
    v[2].SetPosition(x + w, y + h, z);
    v[3].SetPosition(x, y + h, z);
    SetVertexColors(v, 4, color);
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(renderer->Queue(v, nullptr, flags, 4, indices, 6), 1);
  }
  uint32_t WindowPixel(int x, int y) {
    uint32_t argb = 0;
    EXPECT_TRUE(window.ReadWindowPixel(x, y, argb));
    return argb | 0xFF000000u;  // the window's buffer may have no alpha
  }
};

// Nothing is copied at present: the draws land in the window's buffer as they
// reach the GL device (which a read through the devices makes them do mid-frame).
TEST_F(RendererPresentTest, FrameIsDrawnStraightIntoTheWindowsBackBuffer) {
  for (const uint32_t color : {0xFF00FF00u, 0xFFFF00FFu}) {
    ASSERT_EQ(renderer->BeginFrame(), 1);
    Rect(100, 50, 40, 20, 0, color, kUntextured);
    renderer->Flush();
    uint32_t read = 0;
    ASSERT_TRUE(renderer->GetDevice()->ReadPixels(110, 60, 1, 1, &read));
    EXPECT_EQ(WindowPixel(110, 60), color);
    EXPECT_EQ(WindowPixel(10, 10), 0xFF000000u);
    ASSERT_EQ(renderer->EndFrame(), 0);
    EXPECT_EQ(Pixel(110, 60), color);
  }
}

// The first depth-tested draw moves the frame off-screen with what it holds so far;
// later frames stay there, cleared as before.
TEST_F(RendererPresentTest, DepthTestMidFrameKeepsWhatWasDrawnAndLaterFramesClear) {
  const uint32_t depth = kUntextured | RenderFlag::kDepth;
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(0, 0, 10, 10, 0, 0xFF0000FFu, kUntextured);
  Rect(502, 374, 20, 20, 50, 0xFFFF0000u, depth);  // nearer, drawn first
  Rect(502, 374, 20, 20, 0, 0xFF00FF00u, depth);   // farther: hidden
  Rect(600, 374, 20, 20, 0, 0xFFFFFF00u, depth);   // nothing nearer here
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(5, 5), 0xFF0000FFu);
  EXPECT_EQ(Pixel(512, 384), 0xFFFF0000u);
  EXPECT_EQ(Pixel(610, 384), 0xFFFFFF00u);

  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(502, 374, 20, 20, 0, 0xFF00FF00u, depth);  // the last frame's depth is cleared
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(5, 5), 0xFF000000u);
  EXPECT_EQ(Pixel(512, 384), 0xFF00FF00u);
}

}  // namespace
}  // namespace QOR
