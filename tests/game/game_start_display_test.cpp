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
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/ChildProcess.h"
#include "tests/GameFolder.h"
#include "tests/GameScreen.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A folder of the test's own: the game's working folder (a copy of the
// shipped tree, which a case may break), its save folder and its run-time folder.
class GameFolder {
 public:
  GameFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "game";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = fs::temp_directory_path() / ("qor_game_" + name + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "Resources", root_ / "Resources", fs::copy_options::recursive);
  }
  ~GameFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string Path(const std::string& rel = "") const { return (root_ / rel).string(); }
  void Replace(const std::string& rel, const std::string& from, const std::string& to) {
    // Every occurrence (the editions repeat their keys).
    std::string text = ReadAll(Path("Resources/" + rel));
    ASSERT_NE(text.find(from), std::string::npos) << rel << ": " << from;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    WriteAll(Path("Resources/" + rel), text);
  }
  std::vector<std::string> Environment(const std::string& display) const {
    return ChildProcess::Environment({{"DISPLAY", display},
                                      {"XAUTHORITY", ""},
                                      {"XDG_DATA_HOME", Path("home")},
                                      {"XDG_RUNTIME_DIR", Path("run")},
                                      {"LSAN_OPTIONS", "suppressions=" QOR_TEST_SOURCE_DIR
                                                       "/tests/lsan.supp:print_suppressions=0"}});
  }

 private:
  fs::path root_;
};

// The game with its standard error kept in a file.
struct Game {
  ChildProcess process;
  std::string errorsPath;

  bool Start(const GameFolder& folder, const std::string& display, const std::vector<std::string>& extra = {},
             const std::string& tag = "game") {
    errorsPath = folder.Path(tag + ".stderr");
    std::vector<std::string> arguments = {QOR_GAME_BINARY};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    process.SetErrorFile(errorsPath);
    return process.Start(arguments, folder.Environment(display), folder.Path());
  }
  std::string Errors() const { return ReadAll(errorsPath); }
};

// How long a step waits for what it needs: long enough for a sanitized build
// on a machine with every core busy.
constexpr auto kDeadline = std::chrono::seconds(90);

// The game's window once it is mapped; 0 when it never is (or the game ended).
unsigned long WindowOf(ChildProcess& game, const std::string& display) {
  return WaitForWindow(display, game.Pid(), kDeadline, [&] { return game.Wait(std::chrono::milliseconds(0)).has_value(); });
}

// The title, once loading has finished (the window gets its title text) and
// its show effect has ended (the screen stands still).
bool WaitForTitle(const std::string& display, unsigned long window) {
  return WaitUntil([&] { return !WindowTitle(display, window).empty(); }, kDeadline) &&
         SettleFrame(display, window, kDeadline);
}

// A click at a point of the window's client area (design pixels: the window is
// 1024 by 768 on a larger desktop), once the screen stands still with the
// pointer there; then the screen's answer is waited for, standing still again.
int Click(const std::string& display, unsigned long window, int x, int y, const std::vector<std::string>& environment) {
  const std::string id = std::to_string(window);
  if (!SettleFrame(display, window, kDeadline)) return -2;
  if (ChildProcess::Run({"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y)}, environment))
    return -1;
  if (!SettleFrame(display, window, kDeadline)) return -2;
  const FramePixels before = GrabFrame(display, window);
  const int status = ChildProcess::Run({"xdotool", "mousedown", "1", "sleep", "0.15", "mouseup", "1"}, environment);
  // (A click that ends the game takes its window away: no picture then.)
  WaitUntil([&] { return TryGrabFrame(display, window).rgb != before.rgb; }, std::chrono::seconds(3));
  return status;
}

std::optional<int> ExitStatus(ChildProcess& process, std::chrono::seconds limit) {
  const std::optional<int> status = process.Wait(limit);
  if (!status || !WIFEXITED(*status)) return std::nullopt;
  return WEXITSTATUS(*status);
}

// Waits for the title, presses its exit button (id 3) and "yes" (id 3) of the
// question it asks; the game's exit status, none when it did not end.
std::optional<int> EndThroughTheTitle(const std::string& display, Game& game, const GameFolder& folder) {
  const auto environment = folder.Environment(display);
  const unsigned long window = WindowOf(game.process, display);
  EXPECT_NE(window, 0u) << "the game's window was never mapped";
  if (!window) return std::nullopt;
  EXPECT_TRUE(WaitForTitle(display, window)) << "the title never came, or never stood still";
  EXPECT_EQ(Click(display, window, 140, 708, environment), 0);
  EXPECT_EQ(Click(display, window, 392, 444, environment), 0);
  return ExitStatus(game.process, std::chrono::seconds(30));
}

TEST(GameStart, TitleExitButtonAndItsQuestionEndTheGameWithStatusZero) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  Game game;
  ASSERT_TRUE(game.Start(folder, server.Display()));
  const std::optional<int> status = EndThroughTheTitle(server.Display(), game, folder);
  ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << game.Errors();
  EXPECT_EQ(*status, 0) << game.Errors();
  // A first run wrote both save files.
  EXPECT_TRUE(fs::exists(folder.Path("home/Tarnisk/SolitairePairs/players.xml")));
  EXPECT_TRUE(fs::exists(folder.Path("home/Tarnisk/SolitairePairs/game.plist")));
}

TEST(GameStart, ClosedWhileLoadingItEndsNormallyAndKeepsThePlayers) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  // A player from an earlier run.
  const std::string saves = folder.Path("home/Tarnisk/SolitairePairs");
  fs::create_directories(saves);
  const std::string shipped = ReadAll(folder.Path("Resources/data/share/main/other/player.xml"));
  std::string player = shipped.substr(shipped.find("<player "));
  player.replace(player.find("name=\"player\""), 13, "name=\"Mia\"");
  WriteAll(saves + "/players.xml", "<?xml version=\"1.0\"?>\n<Players current=\"Mia\">\n" + player + "</Players>\n");
  Game game;
  ASSERT_TRUE(game.Start(folder, server.Display()));
  ASSERT_NE(WindowOf(game.process, server.Display()), 0u) << "the game's window was never mapped";
  game.process.Signal(SIGTERM);  // as soon as the window shows, loading or not
  const std::optional<int> status = ExitStatus(game.process, std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << game.Errors();
  // Whether loading had read the players or not, none of them is lost.
  EXPECT_NE(ReadAll(saves + "/players.xml").find("name=\"Mia\""), std::string::npos);
}

TEST(GameStart, ASecondCopyIsRefused) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  Game first;
  ASSERT_TRUE(first.Start(folder, server.Display(), {}, "first"));
  ASSERT_NE(WindowOf(first.process, server.Display()), 0u) << "the first copy's window was never mapped";
  Game second;
  ASSERT_TRUE(second.Start(folder, server.Display(), {}, "second"));
  const std::optional<int> status = ExitStatus(second.process, kDeadline);
  ASSERT_TRUE(status.has_value()) << "the second copy still runs";
  EXPECT_NE(*status, 0);
  EXPECT_NE(second.Errors().find("Failed to start game (app already running)."), std::string::npos)
      << second.Errors();
  // The first copy goes on, and still ends normally.
  EXPECT_TRUE(first.process.Running());
  first.process.Signal(SIGTERM);
  const std::optional<int> firstStatus = ExitStatus(first.process, std::chrono::seconds(30));
  ASSERT_TRUE(firstStatus.has_value());
  EXPECT_EQ(*firstStatus, 0) << first.Errors();
}

TEST(GameStart, TwoCopiesStartedTogetherNeverBothRun) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  Game a;
  Game b;
  ASSERT_TRUE(a.Start(folder, server.Display(), {}, "a"));
  ASSERT_TRUE(b.Start(folder, server.Display(), {}, "b"));
  // One of them is refused at once; the other keeps running.
  ChildProcess* gone = nullptr;
  ChildProcess* running = nullptr;
  for (int i = 0; i < 300 && !gone; ++i) {
    if (a.process.Wait(std::chrono::milliseconds(50))) {
      gone = &a.process;
      running = &b.process;
    } else if (b.process.Wait(std::chrono::milliseconds(50))) {
      gone = &b.process;
      running = &a.process;
    }
  }
  ASSERT_NE(gone, nullptr) << "both copies run";
  const std::optional<int> refused = ExitStatus(*gone, std::chrono::seconds(1));
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(*refused, 0);
  EXPECT_TRUE(running->Running());
  running->Signal(SIGTERM);
  const std::optional<int> status = ExitStatus(*running, std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

// A number attribute of the first element that matches `element` (a regular
// expression for the element's start up to the attribute).
double Attribute(const std::string& text, const std::string& element, const std::string& name, int index = 0) {
  std::smatch match;
  const std::regex pattern(element + "[^>]*\\b" + name + "=\"([^\"]*)\"");
  if (!std::regex_search(text, match, pattern)) return -1.0;
  std::istringstream values(match[1].str());
  double value = -1.0;
  for (int i = 0; i <= index; ++i) values >> value;
  return value;
}

TEST(GameStart, ALevelFromTheCommandLineAnswersClicks) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  Game game;
  ASSERT_TRUE(game.Start(folder, server.Display(), {"-level", "Pack01/level01.xml"}));
  const auto environment = folder.Environment(server.Display());
  const unsigned long window = WindowOf(game.process, server.Display());
  ASSERT_NE(window, 0u) << "the game's window was never mapped";
  // Loading, then the cards' flight in: the level stands still.
  ASSERT_TRUE(WaitForTitle(server.Display(), window)) << "the level never came, or never stood still";

  // Where things lie (design pixels, which the 1024 by 768 window shows 1:1):
  // the board's cards in the level file; the stock and the slots in a row
  // centred on the deck row's "pos", the stock "offset_slots" plus a slot's
  // step left of the first slot, the slots one step apart (two slots for a
  // new player).
  const std::string level = ReadAll(folder.Path("Resources/Pack01/level01.xml"));
  const int topX = static_cast<int>(Attribute(level, "<card id=\"5\"", "x"));
  const int topY = static_cast<int>(Attribute(level, "<card id=\"5\"", "y"));
  const std::string settings = ReadAll(folder.Path("Resources/data/share/main/other/gameplay_settings.xml"));
  const double rowX = Attribute(settings, "<property", "pos", 0);
  const double rowY = Attribute(settings, "<property", "pos", 1);
  const double gap = Attribute(settings, "<property", "offset_slots", 0);
  const double step = Attribute(settings, "<property", "offset_between_slots", 0);
  ASSERT_GT(topX, 0);
  ASSERT_GT(step, 0.0);
  // The row's centre lies halfway between the stock (slot0 - gap - step) and
  // the last slot (slot0 + step).
  const double slot0 = rowX + gap / 2.0;
  const int stock = static_cast<int>(slot0 - gap - step);
  const int slot1 = static_cast<int>(slot0 + step);
  const int rowYi = static_cast<int>(rowY);

  // The stock deals into the slots; the generator is never seeded, so every
  // run deals the same cards: the second slot gets the rank of the top card.
  const std::string display = server.Display();
  ASSERT_EQ(Click(display, window, stock, rowYi, environment), 0);
  ASSERT_EQ(Click(display, window, topX, topY, environment), 0);
  ASSERT_EQ(Click(display, window, slot1, rowYi, environment), 0);
  // The pair's cards fly off and its points are counted.
  ASSERT_TRUE(SettleFrame(display, window, kDeadline)) << "the pair's effects never ended";

  game.process.Signal(SIGTERM);
  const std::optional<int> status = ExitStatus(game.process, std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value()) << game.Errors();
  EXPECT_EQ(*status, 0) << game.Errors();
  // The pair's points went to the score and to the player's money, which the
  // players file keeps.
  const std::string players = ReadAll(folder.Path("home/Tarnisk/SolitairePairs/players.xml"));
  std::smatch match;
  ASSERT_TRUE(std::regex_search(players, match, std::regex("<key>player_money</key>\\s*<integer>([0-9]+)</integer>")))
      << players;
  EXPECT_GT(std::stoi(match[1].str()), 0) << players;
}

// A command-line "level" that cannot be played, whether its path leaves the
// data tree or its file is no level: the player is told, the title is shown
// and answers, and the game ends normally through it.
class GameStartRefusedLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(GameStartRefusedLevel, SaysSoShowsTheTitleAndEndsWithStatusZero) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  Game game;
  ASSERT_TRUE(game.Start(folder, server.Display(), {"-level", GetParam()}));
  const std::optional<int> status = EndThroughTheTitle(server.Display(), game, folder);
  ASSERT_TRUE(status.has_value()) << "the title did not answer; stderr:\n" << game.Errors();
  EXPECT_EQ(*status, 0) << game.Errors();
  EXPECT_NE(game.Errors().find("could not be started; the title is shown"), std::string::npos) << game.Errors();
}

INSTANTIATE_TEST_SUITE_P(PathAndFile, GameStartRefusedLevel,
                         ::testing::Values("../Resources/Pack01/level01.xml", "Pack01/Description.xml"));

// A way the game's data can fail to load, and what the player is told.
// Without a display to show it on, the game says so and ends: it never runs
// unseen, holding the single-copy lock, where the player cannot reach it.
TEST(GameStart, WithoutADisplayItSaysSoAndEnds) {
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
    GameFolder folder;
    Game game;
    ASSERT_TRUE(game.Start(folder, display));
    const std::optional<int> status = ExitStatus(game.process, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "DISPLAY \"" << display << "\": the game did not end; stderr:\n"
                                    << game.Errors();
    EXPECT_NE(*status, 0) << display;
    EXPECT_NE(game.Errors().find("No display could be opened"), std::string::npos) << game.Errors();
  }
}

struct BrokenData {
  const char* name;
  const char* file;  // below Resources/
  const char* from;
  const char* to;
  const char* told;  // a part of the message on stderr
};

void PrintTo(const BrokenData& broken, std::ostream* out) { *out << broken.name; }

class GameStartBrokenData : public ::testing::TestWithParam<BrokenData> {};

TEST_P(GameStartBrokenData, ShowsWhyAndEndsWithANonZeroStatus) {
  const BrokenData& broken = GetParam();
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  GameFolder folder;
  folder.Replace(broken.file, broken.from, broken.to);
  Game game;
  ASSERT_TRUE(game.Start(folder, server.Display()));
  // Never a screen that loads for ever.
  const std::optional<int> status = ExitStatus(game.process, std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << game.Errors();
  EXPECT_NE(*status, 0);
  EXPECT_NE(game.Errors().find(broken.told), std::string::npos) << game.Errors();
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
