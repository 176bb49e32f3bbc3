// The in-level and options screens drawn on the real GL device over the
// shipped data: each window as a player sees it, checked in a few pixels and
// written as a screenshot when QOR_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCAppWindow.h"
#include "engine/gui/JC_GUI_LISTBOX.h"
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/screens/SG_WINDOW_CONFIRM_EX.h"
#include "game/screens/SG_WINDOW_HELP.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/shell/gPackList.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/gui/GuiDisplayTest.h"

namespace {

using namespace QOR;
using qor_screens_test::ScreenDriver;
using qor_screens_test::ScreensGlobals;

// Draws the in-level and options windows through the screens' globals and driver over the test's
// repository, at a 1280 by 1024 screen size that SetUp sets and TearDown puts back.
class InLevelScreensDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    // The screen size is global, so it is saved here and restored in TearDown; otherwise 1280 by
    // 1024 would stay in force for every later test.
    savedWidth = ScreenWidth;
    savedHeight = ScreenHeight;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    // The globals come first and the driver second, with the driver running on the input that the
    // base test owns.
    globals = std::make_unique<ScreensGlobals>(*repository);
    driver = std::make_unique<ScreenDriver>(input);
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp: the driver, then the globals, then the screen
    // size, then the base test's own teardown.
    driver.reset();
    globals.reset();
    ScreenWidth = savedWidth;
    ScreenHeight = savedHeight;
    GuiDisplayTest::TearDown();
  }
  // Opens the windows in order over the game's backdrop, lets them settle and
  // answers the frame.
  std::vector<uint32_t> Show(const std::vector<std::string>& names, const std::string& shot) {
    // The backdrop opens with true and each named window with false. Each window gets 0.2 s before
    // the next one opens, and all of them get a further second before the frame is drawn.
    globals->Manager().OpenWindow("window_background", true);
    for (const std::string& name : names) {
      EXPECT_NE(globals->Manager().OpenWindow(name, false), nullptr) << name;
      driver->Run(0.2f);
    }
    driver->Run(1.0f);
    std::vector<uint32_t> frame = DrawFrame([&] { globals->Manager().Draw(); });
    Screenshot(shot, frame);
    return frame;
  }
  // The frame is read row by row, with kWidth as the row length, and the top byte is masked off so
  // that only the colour is compared. The caller must keep x and y inside the frame.
  static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame[y * kWidth + x] & 0xFFFFFFu; }
  // Distinct colours in a box: text and buttons give many, an empty panel few.
  static size_t Colours(const std::vector<uint32_t>& frame, int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> seen;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint32_t c = At(frame, x, y);
        // The search is linear, so it stops at 65 colours. A box with 300 colours reports 65,
        // which is still above every threshold the tests use.
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        if (seen.size() > 64) return seen.size();
      }
    }
    return seen.size();
  }

  int32_t savedWidth = 0;
  int32_t savedHeight = 0;
  std::unique_ptr<ScreensGlobals> globals;
  std::unique_ptr<ScreenDriver> driver;
};

TEST_F(InLevelScreensDisplayTest, PauseAndItsQuestion) {
  const std::vector<uint32_t> pause = Show({"gameplay_pause"}, "inlevel_pause");
  // The five buttons stand in a column through the centre.
  EXPECT_GT(Colours(pause, 412, 250, 612, 580), 20u);
  const std::vector<uint32_t> question = Show({"gameplay_restart_confirm"}, "inlevel_pause_restart_confirm");
  // The question opens over the pause, which is still open because nothing closed it between the
  // two calls to Show.
  EXPECT_NE(At(question, 512, 120), At(pause, 512, 120));  // the question darkens what lies behind
}

TEST_F(InLevelScreensDisplayTest, ScoreBannerAndFinishPanel) {
  auto* banner = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(globals->Manager().FindWindow("gameplay_score"));
  ASSERT_NE(banner, nullptr);
  banner->ShowThrowWord(0, 10);
  globals->Manager().OpenWindow("window_background", true);
  globals->Manager().OpenWindow("gameplay_score", false);
  driver->Run(0.6f);  // still showing: it leaves by itself after its show
  std::vector<uint32_t> frame = DrawFrame([&] { globals->Manager().Draw(); });
  Screenshot("inlevel_score_banner", frame);
  // This is a 48-pixel strip across the centre, where the banner's word is drawn.
  EXPECT_GT(Colours(frame, 412, 360, 612, 408), 8u);

  // The player, the pack and level index 2 are set before the panel opens, so that it has a level
  // to describe.
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  player->OpenPack("Pack01", 0);
  gPackList& packs = *gcGlobals::Instance().GetPackList();
  packs.SetCurrentPackName("Pack01");
  packs.SetCurrentLevelIndex(2);
  auto* finish = dynamic_cast<SG_FINISH_PANEL*>(globals->Manager().FindWindow("gameplay_finish"));
  ASSERT_NE(finish, nullptr);
  // These 3 s let the banner opened above leave by itself before the finish panel opens.
  driver->Run(3.0f);
  globals->Manager().OpenWindow("gameplay_finish", false);
  finish->ShowThrowWord(1, 9);
  finish->SetResults(L"7/3", L"9/1");
  // With no names, Show only opens the backdrop and waits a second, so the shot captures the panel
  // that was opened and filled above.
  const std::vector<uint32_t> panel = Show({}, "inlevel_finish_panel");
  EXPECT_GT(Colours(panel, 312, 180, 712, 480), 20u);
}

TEST_F(InLevelScreensDisplayTest, OptionsPlayersHelpCreditsAndDelete) {
  gPlayer_Solitaire* player = globals->AddPlayer(L"Ann", true);
  player->SetCounter("player_back_id", 1);
  globals->AddPlayer(L"Bob", false);
  globals->AddPlayer(L"Cleo", false);
  const std::vector<uint32_t> options = Show({"options"}, "options");
  EXPECT_GT(Colours(options, 170, 200, 860, 620), 40u);
  // Closing everything and waiting a second clears the options, so each shot has one window over
  // the backdrop.
  globals->Manager().CloseAll(true);
  driver->Run(1.0f);
  const std::vector<uint32_t> players = Show({"player_list"}, "player_list");
  EXPECT_GT(Colours(players, 200, 220, 560, 520), 20u);
  auto* confirm = dynamic_cast<SG_WINDOW_CONFIRM_EX*>(globals->Manager().FindWindow("player_confirm_delete"));
  ASSERT_NE(confirm, nullptr);
  // The message is set before Show opens the window.
  confirm->SetMessage(L"Bob");
  Show({"player_confirm_delete"}, "player_confirm_delete");
  globals->Manager().CloseAll(true);
  driver->Run(1.0f);
  Show({"help"}, "help_page_1");
  auto* help = dynamic_cast<SG_WINDOW_HELP*>(globals->Manager().FindOpenWindow("help"));
  ASSERT_NE(help, nullptr);
  // The help window is already open, so the second page is drawn directly instead of through Show,
  // which would open it again.
  help->OnButton(SG_WINDOW_HELP::kForward);
  driver->Run(1.0f);
  const std::vector<uint32_t> page2 = DrawFrame([&] { globals->Manager().Draw(); });
  Screenshot("help_page_2", page2);
  EXPECT_GT(Colours(page2, 180, 160, 840, 520), 20u);
  globals->Manager().CloseAll(true);
  driver->Run(1.0f);
  const std::vector<uint32_t> credits = Show({"credits"}, "credits");
  EXPECT_GT(Colours(credits, 180, 160, 840, 520), 20u);
}

}  // namespace
