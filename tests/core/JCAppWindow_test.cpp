/*
 * Tests JCAppWindow against the test platform backend, which records what the window asks of it.
 * Fullscreen letterboxing gives a scale and offsets; JCInput maps pointer moves back through them.
 * Windowed mode is centred with its frame included, and the constructor fills the screen-size
 * globals. Window messages go to the global activate, deactivate and close callback slots. Each
 * test makes its JCTestPlatform before the window, and tests that replace a callback slot put the
 * old one back at the end.
 */
#include "engine/core/JCAppWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCSystem.h"
#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {
namespace {

// One screen size with the letterbox scale and offsets expected for a 1024 by 768 game on it.
struct LetterboxCase {
  int32_t screenWidth, screenHeight;
  float scale, offsetX, offsetY;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, FullscreenScalesAndCentresTheGame) {
  const LetterboxCase& c = GetParam();
  JCTestPlatform platform;
  platform.SetScreenSize(c.screenWidth, c.screenHeight);
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Game"));
  // Asks for 1024 by 768 in fullscreen with the letterbox on, which sets the scale and offsets
  // checked below.
  window.SetMode(1024, 768, true, true);
  EXPECT_FLOAT_EQ(window.GetLetterboxScale(), c.scale);
  EXPECT_FLOAT_EQ(window.GetLetterboxOffsetX(), c.offsetX);
  EXPECT_FLOAT_EQ(window.GetLetterboxOffsetY(), c.offsetY);
  EXPECT_TRUE(platform.LastWindow()->mode.fullscreen);
}

// The scale is the smaller screen-to-game ratio, and the offset centres the scaled game. For 1280
// by 1024, the ratios are 1.25 and 1.333, so the game is 960 high and (1024 - 960) / 2 = 32 down.
// For 1920 by 1080, the ratio 1.40625 gives 1440 wide and (1920 - 1440) / 2 = 240 across.
INSTANTIATE_TEST_SUITE_P(Screens, LetterboxTest,
                         ::testing::Values(LetterboxCase{1280, 1024, 1.25f, 0.0f, 32.0f},
                                           LetterboxCase{1920, 1080, 1.40625f, 240.0f, 0.0f},
                                           LetterboxCase{1024, 768, 1.0f, 0.0f, 0.0f}));

// Sends one pointer move through a fresh JCInput bound to the window. It returns the mapped x and
// writes the mapped y through mappedY, which must not be null.
int32_t PointerAfterMove(JCAppWindow& window, int32_t x, int32_t y, int32_t* mappedY) {
  JCInput input;
  JS_PLATFORM_EVENT move;
  move.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
  move.x = x;
  move.y = y;
  input.HandleEvent(move, &window);
  *mappedY = input.GetPointerY();
  return input.GetPointerX();
}

TEST(AppWindowTest, PointerIsMappedThroughTheLetterboxOnlyWhenFullscreenWithLetterbox) {
  JCTestPlatform platform;
  platform.SetScreenSize(1920, 1080);
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Game"));
  int32_t y = 0;

  window.SetMode(1024, 768, true, true);
  // (1200 - 240) / 1.40625 is 682.67, read as 682; 540 / 1.40625 is exactly 384.
  EXPECT_EQ(PointerAfterMove(window, 1200, 540, &y), 682);
  EXPECT_EQ(y, 384);

  // Fullscreen with the letterbox off leaves screen coordinates as they are.
  window.SetMode(1024, 768, true, false);
  EXPECT_EQ(PointerAfterMove(window, 1200, 540, &y), 1200);
  EXPECT_EQ(y, 540);

  // Windowed: centred on the screen; the last fullscreen scale stays.
  window.SetMode(1024, 768, false, true);
  EXPECT_EQ(PointerAfterMove(window, 1200, 540, &y), 1200);
  EXPECT_FLOAT_EQ(window.GetLetterboxScale(), 1.40625f);
  EXPECT_FALSE(platform.LastWindow()->mode.fullscreen);
  EXPECT_EQ(platform.LastWindow()->mode.x, 1920 / 2 - 1024 / 2);
  EXPECT_EQ(platform.LastWindow()->mode.y, 1080 / 2 - 768 / 2);
}

// The whole window is centred, frame included, as the desktop draws it: a
// client of 1024 by 768 with a 4-pixel frame and a 30-pixel caption on a
// 1920 by 1080 screen has its outer corner at 444, 139 and its client at 448, 169.
TEST(AppWindowTest, WindowedModeCentresTheWindowWithItsFrame) {
  JCTestPlatform platform;
  platform.SetScreenSize(1920, 1080);
  platform.SetWindowFrame(4, 30, 4, 4);
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Game"));
  // The recorded position is the client corner, so the left frame and the caption height are added
  // back after centring the outer size.
  EXPECT_EQ(platform.LastWindow()->mode.x, 1920 / 2 - (1024 + 8) / 2 + 4);
  EXPECT_EQ(platform.LastWindow()->mode.y, 1080 / 2 - (768 + 34) / 2 + 30);
  EXPECT_EQ(platform.LastWindow()->mode.x, 448);
  EXPECT_EQ(platform.LastWindow()->mode.y, 169);
}

TEST(AppWindowTest, ConstructorReadsTheScreenSize) {
  JCTestPlatform platform;
  platform.SetScreenSize(1600, 900);
  JCAppWindow window;
  EXPECT_EQ(ScreenWidth, 1600);
  EXPECT_EQ(ScreenHeight, 900);
  int32_t width = 0, height = 0;
  GetScreenSize(width, height);
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 900);
  EXPECT_EQ(GetScreenSizePoint().x, 1600);
  EXPECT_EQ(GetScreenSizePoint().y, 900);
  // The helpers below read from the test platform, which keeps the opened addresses and the sleep
  // lengths in order for checking.
  EXPECT_EQ(GetPlatform(), 0);
  EXPECT_FALSE(IsHostDriven());
  EXPECT_EQ(GetDeviceLanguage(), "no locale");
  EXPECT_GT(GetUnixTime(), 1600000000);
  EXPECT_TRUE(OpenUrl("https://example.org/"));
  EXPECT_EQ(platform.OpenedAddresses(), (std::vector<std::string>{"https://example.org/"}));
  SleepMs(5);
  EXPECT_EQ(platform.Sleeps(), (std::vector<uint32_t>{5}));
  // Before Create, the window already reports the default 1024 by 768.
  EXPECT_EQ(window.GetWidth(), 1024);
  EXPECT_EQ(window.GetHeight(), 768);
}

TEST(AppWindowTest, NoDisplayMakesNoWindow) {
  JCTestPlatform platform;
  platform.SetHasDisplay(false);
  JCAppWindow window;
  EXPECT_FALSE(window.Create("Game"));
  EXPECT_EQ(window.GetHandle(), nullptr);
  // With no display, a message box is still recorded and ShowMessage returns 1.
  EXPECT_EQ(window.ShowMessage("Error", "text"), 1);
  ASSERT_EQ(platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform.MessageBoxes()[0].caption, "Error");
}

TEST(AppWindowTest, TitleAndCursor) {
  JCTestPlatform platform;
  JCAppWindow window;
  ASSERT_TRUE(window.Create("First"));
  window.SetTitle("Second");
  EXPECT_EQ(platform.LastWindow()->title, "Second");
  window.SetSystemCursorVisible(false);
  // Hiding twice, then showing once, makes the cursor visible again, so repeated hides do not
  // stack.
  window.SetSystemCursorVisible(false);
  EXPECT_FALSE(platform.IsCursorVisible());
  EXPECT_FALSE(window.IsSystemCursorVisible());
  window.SetSystemCursorVisible(true);
  EXPECT_TRUE(platform.IsCursorVisible());
}

// The lambdas given to JCCallback::Create capture nothing, so they count through these globals,
// reset at the start of each case.
int activates = 0, deactivates = 0, closes = 0;

struct WindowMessageCase {
  JS_PLATFORM_EVENT::Kind kind;
  int activates, deactivates, closes;
};

class WindowProcTest : public ::testing::TestWithParam<WindowMessageCase> {};

TEST_P(WindowProcTest, CallsTheSlotOfTheMessage) {
  const WindowMessageCase& c = GetParam();
  JCTestPlatform platform;
  activates = deactivates = closes = 0;
  ActivateCallback = JCCallback::Create([](uint32_t) -> int32_t { return ++activates; }, nullptr, 0);
  DeactivateCallback = JCCallback::Create([](uint32_t) -> int32_t { return ++deactivates; }, nullptr, 0);
  // Only the close slot is saved and restored; the activate and deactivate slots are deleted and
  // left null at the end.
  JCCallback* savedClose = CloseCallback;
  CloseCallback = JCCallback::Create([](uint32_t) -> int32_t { return ++closes; }, nullptr, 0);

  JCAppWindow window;
  ASSERT_TRUE(window.Create("Game"));
  JS_PLATFORM_EVENT event;
  event.kind = c.kind;
  EXPECT_EQ(window.WindowProc(event), 0);
  EXPECT_EQ(activates, c.activates);
  EXPECT_EQ(deactivates, c.deactivates);
  EXPECT_EQ(closes, c.closes);
  // The window handles Close only by calling the slot; it is still alive afterwards.
  EXPECT_TRUE(platform.LastWindow()->alive);

  delete ActivateCallback;
  delete DeactivateCallback;
  delete CloseCallback;
  ActivateCallback = DeactivateCallback = nullptr;
  CloseCallback = savedClose;
}

INSTANTIATE_TEST_SUITE_P(Messages, WindowProcTest,
                         ::testing::Values(WindowMessageCase{JS_PLATFORM_EVENT::Kind::Activate, 1, 0, 0},
                                           WindowMessageCase{JS_PLATFORM_EVENT::Kind::Deactivate, 0, 1, 0},
                                           WindowMessageCase{JS_PLATFORM_EVENT::Kind::Close, 0, 0, 1}));

// With the close slot null, a Close message is still answered with 0 and the window is kept.
TEST(AppWindowTest, CloseWithAnEmptySlotKeepsTheWindow) {
  JCTestPlatform platform;
  JCCallback* savedClose = CloseCallback;
  CloseCallback = nullptr;
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Game"));
  JS_PLATFORM_EVENT close;
  close.kind = JS_PLATFORM_EVENT::Kind::Close;
  EXPECT_EQ(window.WindowProc(close), 0);
  EXPECT_TRUE(platform.LastWindow()->alive);
  CloseCallback = savedClose;
}

}  // namespace
}  // namespace QOR
