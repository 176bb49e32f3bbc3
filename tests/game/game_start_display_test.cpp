// The game's real binary from a player's side: on an X server of its own,
// with a save folder and a run-time folder of its own, driven by X input
// events. It starts to its title, ends with status 0 through the title's exit
// button and its question, refuses a second copy, and ends with a message and
// a non-zero status, never hanging, when its data cannot be loaded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Replaces every occurrence (the editions repeat their keys) in a file of the
// copied tree.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadAll(file);
  ASSERT_NE(text.find(from), std::string::npos) << file << ": " << from;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  WriteAll(file, text);
}

using GameStart = GameProcess;

// The game's exit status once it ended, none when it did not within the limit
// or died of a signal.
std::optional<int> EndStatus(ChildProcess& process, std::chrono::milliseconds limit) {
  const std::optional<int> status = process.Wait(limit);
  if (!status || !WIFEXITED(*status)) return std::nullopt;
  return WEXITSTATUS(*status);
}

// Waits for the title, presses its exit button and "yes" of the question it
// asks; the game's exit status, none when it did not end.
std::optional<int> EndThroughTheTitle(GameSession& game) {
  EXPECT_TRUE(game.WaitForWindow()) << "the game's window was never mapped";
  EXPECT_TRUE(game.WaitForLoaded() && game.Settle()) << "the title never came, or never stood still";
  if (::testing::Test::HasFailure()) return std::nullopt;
  game.Click(game.Controls().Widget("title", 3));
  game.Click(game.Controls().Widget("title_exit", 3));
  return game.ExitStatus(30s);
}

TEST_F(GameStart, TitleExitButtonAndItsQuestionEndTheGameWithStatusZero) {
  ASSERT_TRUE(Launch());
  const std::optional<int> status = EndThroughTheTitle(*this);
  ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << Errors();
  EXPECT_EQ(*status, 0) << Errors();
  // A first run wrote both save files.
  EXPECT_TRUE(fs::exists(SaveFolder() / "players.xml"));
  EXPECT_TRUE(fs::exists(SaveFolder() / "game.plist"));
}

TEST_F(GameStart, ClosedWhileLoadingItEndsNormallyAndKeepsThePlayers) {
  // A player from an earlier run: the shipped new player, named Mia.
  pugi::xml_document shipped;
  ASSERT_TRUE(shipped.load_file((root_ / "Resources/data/share/main/other/player.xml").c_str()));
  pugi::xml_document players;
  pugi::xml_node root = players.append_child("Players");
  root.append_attribute("current") = "Mia";
  pugi::xml_node player = root.append_copy(shipped.document_element());
  ASSERT_TRUE(player);
  player.attribute("name").set_value("Mia");
  fs::create_directories(SaveFolder());
  ASSERT_TRUE(players.save_file((SaveFolder() / "players.xml").c_str()));
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(WaitForWindow()) << "the game's window was never mapped";
  Game().Signal(SIGTERM);  // as soon as the window shows, loading or not
  const std::optional<int> status = ExitStatus(30s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << Errors();
  // Whether loading had read the players or not, none of them is lost.
  pugi::xml_document after;
  ReadPlayers(after);
  EXPECT_TRUE(FindPlayer(after, "Mia")) << Players();
}

TEST_F(GameStart, ASecondCopyIsRefused) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(WaitForWindow()) << "the first copy's window was never mapped";
  ChildProcess second;
  ASSERT_TRUE(Launch(second, root_ / "second.stderr", {}));
  const std::optional<int> status = EndStatus(second, kDeadline);
  const std::string said = ReadAll(root_ / "second.stderr");
  ASSERT_TRUE(status.has_value()) << "the second copy still runs";
  EXPECT_NE(*status, 0);
  EXPECT_NE(said.find("Failed to start game (app already running)."), std::string::npos) << said;
  // The first copy goes on, and still ends normally.
  EXPECT_TRUE(Game().Running());
  Game().Signal(SIGTERM);
  const std::optional<int> firstStatus = ExitStatus(30s);
  ASSERT_TRUE(firstStatus.has_value());
  EXPECT_EQ(*firstStatus, 0) << Errors();
}

TEST_F(GameStart, TwoCopiesStartedTogetherNeverBothRun) {
  ChildProcess a;
  ChildProcess b;
  ASSERT_TRUE(Launch(a, root_ / "a.stderr", {}));
  ASSERT_TRUE(Launch(b, root_ / "b.stderr", {}));
  // One of them is refused at once; the other keeps running.
  ChildProcess* gone = nullptr;
  ChildProcess* running = nullptr;
  for (int i = 0; i < 300 && !gone; ++i) {
    if (a.Wait(std::chrono::milliseconds(50))) {
      gone = &a;
      running = &b;
    } else if (b.Wait(std::chrono::milliseconds(50))) {
      gone = &b;
      running = &a;
    }
  }
  ASSERT_NE(gone, nullptr) << "both copies run";
  const std::optional<int> refused = EndStatus(*gone, std::chrono::seconds(1));
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(*refused, 0);
  EXPECT_TRUE(running->Running());
  running->Signal(SIGTERM);
  const std::optional<int> status = EndStatus(*running, std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

TEST_F(GameStart, ALevelFromTheCommandLineAnswersClicks) {
  ASSERT_TRUE(Launch({"-level", "Pack01/level01.xml"}));
  ASSERT_TRUE(WaitForWindow()) << "the game's window was never mapped";
  // Loading, then the cards' flight in: the level stands still.
  ASSERT_TRUE(WaitForLoaded() && Settle()) << "the level never came, or never stood still";

  // The stock deals into the slots; the generator is never seeded, so every
  // run deals the same cards: the second slot gets the rank of the top card
  // (card 5 of the level file).
  Click(Controls().Stock());
  Click(Controls().Card("Pack01/level01.xml", 5));
  Click(Controls().Slot(1));
  // The pair's cards fly off and its points are counted.
  ASSERT_TRUE(Settle()) << "the pair's effects never ended";

  Game().Signal(SIGTERM);
  const std::optional<int> status = ExitStatus(30s);
  ASSERT_TRUE(status.has_value()) << Errors();
  EXPECT_EQ(*status, 0) << Errors();
  // The pair's points went to the score and to the player's money, which the
  // players file keeps.
  pugi::xml_document players;
  ReadPlayers(players);
  const std::string current = players.document_element().attribute("current").as_string();
  const std::optional<long long> money = PlayerCounter(FindPlayer(players, current), "player_money");
  ASSERT_TRUE(money.has_value()) << Players();
  EXPECT_GT(*money, 0) << Players();
}

// A command-line "level" that cannot be played, whether its path leaves the
// data tree or its file is no level: the player is told, the title is shown
// and answers, and the game ends normally through it.
class GameStartRefusedLevel : public GameProcess, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameStartRefusedLevel, SaysSoShowsTheTitleAndEndsWithStatusZero) {
  ASSERT_TRUE(Launch({"-level", GetParam()}));
  const std::optional<int> status = EndThroughTheTitle(*this);
  ASSERT_TRUE(status.has_value()) << "the title did not answer; stderr:\n" << Errors();
  EXPECT_EQ(*status, 0) << Errors();
  EXPECT_NE(Errors().find("could not be started; the title is shown"), std::string::npos) << Errors();
}

INSTANTIATE_TEST_SUITE_P(PathAndFile, GameStartRefusedLevel,
                         ::testing::Values("../Resources/Pack01/level01.xml", "Pack01/Description.xml"));

// After a refused level file the game is an ordinary one: a level reached
// from the title leaves through the pause's Main Menu, which asks its
// question first, and its yes brings the title back.
TEST_F(GameStart, ARefusedLevelFileLeavesAnOrdinaryGame) {
  // A player past the tutorial, so that no step stands over the level.
  SavePlayerPastTheTutorial("Mia");
  if (HasFatalFailure()) return;

  Start({"-level", "Pack01/Description.xml"});
  ASSERT_NE(Errors().find("could not be started; the title is shown"), std::string::npos) << Errors();
  const FramePixels title = Grab();
  const GameControls& controls = Controls();
  Click(controls.Widget("title", 1));
  Click(controls.Widget("mode_select", 2));
  Click(controls.Pack(0));
  ClickToScreen(controls.Level("Pack01", 0));  // the cards fly in
  Click(controls.Widget("hud_top", 6));
  ASSERT_TRUE(Settle()) << "the pause never stood still";
  const FramePixels pause = Grab();
  Click(controls.Widget("gameplay_pause", 5));
  ASSERT_TRUE(WaitFor([&] { return Grab().Differs(pause) > 0.02; }, 20s)) << "Main Menu asked nothing";
  Click(controls.Widget("gameplay_menu_confirm", 3));
  EXPECT_TRUE(WaitFor([&] { return Grab().Differs(title) < 0.1; }, kDeadline)) << "the title is not back";
}

// A way the game's data can fail to load, and what the player is told.
// Without a display to show it on, the game says so and ends: it never runs
// unseen, holding the single-copy lock, where the player cannot reach it.
TEST_F(GameStart, WithoutADisplayItSaysSoAndEnds) {
  // A display number far above those X servers take (each takes the lowest
  // free one), with neither socket nor lock: no server answers there while the
  // test runs, whatever other tests start beside it.
  std::string goneDisplay;
  for (int number = 32000; number < 32100 && goneDisplay.empty(); ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
      goneDisplay = ":" + n;
  }
  ASSERT_FALSE(goneDisplay.empty());
  for (const std::string& display : {std::string(), goneDisplay}) {
    const fs::path root = MakeGameFolder("qor_game_no_display_");
    ChildProcess game;
    game.SetErrorFile((root / "game.stderr").string());
    ASSERT_TRUE(game.Start({QOR_GAME_BINARY}, GameEnvironment(root, display), root.string()));
    const std::optional<int> status = EndStatus(game, 60s);
    const std::string said = ReadAll(root / "game.stderr");
    std::error_code ignored;
    fs::remove_all(root, ignored);
    ASSERT_TRUE(status.has_value()) << "DISPLAY \"" << display << "\": the game did not end; stderr:\n" << said;
    EXPECT_NE(*status, 0) << display;
    EXPECT_NE(said.find("No display could be opened"), std::string::npos) << said;
  }
}

// A video driver that makes no GL window (asked for by name, so the game takes
// it): the player is told that the window could not be made and why, not only
// that the graphics device failed.
TEST_F(GameStart, WhenNoWindowCanBeMadeItSaysWhyAndEnds) {
  const fs::path root = MakeGameFolder("qor_game_no_window_");
  ChildProcess game;
  game.SetErrorFile((root / "game.stderr").string());
  ASSERT_TRUE(game.Start({QOR_GAME_BINARY}, GameEnvironment(root, ":0", {{"SDL_VIDEODRIVER", "dummy"}}),
                         root.string()));
  const std::optional<int> status = EndStatus(game, 60s);
  const std::string said = ReadAll(root / "game.stderr");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << said;
  EXPECT_NE(*status, 0);
  // SDL's reason follows, whatever its words.
  const std::string made = "The window could not be made: ";
  const size_t at = said.find(made);
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_GT(said.find('\n', at), at + made.size()) << said;
  EXPECT_NE(said.find("the game's window could not be opened"), std::string::npos) << said;
}

struct BrokenData {
  const char* name;
  const char* file;  // below Resources/
  const char* from;
  const char* to;
  const char* told;  // a part of the message on stderr
};

void PrintTo(const BrokenData& broken, std::ostream* out) { *out << broken.name; }

class GameStartBrokenData : public GameProcess, public ::testing::WithParamInterface<BrokenData> {};

TEST_P(GameStartBrokenData, ShowsWhyAndEndsWithANonZeroStatus) {
  const BrokenData& broken = GetParam();
  Replace(root_ / "Resources" / broken.file, broken.from, broken.to);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Launch());
  // Never a screen that loads for ever.
  const std::optional<int> status = EndStatus(Game(), 60s);
  ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << Errors();
  EXPECT_NE(*status, 0);
  EXPECT_NE(Errors().find(broken.told), std::string::npos) << Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, GameStartBrokenData,
    ::testing::Values(
        BrokenData{"FontListMissing", "data/share/font/fonts.xml", "<fonts", "<fonts_gone", "fonts"},
        BrokenData{"NoTrophyFile", "data/share/main/other/editions.plist",
                   "<string>data/share/main/other trophies.xml</string>", "<string></string>", "no trophy file"},
        BrokenData{"TrophyFileMissing", "data/share/main/other/editions.plist",
                   "<string>data/share/main/other trophies.xml</string>",
                   "<string>data/share/main/other no_trophies.xml</string>", "no_trophies.xml"},
        BrokenData{"CursorUnreadable", "data/share/main/other/gCursor.xml", "<cursor", "<cursor broken=\"", "gCursor.xml"},
        BrokenData{"NoScreens", "data/share/main/other/editions.plist",
                   "<string>data/share/main/other scenes.xml</string>", "<string></string>", "scenes"}),
    [](const ::testing::TestParamInfo<BrokenData>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QOR::test
