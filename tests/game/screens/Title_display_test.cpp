// The title screen on the real GL device over the shipped data: the menu with
// its bar and logo, the greeting lit under the pointer, the name entry, and
// buttons pressed with the pointer as the game hands it to the window manager;
// with QOR_SCREENSHOT_DIR set, each frame is written there.
#include "game/screens/SG_WINDOW_TITLE.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gui/JCWindow_Editbox.h"
#include "game/screens/SG_WINDOW_TITLE_TOP.h"
#include "tests/game/screens/ScreensTestWorld.h"
#include "tests/gui/GuiDisplayTest.h"

namespace QOR {
namespace {

class TitleDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    world.SetUp(*repository);
    manager = world.manager;
    for (const char* name : {"mode_select", "help"}) world.AddStandIn(name);
  }
  void TearDown() override {
    world.TearDown();
    GuiDisplayTest::TearDown();
  }
  // Frames of the game's order: the pointer, the update, the drawing.
  std::vector<uint32_t> Run(float seconds) {
    std::vector<uint32_t> frame;
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      FrameTime = 0.05f;
      manager->OnPointerMove();
      manager->Update();
      frame = DrawFrame([&] { manager->Draw(); });
    }
    return frame;
  }
  void MoveTo(int32_t x, int32_t y) {
    PointerEvent(JS_PLATFORM_EVENT::Kind::PointerMove, x, y);
    manager->OnPointerMove();
    manager->OnPointerMove();
  }
  void Click(int32_t x, int32_t y) {
    MoveTo(x, y);
    PointerEvent(JS_PLATFORM_EVENT::Kind::ButtonDown, x, y);
    manager->OnPointerDown(1);
    input.Update();
    PointerEvent(JS_PLATFORM_EVENT::Kind::ButtonUp, x, y);
    manager->OnPointerUp(1);
    input.Update();
  }
  static int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
  static int Green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }

  ScreensTestWorld world;
  JCWindowManager* manager = nullptr;
};

// Where the shipped title puts its buttons (the window stands at the centre).
constexpr int32_t kPlayX = 512;
constexpr int32_t kPlayY = 384 + 20;
constexpr int32_t kHelpX = 512 - 452;
constexpr int32_t kHelpY = 384 + 324;

TEST_F(TitleDisplayTest, TheTitleShowsItsMenuBarAndLogoAndItsButtonsAnswerThePointer) {
  world.AddPlayer(L"Ann");
  world.game->ShowTitle(false);
  const std::vector<uint32_t> shown = Run(1.0f);
  Screenshot("title_1_menu", shown);
  EXPECT_TRUE(world.IsOpen("title_top"));
  EXPECT_TRUE(world.IsOpen("title_logo"));
  // The bar across the top is darker than the felt below it; the play button is orange.
  const uint32_t play = shown[kPlayY * kWidth + kPlayX - 90];
  EXPECT_GT(Red(play), Green(play));

  // The greeting lights up under the pointer.
  auto* top = static_cast<SG_WINDOW_TITLE_TOP*>(manager->FindWindow("title_top"));
  float box[4] = {};
  ASSERT_TRUE(top->GetHighlightBox(box));
  MoveTo(static_cast<int32_t>((box[0] + box[2]) / 2.0f), static_cast<int32_t>((box[1] + box[3]) / 2.0f));
  const std::vector<uint32_t> lit = Run(0.1f);
  Screenshot("title_2_greeting_lit", lit);
  EXPECT_EQ(top->GetCurrentColor(), top->GetHighlightColor());
  EXPECT_NE(lit, shown);

  // Help opens over the title, which stays.
  Click(kHelpX, kHelpY);
  Run(1.0f);
  EXPECT_TRUE(world.IsOpen("help"));
  EXPECT_TRUE(world.IsOpen("title"));
  manager->CloseWindow("help", true);
  Run(0.5f);

  // Play closes the title and opens the game modes.
  Click(kPlayX, kPlayY);
  Run(1.0f);
  EXPECT_TRUE(world.IsOpen("mode_select"));
  EXPECT_FALSE(world.IsOpen("title"));
  EXPECT_FALSE(world.IsOpen("title_top"));
  EXPECT_FALSE(world.IsOpen("title_logo"));
}

// The menu stands at once, but while its bar and logo still come in over it
// a press is theirs and opens nothing; once they stand, Play answers.
TEST_F(TitleDisplayTest, APressWhileTheBarAndLogoComeInOpensNothing) {
  world.AddPlayer(L"Ann");
  world.game->ShowTitle(false);
  Run(0.1f);
  ASSERT_FALSE(manager->FindWindow("title")->IsInTransition());
  ASSERT_TRUE(manager->FindWindow("title_top")->IsInTransition());
  Click(kPlayX, kPlayY);
  Run(1.0f);
  EXPECT_FALSE(world.IsOpen("mode_select"));
  EXPECT_TRUE(world.IsOpen("title"));
  Click(kPlayX, kPlayY);
  Run(1.0f);
  EXPECT_TRUE(world.IsOpen("mode_select"));
  EXPECT_FALSE(world.IsOpen("title"));
}

TEST_F(TitleDisplayTest, WithoutAPlayerPlayAsksForAName) {
  world.game->ShowTitle(false);
  Run(1.0f);
  Click(kPlayX, kPlayY);
  const std::vector<uint32_t> asked = Run(1.0f);
  Screenshot("title_3_name_entry", asked);
  ASSERT_TRUE(world.IsOpen("player_enter_name"));
  EXPECT_TRUE(world.IsOpen("title"));
  Click(kPlayX + 120, kPlayY + 90);  // cancel, below the line
  Run(1.0f);
  EXPECT_FALSE(world.IsOpen("player_enter_name"));
  EXPECT_TRUE(world.IsOpen("title"));
}

TEST_F(TitleDisplayTest, TheExitQuestion) {
  world.game->ShowTitle(false);
  Run(1.0f);
  manager->FindWindow("title")->OnButton(SG_WINDOW_TITLE::kExitId);
  const std::vector<uint32_t> asked = Run(1.0f);
  Screenshot("title_4_exit", asked);
  EXPECT_TRUE(world.IsOpen("title_exit"));
}

}  // namespace
}  // namespace QOR
