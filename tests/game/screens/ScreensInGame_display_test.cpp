// The screens in the game's real binary (the road into the first level, the
// options, the players), driven by X input events on an X server of its own,
// as a player drives them: what they change is read back from the players file
// the game saves.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCX11Cover.h"
#include "tests/GameControls.h"
#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef QOR_GAME_BINARY

// The game with the screens' own readings of the players file.
class InGame : public GameProcess {
 protected:
  std::string ResourcesCopy() const { return (root_ / "Resources").string(); }
  // The first player of the players file, read by the XML parser (none when
  // there is no file or it does not parse).
  pugi::xml_node FirstPlayer(pugi::xml_document& players) const {
    ReadPlayers(players);
    return players.document_element().child("player");
  }
  // An attribute of the first player as a number; -1 when it is not there.
  double Volume(const std::string& name) const {
    pugi::xml_document players;
    return FirstPlayer(players).attribute(name.c_str()).as_double(-1.0);
  }
  // A counter of the first player ("player_money"); -1 when it is not there.
  long long Counter(const std::string& key) const {
    pugi::xml_document players;
    return PlayerCounter(FirstPlayer(players), key).value_or(-1);
  }
  // The first player's "passed_tutorial" flag as the file spells it.
  std::string PassedTutorial() const {
    pugi::xml_document players;
    return FirstPlayer(players).attribute("passed_tutorial").value();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    pugi::xml_document players;
    ReadPlayers(players);
    for (const pugi::xml_node player : players.document_element().children("player")) {
      names.push_back(player.attribute("name").value());
    }
    return names;
  }
};

// A screen at rest is not drawn again frame after frame; where another window
// passed over it (no compositor keeps its content), it is drawn again at once.
TEST_F(InGame, ATitleAtRestIsDrawnAgainWhereAnotherWindowCoveredIt) {
  Start();
  const FramePixels before = Grab();
  ASSERT_TRUE(before.Valid());
  std::thread cover([&] { EXPECT_TRUE(CoverScreenRectangle(Display(), 0, 0, 2048, 2048, 4s)); });
  const bool shown = WaitFor([&] { return Grab().Differs(before) > 0.5; }, 3s);
  cover.join();
  EXPECT_TRUE(shown) << "the cover did not show";
  EXPECT_TRUE(WaitFor([&] { return Grab().Differs(before) < 0.01; }, kDeadline)) << "the title was not drawn again";
}

// Full screen with no window manager running: the X window itself covers the
// screen (1280 by 1024 here) and the 1024 by 768 picture is scaled by 1.25
// into it, 32 pixels below its top; windowed, the window is the game's size.
// The box switches the mode at once, Cancel puts the old mode back, and in
// either mode a click lands on the control drawn under the pointer (each step
// below is reached only through a click that landed).
TEST_F(InGame, FullScreenIsSwitchedAtOnceAndClicksLandOnWhatIsDrawn) {
  Start();
  bool full = false;
  const auto click = [&](const ControlPlace& at) {
    if (full) {
      Click(static_cast<int>(std::lround(at.x * 1.25)), static_cast<int>(std::lround(at.y * 1.25 + 32)));
    } else {
      Click(at);
    }
  };
  const ControlPlace titleOptions = Controls().Widget("title", 2);
  const ControlPlace fullScreenBox = Controls().Widget("options", 7);
  const ControlPlace optionsSave = Controls().Widget("options", 3);
  const auto sized = [&](int width, int height) {
    return WaitFor(
        [&] {
          int w = 0, h = 0;
          return WindowSize(w, h) && w == width && h == height;
        },
        10s);
  };
  ASSERT_TRUE(sized(1024, 768));
  click(titleOptions);
  click(fullScreenBox);
  ASSERT_TRUE(sized(1280, 1024)) << "ticking the box did not cover the screen";
  full = true;
  Shot("fullscreen_options");
  click(Controls().Widget("options", 4));
  ASSERT_TRUE(sized(1024, 768)) << "Cancel did not put the window back";
  full = false;

  click(titleOptions);
  click(fullScreenBox);
  ASSERT_TRUE(sized(1280, 1024));
  full = true;
  click(optionsSave);
  click(titleOptions);  // reopened by a click on the scaled title
  click(fullScreenBox);
  ASSERT_TRUE(sized(1024, 768)) << "a click on the scaled picture missed the box";
  full = false;
  click(optionsSave);
  click(titleOptions);
  click(fullScreenBox);
  EXPECT_TRUE(sized(1280, 1024));
}

TEST_F(InGame, VolumesChangedInTheOptionsAreKeptAfterTheGameRestarts) {
  Start();
  ASSERT_DOUBLE_EQ(Volume("sound_volume"), 0.5);
  Click(Controls().Widget("title", 2));
  for (int i = 0; i < 3; ++i) Click(Controls().SliderButton("options", 9, true));
  Click(Controls().SliderButton("options", 10, false));
  Click(Controls().Widget("options", 3));
  ASSERT_TRUE(WaitFor([&] { return Volume("sound_volume") > 0.75; }, kDeadline)) << Players();
  EXPECT_NEAR(Volume("sound_volume"), 0.8, 1e-4);
  EXPECT_NEAR(Volume("music_volume"), 0.4, 1e-4);
  Stop();

  // Started again, the options begin from the kept volumes: one more step up
  // gives 0.9, not 0.6.
  Start();
  Click(Controls().Widget("title", 2));
  Click(Controls().SliderButton("options", 9, true));
  Click(Controls().Widget("options", 3));
  ASSERT_TRUE(WaitFor([&] { return Volume("sound_volume") > 0.85; }, kDeadline)) << Players();
  EXPECT_NEAR(Volume("sound_volume"), 0.9, 1e-4);
  EXPECT_NEAR(Volume("music_volume"), 0.4, 1e-4);
}

TEST_F(InGame, APlayerIsMadeChosenAndAnotherDeleted) {
  Start();
  const std::vector<std::string> first = Names();
  ASSERT_EQ(first.size(), 1u) << Players();
  Click(Controls().Widget("title", 6));
  Click(Controls().Widget("player_list", 5));
  Type("alice");
  Click(Controls().Widget("player_enter_name", 3));
  ASSERT_TRUE(WaitFor([&] { return Names().size() == 2; }, kDeadline)) << Players();
  Click(Controls().Widget("player_list", 8));  // chooses alice, selected as she was made
  // The first player is deleted after the question.
  Click(Controls().Widget("title", 6));
  Click(Controls().ListRow("player_list", 4, 0));
  Click(Controls().Widget("player_list", 6));
  Click(Controls().Widget("player_confirm_delete", 3));
  ASSERT_TRUE(WaitFor([&] { return Names().size() == 1; }, kDeadline)) << Players();
  EXPECT_EQ(Names(), std::vector<std::string>{"alice"});
  Click(Controls().Widget("player_list", 8));
  Stop();
  // The next start keeps her.
  Start();
  EXPECT_EQ(Names(), std::vector<std::string>{"alice"});
}

// The name entry keeps its keyboard: a press anywhere in its window off the
// text box (OK in its refused look, the window's title) leaves the typing
// there; a blank or a hyphen is not taken, and the entry says so under the
// box as the player types it and while the rest of the name is typed, until
// the line is emptied.
TEST_F(InGame, TheNameEntryKeepsItsKeyboardAndSaysWhatANameCannotHold) {
  Start();
  Click(Controls().Widget("title", 6));
  Click(Controls().Widget("player_list", 5));
  const ControlPlace notice = Controls().Widget("player_enter_name", 8);
  ASSERT_TRUE(notice.Valid());
  const auto noticeShown = [&](const FramePixels& without) {
    return Grab().Differs(without, notice.x - 200, notice.y - 10, notice.x + 200, notice.y + 10) > 0.02;
  };
  // OK pressed while the line is empty: nothing to take.
  QuickClick(Controls().Widget("player_enter_name", 3), 0ms);
  FramePixels empty;
  ASSERT_TRUE(Settle(kDeadline, 0, 0, FramePixels::kWidth, FramePixels::kHeight, &empty));
  Type("Ana ");
  ASSERT_TRUE(WaitFor([&] { return noticeShown(empty); }, 10s)) << "no word of the blank not taken";
  Shot("name_entry_blank_refused");
  QuickClick(Controls().Widget("player_enter_name", 6), 0ms);
  Type("Lee");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(noticeShown(empty)) << "the word went at the next letter";
  Type("-");
  Type("2");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(noticeShown(empty)) << "the word of the hyphen went at the next digit";
  // Emptied, the line has nothing left to explain.
  ASSERT_TRUE(Xdotool({"key", "--window", WindowId(), "--delay", "80", "BackSpace", "BackSpace", "BackSpace",
                       "BackSpace", "BackSpace", "BackSpace", "BackSpace"}));
  ASSERT_TRUE(WaitFor([&] { return !noticeShown(empty); }, 10s)) << "the word stays on an empty line";
  Type("AnaLee2");
  Click(Controls().Widget("player_enter_name", 3));
  ASSERT_TRUE(WaitFor([&] { return Names().size() == 2; }, 20s)) << Players();
  EXPECT_EQ(Names().back(), "AnaLee2");
}

// The road a new player takes: title, difficulty, the first pack, its first
// level, with the tutorial's steps shown on the way; a deal from the stock and
// the pair the tutorial points at score, and the score is saved as money.
// The card that the tutorial has a new player take after the first deal.
constexpr int kTutorialCard = 5;


// The shipped first level: where the tutorial's card lies, and whether it is
// special (its pair then scores "special_one", 25, else "no_special", 10).
struct TutorialCard {
  int x = -1, y = -1;
  bool special = false;
};
TutorialCard FindTutorialCard(const std::string& level) {
  TutorialCard found;
  pugi::xml_document document;
  if (!document.load_string(level.c_str())) return found;
  const pugi::xml_node card = document.document_element().find_child_by_attribute(
      "card", "id", std::to_string(kTutorialCard).c_str());
  if (!card) return found;
  found.x = static_cast<int>(std::lround(card.attribute("x").as_double()));
  found.y = static_cast<int>(std::lround(card.attribute("y").as_double()));
  found.special = card.attribute("isSpecial").as_bool();
  return found;
}

TEST_F(InGame, ANewPlayerIsLedFromTheTitleIntoTheFirstLevelAndHisFirstPairIsSaved) {
  const TutorialCard card = FindTutorialCard(ReadAll(ResourcesCopy() + "/Pack01/level01.xml"));
  ASSERT_GE(card.x, 0) << "the first level has no card " << kTutorialCard;
  Start();
  ASSERT_EQ(Counter("player_money"), 0) << Players();
  for (const ControlPlace& at :
       {Controls().Widget("title", 1), Controls().Widget("mode_select", 2), Controls().Pack(0)})
    Click(at);
  ClickToScreen(Controls().Level("Pack01", 0));  // the cards fly in
  Click(Controls().Stock());
  // The tutorial gives the first slot's card the value of its card: they pair.
  Click(card.x, card.y);
  Click(Controls().Slot(0));
  Shot("tutorial_pair");
  ASSERT_TRUE(WaitFor([&] { return Counter("player_money") > 0; }, kDeadline)) << Players();
  EXPECT_EQ(Counter("player_money"), card.special ? 25 : 10);
  EXPECT_EQ(PassedTutorial(), "false");  // the tutorial goes on
}

// The first level of the first easy pack with the tutorial skipped (its x, then
// "yes"): the level's own dealer lays the same cards every run, and the first
// deal puts a four of spades and a five of hearts in the slots. The packs are
// the hand-made ones of tests/game/fixtures/packs (a pyramid of six cards under
// card 5, see FixturePacks.h), on which the cards' places and values were
// checked.
class InLevel : public InGame {
 protected:
  void SetUp() override {
    InGame::SetUp();
    for (const char* pack : {"Pack01", "Pack02"}) {
      const fs::path copy = fs::path(ResourcesCopy()) / pack;
      fs::remove_all(copy);
      fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "tests/game/fixtures/packs" / pack, copy, fs::copy_options::recursive);
    }
  }
  void EnterFirstLevelWithoutTutorial() {
    for (const ControlPlace& at :
         {Controls().Widget("title", 1), Controls().Widget("mode_select", 2), Controls().Pack(0)})
      Click(at);
    ClickToScreen(Controls().Level("Pack01", 0));  // the cards fly in
    Click(Controls().TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3));
    Click(Controls().Widget("window_tutorial_skip", 3));
    ASSERT_TRUE(WaitFor([&] { return PassedTutorial() == "true"; }, kDeadline))
        << Players();
  }
  // The dealt cards fly to the slots; the next click waits for them to land.
  void Deal() { Click(Controls().Stock()); }
  // A card of a fixture level by its id, read from the level file. Cards 3 to
  // 5 lie with their lower part under the row in front of them: they are
  // pressed 20 pixels above their middles, where nothing covers them.
  ControlPlace Card(int id, const std::string& level = "Pack01/level01.xml") const {
    ControlPlace at = Controls().Card(level, id);
    if (at.Valid() && id >= 3) at.y -= 20;
    return at;
  }
  void Pair(const ControlPlace& a, const ControlPlace& b) {
    Click(a);
    Click(b);
  }
  // Answers the question of the window file with "yes".
  void Confirm(const std::string& question) { Click(Controls().Widget(question, 3)); }
  long long MoneyNow() const { return Counter("player_money"); }
  // Only the title opens the options: a volume saved from them shows that the
  // title is the screen on top.
  void ShowTitleIsOnTop() {
    Click(Controls().Widget("title", 2));
    Click(Controls().SliderButton("options", 9, true));
    Click(Controls().Widget("options", 3));
    ASSERT_TRUE(WaitFor([&] { return Volume("sound_volume") > 0.55; }, kDeadline)) << "the title is not on top";
  }
};

TEST_F(InLevel, PausedTheLevelResumesRestartsAndLeavesForTheLevelsThePacksAndTheTitle) {
  Start();
  EnterFirstLevelWithoutTutorial();
  // Paused and resumed, the level takes the pair of fives.
  Click(Controls().Widget("hud_top", 6));
  Click(Controls().Widget("gameplay_pause", 1));
  Deal();
  Pair(Card(5), Controls().Slot(1));
  ASSERT_TRUE(WaitFor([&] { return MoneyNow() == 10; }, kDeadline)) << Players();
  // Restarted after the question, the level lays its cards again: the same
  // pair scores once more.
  Click(Controls().Widget("hud_top", 6));
  Click(Controls().Widget("gameplay_pause", 2));
  Confirm("gameplay_restart_confirm");  // the cards fly in; the next click waits for them
  Deal();
  Pair(Card(5), Controls().Slot(1));
  ASSERT_TRUE(WaitFor([&] { return MoneyNow() == 20; }, kDeadline)) << Players();
  // Left after the question for the levels, then back to the packs and the title.
  Click(Controls().Widget("hud_top", 6));
  Click(Controls().Widget("gameplay_pause", 4));
  Confirm("gameplay_levels_confirm");  // the level is put away
  ASSERT_TRUE(Settle());
  Shot("levels");
  Click(Controls().Widget("levels", 1));
  ASSERT_TRUE(Settle());
  Shot("packs");
  Click(Controls().Widget("packs", 1));
  ASSERT_TRUE(Settle());
  Shot("title");
  ShowTitleIsOnTop();
  EXPECT_EQ(MoneyNow(), 20);
}

TEST_F(InLevel, AWonLevelIsSavedAndTheFinishPanelLeadsToTheNextLevel) {
  Start();
  EnterFirstLevelWithoutTutorial();
  Deal();
  Pair(Card(5), Controls().Slot(1));  // the fives
  Shot("fives");
  Pair(Card(4), Controls().Slot(0));  // the fours of spades
  Pair(Card(3), Card(2));  // the twos, one of them a bonus card
  // Won: the easy Pack01's first level keeps a score and the second is open.
  const auto isWon = [&] {
    pugi::xml_document players;
    const pugi::xml_node pack =
        FirstPlayer(players).child("packs").child("packs_easy").find_child_by_attribute("pack", "name", "Pack01");
    const pugi::xml_node first = pack.child("level");
    const pugi::xml_node second = first.next_sibling("level");
    return first.attribute("is_open").as_bool() && first.child("progress").attribute("val").as_llong() > 0 &&
           second.attribute("is_open").as_bool();
  };
  // The two of hearts carries a bonus drawn at random: it may clear the
  // special cards left, or give a counter. Where it did not clear them, a
  // joker each pairs them with the slots' cards.
  ASSERT_TRUE(Settle()) << "the pairs' effects never ended";
  if (!WaitFor(isWon, 3s)) {
    Deal();
    Shot("before_jokers");
    for (const auto& [special, slot] :
         {std::pair{Card(0), Controls().Slot(0)}, std::pair{Card(1), Controls().Slot(1)}}) {
      // The tool buttons take no press while cards still fly off or in, and a
      // loaded machine's frames come slowly: where the pair did not score, it
      // is tried again (a card that is a joker already takes no second one).
      const int before = MoneyNow();
      for (int attempt = 0; attempt < 3 && MoneyNow() == before && !isWon(); ++attempt) {
        Click(Controls().Widget("hud_tools", 1));
        Click(special);  // becomes the joker
        Pair(special, slot);
        WaitFor([&] { return MoneyNow() != before; }, 10s);
        if (MoneyNow() == before) Shot("joker_missed_" + std::to_string(attempt));
      }
    }
  }
  Shot("won");
  ASSERT_TRUE(WaitFor(isWon, kDeadline)) << Players();
  const int money = MoneyNow();
  // The finish panel comes down (the click waits for it to stand still), and
  // the next level's cards fly in.
  ClickToScreen(Controls().Widget("gameplay_finish", 1));
  // The second level's top card is special: its pair is worth more than the
  // first level's plain fives.
  Deal();
  Pair(Card(5, "Pack01/level02.xml"), Controls().Slot(1));
  ASSERT_TRUE(WaitFor([&] { return MoneyNow() > money; }, kDeadline)) << Players();
  EXPECT_EQ(MoneyNow() - money, 25);
}

TEST_F(InLevel, TheShopSellsAReshuffleForCoinsAndTheTrophiesAreLookedAt) {
  // A player who has played a while: past the tutorial, with coins to spend.
  fs::create_directories(fs::path(PlayersFile()).parent_path());
  std::ofstream(PlayersFile()) << R"(<?xml version="1.0"?>
<Players current="saver">
	<player name="saver" sound_volume="0.5" music_volume="0.5" passed_tutorial="true" game_cursor="true" difficulty="0" inapp_bought="false">
		<playeritems />
		<plist version="1.0">
			<dict>
				<key>player_money</key>
				<integer>130</integer>
				<key>player_shuffle_amount</key>
				<integer>2</integer>
			</dict>
		</plist>
	</player>
</Players>
)";
  Start();
  ASSERT_EQ(MoneyNow(), 130) << Players();
  Click(Controls().Widget("title", 7));
  Shot("shop");
  Click(Controls().PageWidget("shop", "gPages", 1, 1));  // a reshuffle for 100
  ASSERT_TRUE(WaitFor([&] { return MoneyNow() == 30; }, kDeadline)) << Players();
  EXPECT_EQ(Counter("player_shuffle_amount"), 3);
  // Not enough coins left for another: the button does nothing.
  Click(Controls().PageWidget("shop", "gPages", 1, 1));
  Click(Controls().Widget("shop", 1));
  Click(Controls().Widget("title", 4));
  Shot("trophies");
  Click(Controls().Widget("trophy", 3));
  ShowTitleIsOnTop();
  EXPECT_EQ(MoneyNow(), 30);
  EXPECT_EQ(Counter("player_shuffle_amount"), 3);
}

#else

TEST(InGame, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
