// The shipped loading screen on the real GL device: its splash over the
// background, the splash half faded, and the loading screen itself once the
// splash has gone; with QOR_SCREENSHOT_DIR set, each frame is written there.
#include "game/shell/gcLoadingScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/gui/GuiDisplayTest.h"

namespace QOR {
namespace {

class LoadingScreenDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    gcLoadingScreen::SetFirstUpdatePending(true);
  }
  std::vector<uint32_t> Frame(gcLoadingScreen& screen, float seconds) {
    FrameTime = seconds;
    screen.Update();
    return DrawFrame([&] { screen.Draw(); });
  }
  static int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
  static int Blue(uint32_t argb) { return static_cast<int>(argb & 0xFF); }
};

TEST_F(LoadingScreenDisplayTest, TheSplashFadesToShowTheLoadingScreen) {
  gcLoadingScreen screen(nullptr);
  ASSERT_EQ(screen.GetSplashCount(), 1u);
  screen.LoadResources();
  screen.Start();  // no work: only the animation starts
  Frame(screen, 0.0f);

  // The splash covers everything: its dark blue at a corner.
  const std::vector<uint32_t> splash = Frame(screen, 1.0f / 60.0f);
  Screenshot("loading_1_splash", splash);
  const uint32_t corner = splash[10 * kWidth + 10];
  EXPECT_GT(Blue(corner), Red(corner));

  // Its time is up: it fades over the loading screen's own picture.
  for (int i = 0; i < 120; ++i) Frame(screen, 1.0f / 60.0f);
  ASSERT_EQ(screen.GetSplashIndex(), 1);
  Frame(screen, 0.2f);
  // The colour bot shows what the time before this frame gave: half its 0.4 s.
  const std::vector<uint32_t> half = Frame(screen, 0.0f);
  Screenshot("loading_2_fading", half);
  EXPECT_NEAR(static_cast<int>(screen.GetSplashColor(0) >> 24), 127, 2);
  EXPECT_NE(half[100 * kWidth + 512], splash[100 * kWidth + 512]);
  for (int i = 0; i < 30; ++i) Frame(screen, 1.0f / 60.0f);
  EXPECT_EQ(screen.GetSplashColor(0) >> 24, 0u);

  // Gone: the teal loading background with the logo and the turning spinner.
  const std::vector<uint32_t> loading = Frame(screen, 1.0f / 60.0f);
  Screenshot("loading_3_screen", loading);
  const uint32_t middle = loading[100 * kWidth + 512];
  EXPECT_GT((middle >> 8) & 0xFF, static_cast<uint32_t>(Red(middle)));  // green above red: teal
  EXPECT_NE(loading, splash);
  screen.ReleaseResources();
}

}  // namespace
}  // namespace QOR
