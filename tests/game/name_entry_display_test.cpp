// The name entry of the players screen on the real binary, in each edition,
// typed into with X keys at a normal pace: a blank in "Ana Lee" is dropped and
// the notice that says so is still on the screen once the name is typed, and
// the name is made as "AnaLee". Typed again, that name is taken: OK in its
// refused look is pressed and makes nobody, the entry staying on the screen;
// Cancel takes it away.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

using namespace std::chrono_literals;

// A key every 120 ms: a player typing at a normal pace.
constexpr auto kKeyDelay = 120ms;

class NameEntry : public GameProcess, public ::testing::WithParamInterface<const char*> {
 protected:
  // How many players of this name the players file holds.
  int PlayersNamed(const std::string& name) {
    const std::string players = Players();
    const std::string attribute = "name=\"" + name + "\"";
    int count = 0;
    for (size_t at = players.find(attribute); at != std::string::npos; at = players.find(attribute, at + 1)) ++count;
    return count;
  }
};

TEST_P(NameEntry, ABlankTypedAtANormalPaceIsSaidUntilTheEntryClosesAndAGreyedOkMakesNobody) {
  const std::string edition = GetParam();
  SetEdition(edition);
  Start();
  const GameControls& controls = Controls();
  const ControlPlace notice = controls.Widget("player_enter_name", 8);
  const ControlPlace ok = controls.Widget("player_enter_name", 3);
  const ControlPlace cancel = controls.Widget("player_enter_name", 4);
  ASSERT_TRUE(notice.Valid() && ok.Valid() && cancel.Valid());
  // The notice's line, as wide as the dialog's panel.
  const int left = notice.x - 200, right = notice.x + 200, top = notice.y - 10, bottom = notice.y + 10;
  // The dialog's panel, above its buttons.
  const int panelLeft = notice.x - 240, panelRight = notice.x + 240, panelTop = notice.y - 200,
            panelBottom = ok.y - 40;

  Click(controls.Widget("title", 6));
  Click(controls.Widget("player_list", 5));
  ASSERT_TRUE(Settle()) << "the name entry never stood still";
  const FramePixels empty = Grab();

  Type("Ana Lee", kKeyDelay);
  ASSERT_TRUE(Settle()) << "the name entry never stood still after the typing";
  const FramePixels typed = Grab();
  Shot(edition + "_name_entry_blank");
  EXPECT_GT(typed.Differs(empty, left, top, right, bottom), 0.02)
      << "the notice of the dropped blank is not on the screen once the name is typed";
  Click(ok);
  ASSERT_TRUE(WaitFor([&] { return PlayersNamed("AnaLee") == 1; }, kDeadline)) << Players();

  // The same name again: taken, OK greyed.
  Click(controls.Widget("player_list", 5));
  ASSERT_TRUE(Settle()) << "the name entry never stood still";
  Type("AnaLee", kKeyDelay);
  // The pointer rests on OK before the picture is taken, so that the press
  // moves nothing drawn.
  ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(), std::to_string(ok.x), std::to_string(ok.y)}));
  FramePixels greyed;
  ASSERT_TRUE(Settle(kDeadline, 0, 0, FramePixels::kWidth, FramePixels::kHeight, &greyed))
      << "the name entry never stood still after the typing";
  Shot(edition + "_name_entry_taken");
  Click(ok, 0ms);
  ASSERT_TRUE(Settle()) << "the screen never stood still after the press on the greyed OK";
  EXPECT_LT(Grab().Differs(greyed, panelLeft, panelTop, panelRight, panelBottom), 0.01)
      << "the entry did not stay as it was after a press on its greyed OK";
  Click(cancel);
  ASSERT_TRUE(WaitFor([&] { return Grab().Differs(greyed, panelLeft, panelTop, panelRight, panelBottom) > 0.3; },
                      kDeadline))
      << "Cancel did not close the entry";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayersNamed("AnaLee"), 1) << Players();
}

INSTANTIATE_TEST_SUITE_P(Editions, NameEntry, ::testing::Values("pair", "chain", "bowling"));

}  // namespace
}  // namespace QOR::test
