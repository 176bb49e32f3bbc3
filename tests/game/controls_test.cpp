// The places of the game's controls as tests/GameControls.h reads them from
// the shipped window, tutorial, settings and level files: each lies on the
// control a player sees there (within a control's half size of where the
// control was seen on the screen), and every window file's buttons lie inside
// the frame.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "tests/GameControls.h"

namespace QOR::test {
namespace {

// One case of the parameterised test: the case's name, the screen point to compare against, and a
// reader that takes that case's place out of a GameControls built in the test itself.
struct Named {
  const char* name;
  std::array<int, 2> at;  // where a player sees the control
  // Any lookup fits here; every entry below passes a lambda that calls a single GameControls
  // method, such as Widget, Slot or PageWidget, with its own window name and numbers.
  std::function<ControlPlace(const GameControls&)> read;
};

// gtest finds this overload by argument-dependent lookup in this namespace, so a failing case is
// printed by its name rather than as the raw bytes of a struct that holds a std::function.
void PrintTo(const Named& named, std::ostream* out) { *out << named.name; }

// The fixture adds nothing: each test gets its case from GetParam().
class ControlPlaces : public ::testing::TestWithParam<Named> {};

// Half the smallest control's size (a check box is about thirty pixels wide).
constexpr int kSlack = 12;

// Each axis is checked on its own against kSlack, so the allowed area is a square, not a circle.
// For example, a read place of 520,410 against 512,403 differs by 8 and 7, so it passes; 525 on x
// differs by 13 and fails.
TEST_P(ControlPlaces, LieOnTheControlTheFilesDescribe) {
  const GameControls controls;
  const ControlPlace place = GetParam().read(controls);
  // An invalid place stops the test here, before its coordinates are compared with the expected
  // point.
  ASSERT_TRUE(place.Valid());
  // place.what is streamed with the coordinates so that a miss names the control that was read and
  // where it was found.
  EXPECT_LE(std::abs(place.x - GetParam().at[0]), kSlack) << place.what << " at " << place.x << "," << place.y;
  EXPECT_LE(std::abs(place.y - GetParam().at[1]), kSlack) << place.what << " at " << place.x << "," << place.y;
}

using C = const GameControls&;

// The last argument names each instance after Named::name, giving test names such as
// Shipped/ControlPlaces.LieOnTheControlTheFilesDescribe/TitlePlay. gtest requires these names to
// be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ControlPlaces,
    ::testing::Values(Named{"TitlePlay", {512, 403}, [](C c) { return c.Widget("title", 1); }},
                      Named{"TitleShop", {512, 473}, [](C c) { return c.Widget("title", 7); }},
                      Named{"TitleTrophies", {512, 543}, [](C c) { return c.Widget("title", 4); }},
                      Named{"TitlePlayers", {512, 614}, [](C c) { return c.Widget("title", 6); }},
                      Named{"TitleOptions", {512, 684}, [](C c) { return c.Widget("title", 2); }},
                      Named{"TitleExit", {140, 707}, [](C c) { return c.Widget("title", 3); }},
                      Named{"ExitYes", {392, 444}, [](C c) { return c.Widget("title_exit", 3); }},
                      Named{"ModeEasy", {512, 293}, [](C c) { return c.Widget("mode_select", 2); }},
                      Named{"FirstPack", {392, 290}, [](C c) { return c.Pack(0); }},
                      Named{"FirstLevel", {126, 320}, [](C c) { return c.Level("Pack01", 0); }},
                      Named{"ScreenBack", {112, 714}, [](C c) { return c.Widget("packs", 1); }},
                      Named{"SoundPlus", {812, 234}, [](C c) { return c.SliderButton("options", 9, true); }},
                      Named{"SoundMinus", {550, 234}, [](C c) { return c.SliderButton("options", 9, false); }},
                      Named{"MusicPlus", {812, 286}, [](C c) { return c.SliderButton("options", 10, true); }},
                      Named{"MusicMinus", {550, 286}, [](C c) { return c.SliderButton("options", 10, false); }},
                      Named{"OptionsSave", {257, 598}, [](C c) { return c.Widget("options", 3); }},
                      Named{"OptionsCancel", {427, 598}, [](C c) { return c.Widget("options", 4); }},
                      Named{"OptionsFullscreen", {572, 338}, [](C c) { return c.Widget("options", 7); }},
                      Named{"PlayersAdd", {732, 294}, [](C c) { return c.Widget("player_list", 5); }},
                      Named{"PlayersDelete", {732, 364}, [](C c) { return c.Widget("player_list", 6); }},
                      Named{"PlayersOk", {732, 584}, [](C c) { return c.Widget("player_list", 8); }},
                      Named{"FirstRow", {400, 274}, [](C c) { return c.ListRow("player_list", 4, 0); }},
                      Named{"EntryOk", {392, 494}, [](C c) { return c.Widget("player_enter_name", 3); }},
                      Named{"QuestionYes", {392, 424}, [](C c) { return c.Widget("window_confirm", 3); }},
                      Named{"TutorialClose", {842, 446},
                            [](C c) { return c.TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3); }},
                      Named{"Pause", {964, 36}, [](C c) { return c.Widget("hud_top", 6); }},
                      Named{"PauseResume", {512, 274}, [](C c) { return c.Widget("gameplay_pause", 1); }},
                      Named{"PauseRestart", {512, 344}, [](C c) { return c.Widget("gameplay_pause", 2); }},
                      Named{"PauseLevels", {512, 484}, [](C c) { return c.Widget("gameplay_pause", 4); }},
                      Named{"PauseMenu", {512, 554}, [](C c) { return c.Widget("gameplay_pause", 5); }},
                      Named{"FinishNext", {747, 564}, [](C c) { return c.Widget("gameplay_finish", 1); }},
                      Named{"Stock", {215, 640}, [](C c) { return c.Stock(); }},
                      Named{"FirstSlot", {340, 640}, [](C c) { return c.Slot(0); }},
                      Named{"SecondSlot", {447, 640}, [](C c) { return c.Slot(1); }},
                      Named{"Joker", {48, 180}, [](C c) { return c.Widget("hud_tools", 1); }},
                      Named{"ShopSecondItemBuy", {682, 354},
                            [](C c) { return c.PageWidget("shop", "gPages", 1, 1); }}),
    [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

// Valid() is the check that a button lies in the frame.
TEST(ControlPlaces, EveryButtonOfTheWindowFilesLiesInTheFrame) {
  const std::vector<ControlPlace> buttons = GameControls().EveryButton();
  // The floor of fifty keeps an empty or cut-short list from passing, because the loop below would
  // then check nothing.
  EXPECT_GT(buttons.size(), 50u);
  for (const ControlPlace& button : buttons) EXPECT_TRUE(button.Valid()) << button.what;
}

// A widget the file does not have, or has twice, is a failure that names it.
TEST(ControlPlaces, AMissingOrRepeatedWidgetIsNamed) {
  // EXPECT_NONFATAL_FAILURE (from gtest-spi.h) passes only when its statement reports exactly one
  // nonfatal failure whose message contains the given text. So each bad lookup below must report
  // through a nonfatal EXPECT-style failure rather than abort the test.
  const GameControls controls;
  // The expected text holds the file name and the widget id, so the report points at the exact
  // lookup that missed.
  EXPECT_NONFATAL_FAILURE(controls.Widget("title", 99), "title.xml widget 99: no such widget");
  EXPECT_NONFATAL_FAILURE(controls.PageWidget("shop", "gPages", 0, 99), "no such widget");
  // An unknown window is reported when its file cannot be parsed, before any widget is looked up.
  EXPECT_NONFATAL_FAILURE(controls.Widget("no_such_window", 1), "does not parse");
}

}  // namespace
}  // namespace QOR::test
