// The places of the game's controls as tests/GameControls.h reads them from
// the shipped window, tutorial, settings and level files: each lies on the
// control a player sees there (the places the tests that name them directly
// use, within a control's half size), and every window file's buttons lie
// inside the frame.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "tests/GameControls.h"

namespace QOR::test {
namespace {

struct Named {
  const char* name;
  const int* at;  // the place a test names directly
  std::function<ControlPlace(const GameControls&)> read;
};

void PrintTo(const Named& named, std::ostream* out) { *out << named.name; }

class ControlPlaces : public ::testing::TestWithParam<Named> {};

// Half the smallest control's size (a check box is about thirty pixels wide).
constexpr int kSlack = 12;

TEST_P(ControlPlaces, LieOnTheControlTheFilesDescribe) {
  const GameControls controls;
  const ControlPlace place = GetParam().read(controls);
  ASSERT_TRUE(place.Valid());
  EXPECT_LE(std::abs(place.x - GetParam().at[0]), kSlack) << place.what << " at " << place.x << "," << place.y;
  EXPECT_LE(std::abs(place.y - GetParam().at[1]), kSlack) << place.what << " at " << place.x << "," << place.y;
}

using C = const GameControls&;

INSTANTIATE_TEST_SUITE_P(
    Shipped, ControlPlaces,
    ::testing::Values(Named{"TitlePlay", kTitlePlay, [](C c) { return c.Widget("title", 1); }},
                      Named{"TitleShop", kTitleShop, [](C c) { return c.Widget("title", 7); }},
                      Named{"TitleTrophies", kTitleTrophies, [](C c) { return c.Widget("title", 4); }},
                      Named{"TitlePlayers", kTitlePlayers, [](C c) { return c.Widget("title", 6); }},
                      Named{"TitleOptions", kTitleOptions, [](C c) { return c.Widget("title", 2); }},
                      Named{"TitleExit", kTitleExit, [](C c) { return c.Widget("title", 3); }},
                      Named{"ExitYes", kExitYes, [](C c) { return c.Widget("title_exit", 3); }},
                      Named{"ModeEasy", kModeEasy, [](C c) { return c.Widget("mode_select", 2); }},
                      Named{"FirstPack", kFirstPack, [](C c) { return c.Pack(0); }},
                      Named{"FirstLevel", kFirstLevel, [](C c) { return c.Level("Pack01", 0); }},
                      Named{"ScreenBack", kScreenBack, [](C c) { return c.Widget("packs", 1); }},
                      Named{"SoundPlus", kSoundPlus, [](C c) { return c.SliderButton("options", 9, true); }},
                      Named{"SoundMinus", kSoundMinus, [](C c) { return c.SliderButton("options", 9, false); }},
                      Named{"MusicPlus", kMusicPlus, [](C c) { return c.SliderButton("options", 10, true); }},
                      Named{"MusicMinus", kMusicMinus, [](C c) { return c.SliderButton("options", 10, false); }},
                      Named{"OptionsSave", kOptionsSave, [](C c) { return c.Widget("options", 3); }},
                      Named{"OptionsCancel", kOptionsCancel, [](C c) { return c.Widget("options", 4); }},
                      Named{"OptionsFullscreen", kOptionsFullscreen, [](C c) { return c.Widget("options", 7); }},
                      Named{"PlayersAdd", kPlayersAdd, [](C c) { return c.Widget("player_list", 5); }},
                      Named{"PlayersDelete", kPlayersDelete, [](C c) { return c.Widget("player_list", 6); }},
                      Named{"PlayersOk", kPlayersOk, [](C c) { return c.Widget("player_list", 8); }},
                      Named{"FirstRow", kFirstRow, [](C c) { return c.ListRow("player_list", 4, 0); }},
                      Named{"EntryOk", kEntryOk, [](C c) { return c.Widget("player_enter_name", 3); }},
                      Named{"QuestionYes", kQuestionYes, [](C c) { return c.Widget("window_confirm", 3); }},
                      Named{"TutorialClose", kTutorialClose,
                            [](C c) { return c.TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3); }},
                      Named{"Pause", kPause, [](C c) { return c.Widget("hud_top", 6); }},
                      Named{"PauseResume", kPauseResume, [](C c) { return c.Widget("gameplay_pause", 1); }},
                      Named{"PauseRestart", kPauseRestart, [](C c) { return c.Widget("gameplay_pause", 2); }},
                      Named{"PauseLevels", kPauseLevels, [](C c) { return c.Widget("gameplay_pause", 4); }},
                      Named{"PauseMenu", kPauseMenu, [](C c) { return c.Widget("gameplay_pause", 5); }},
                      Named{"FinishNext", kFinishNext, [](C c) { return c.Widget("gameplay_finish", 1); }},
                      Named{"Stock", kStock, [](C c) { return c.Stock(); }},
                      Named{"FirstSlot", kFirstSlot, [](C c) { return c.Slot(0); }},
                      Named{"SecondSlot", kSecondSlot, [](C c) { return c.Slot(1); }},
                      Named{"Joker", kJoker, [](C c) { return c.Widget("hud_tools", 1); }},
                      Named{"ShopSecondItemBuy", kShopSecondItemBuy,
                            [](C c) { return c.PageWidget("shop", "gPages", 1, 1); }}),
    [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

TEST(ControlPlaces, EveryButtonOfTheWindowFilesLiesInTheFrame) {
  const std::vector<ControlPlace> buttons = GameControls().EveryButton();
  EXPECT_GT(buttons.size(), 50u);
  for (const ControlPlace& button : buttons) EXPECT_TRUE(button.Valid()) << button.what;
}

// A widget the file does not have, or has twice, is a failure that names it.
TEST(ControlPlaces, AMissingOrRepeatedWidgetIsNamed) {
  const GameControls controls;
  EXPECT_NONFATAL_FAILURE(controls.Widget("title", 99), "title.xml widget 99: no such widget");
  EXPECT_NONFATAL_FAILURE(controls.PageWidget("shop", "gPages", 0, 99), "no such widget");
  EXPECT_NONFATAL_FAILURE(controls.Widget("no_such_window", 1), "does not parse");
}

}  // namespace
}  // namespace QOR::test
