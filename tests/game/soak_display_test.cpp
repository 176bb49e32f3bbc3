// A long random session of play on the game's real binary: random X input
// (clicks, drags and keys, most of them where the screens have their buttons
// and the board its cards, now and then a request to close the window) for a
// bounded time, on an X server of its own, from a seed that is printed so a
// failing run can be replayed. Every run of the game must end with status 0
// and leave no sanitizer report on its standard error; a game that ends (its
// exit button, a close request) is started again on the same save folder.
//
// QOR_SOAK_SECONDS  seconds of play per edition (default 55)
// QOR_SOAK_SEED     the seed (default: a fresh one, printed)
// QOR_SOAK_SHOTS    a folder for a screenshot every 20 actions, to look at
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCX11Screen.h"
#include "tests/ChildProcess.h"
#include "tests/GameFolder.h"
#include "tests/GameScreen.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

#ifdef QOR_GAME_BINARY

long EnvironmentNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return std::strtol(value, nullptr, 10);
}

// The lines of a run's standard error that tell of a fault the run must not
// have: the sanitizers' reports, and error boxes (which the game shows only
// when something went wrong).
std::vector<std::string> FaultLines(const std::string& errors) {
  static const char* const kMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                       "SUMMARY: ", "[Error]", "WARNING: AddressSanitizer"};
  std::vector<std::string> found;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    for (const char* mark : kMarks) {
      if (line.find(mark) != std::string::npos) {
        found.push_back(line);
        break;
      }
    }
  }
  return found;
}

// Where the screens' controls stand in the 1024 by 768 frame: the title's
// buttons, the mode, pack and level choices, the questions, the board's HUD
// tools, the pause menu, the finish panel, the shop, the options and the
// players. A click lands a few pixels off, as a player's does.
struct Point {
  int x;
  int y;
};
constexpr Point kControls[] = {
    {512, 403}, {512, 473}, {512, 543}, {512, 614}, {512, 684}, {140, 708}, {60, 708},  // title
    {872, 702}, {970, 34},                                                               //
    {512, 293}, {512, 432}, {512, 572},                                                  // modes
    {392, 290}, {632, 290}, {392, 480}, {632, 480},                                      // packs
    {126, 324}, {234, 324}, {342, 324}, {450, 324}, {558, 324},                          // levels
    {126, 436}, {234, 436}, {342, 436}, {450, 436}, {558, 436},                          //
    {112, 714}, {912, 714}, {392, 424}, {632, 424}, {392, 444}, {632, 444}, {392, 494},  // back, next, questions
    {964, 36},  {48, 180},  {48, 260},  {48, 340},  {842, 190},                          // pause, jokers, tutorial
    {512, 274}, {512, 344}, {512, 414}, {512, 484}, {512, 554},                          // pause menu
    {747, 564}, {277, 564}, {512, 564},                                                  // finish panel
    {342, 354}, {682, 354}, {190, 706}, {510, 706}, {830, 706}, {92, 320}, {932, 320},   // shop
    {572, 712}, {742, 712}, {910, 712}, {512, 440},                                      //
    {812, 234}, {550, 234}, {812, 286}, {550, 286}, {257, 598}, {767, 598},              // options
    {426, 598}, {596, 598}, {572, 336}, {572, 388}, {572, 440}, {692, 440},              //
    {572, 512}, {652, 512}, {732, 512}, {812, 512},                                      //
    {732, 294}, {732, 364}, {732, 434}, {732, 584}, {400, 274}, {400, 324}, {400, 374},  // players
    {632, 494}, {512, 344},                                                              // name entry
    {512, 492}, {890, 668}, {512, 588},                                                  // notes, tips, credits
};
// The board: its cards (where the level files put them, or anywhere about
// them), then the stock and the slots below them.
constexpr Point kRow[] = {{215, 640}, {340, 640}, {447, 640}, {554, 640}, {661, 640}};
constexpr Point kCardsFrom = {180, 110};
constexpr Point kCardsTo = {844, 560};
constexpr Point kRowFrom = {180, 610};
constexpr Point kRowTo = {720, 670};

const char* const kKeys[] = {"Escape", "Return", "BackSpace", "Left",  "Right", "Up", "Down",  "space", "Tab",
                             "a",      "m",      "z",         "q",     "x",     "0",  "1",     "5",     "9",
                             "F1",     "p",      "Delete",    "Home",  "End",   "s",  "n",     "y",     "KP_Enter"};

// One run of the game on the soak's folder, its standard error in a file.
class GameRun {
 public:
  GameRun(const fs::path& root, std::vector<std::string> environment, int number)
      : root_(root), environment_(std::move(environment)), errors_(root / ("run" + std::to_string(number) + ".stderr")) {}

  bool Start(const std::string& display) {
    display_ = display;
    process_.SetErrorFile(errors_.string());
    return process_.Start({QOR_GAME_BINARY}, environment_, root_.string());
  }
  // The window's id once it is shown; empty when it never is (a game that
  // died never shows one).
  std::string WindowId() {
    if (!window_.empty()) return window_;
    const unsigned long window = WaitForWindow(display_, process_.Pid(), 90s, [&] { return !Alive(); });
    if (window) window_ = std::to_string(window);
    return window_;
  }
  std::string WindowName() { return window_.empty() ? std::string() : WindowTitle(display_, std::stoul(window_)); }
  bool Alive() { return !process_.Wait(0ms).has_value(); }
  // The most memory the game has held resident so far, in kB (0 once it ended).
  long PeakResidentKb() const {
    const std::string status = ReadAll("/proc/" + std::to_string(process_.Pid()) + "/status");
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
  }
  std::optional<int> Wait(std::chrono::milliseconds limit) { return process_.Wait(limit); }
  void Signal(int signal) { process_.Signal(signal); }
  void Kill() { process_.Kill(); }
  std::string Errors() const { return ReadAll(errors_); }

 private:
  fs::path root_;
  std::vector<std::string> environment_;
  fs::path errors_;
  ChildProcess process_;
  std::string display_;
  std::string window_;
};

// Asks the window to close as a window manager does when its close box is
// clicked: the WM_DELETE_WINDOW message of the window's protocols.
bool RequestClose(const std::string& display, const std::string& window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(window));
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(connection, event.xclient.window, False, NoEventMask, &event);
  XSync(connection, False);
  XCloseDisplay(connection);
  return sent != 0;
}

// Every place a level of the tree puts a card, in a fixed order so that a seed
// replays the same clicks.
std::vector<Point> CardPlaces(const fs::path& resources) {
  std::set<std::pair<int, int>> places;
  std::set<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (entry.path().filename().string().rfind("level", 0) == 0 && entry.path().extension() == ".xml") {
      files.insert(entry.path());
    }
  }
  const std::regex card("<card [^>]*\\bx=\"([0-9.]+)\"[^>]*\\by=\"([0-9.]+)\"");
  for (const fs::path& file : files) {
    const std::string text = ReadAll(file);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), card); it != std::sregex_iterator(); ++it) {
      places.insert({static_cast<int>(std::stod((*it)[1].str())), static_cast<int>(std::stod((*it)[2].str()))});
    }
  }
  std::vector<Point> result;
  for (const auto& [x, y] : places) result.push_back({x, y});
  return result;
}

// Whether the soak's own X server still takes connections: without it the
// game cannot show a window, and what follows says nothing of the game.
bool ServerAnswers(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  XCloseDisplay(connection);
  return true;
}

struct SoakResult {
  uint64_t actions = 0;
  int runs = 0;
  int crashes = 0;
  int sanitizerReports = 0;
  int errorBoxes = 0;
  int serversLost = 0;
  long peakResidentKb = 0;
};

class Soak : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    root_ = MakeGameFolder("qor_soak_" + std::string(GetParam()) + "_");
    // The edition the case plays.
    ASSERT_TRUE(SetGameEdition(root_, GetParam()));
    ASSERT_TRUE(StartServer());
  }
  // A new X server for the runs that follow, and the game's environment on it.
  bool StartServer() {
    server_ = std::make_unique<PrivateXServer>();
    if (!server_->Start()) {
      ADD_FAILURE() << "Xvfb did not start";
      return false;
    }
    environment_ = GameEnvironment(root_, server_->Display(), {{"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}});
    return true;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(root_, ignored);
  }

  // Ends a run's checks: how it ended, and what its standard error holds.
  void Judge(GameRun& run, std::optional<int> status, const std::string& how) {
    ++result_.runs;
    const std::string errors = run.Errors();
    const std::vector<std::string> faults = FaultLines(errors);
    bool crashed = false;
    std::string what;
    if (!status) {
      crashed = true;
      what = "did not end after " + how + " (hang)";
      run.Kill();
    } else if (WIFSIGNALED(*status)) {
      crashed = true;
      what = "died of signal " + std::to_string(WTERMSIG(*status));
    } else if (WEXITSTATUS(*status) != 0) {
      crashed = true;
      what = "ended with status " + std::to_string(WEXITSTATUS(*status));
    }
    if (crashed && faults.empty() && !ServerAnswers(server_->Display())) {
      // The X server went first: what the run did without it is no fault of
      // the game's; the next run gets a new server.
      std::cout << "soak: run " << result_.runs << " " << what << " after its X server went away" << std::endl;
      return;
    }
    if (crashed) ++result_.crashes;
    const auto boxes = static_cast<size_t>(std::count_if(
        faults.begin(), faults.end(), [](const std::string& line) { return line.rfind("[Error]", 0) == 0; }));
    if (boxes > 0) ++result_.errorBoxes;
    if (faults.size() > boxes) ++result_.sanitizerReports;
    if (crashed || !faults.empty()) {
      std::string list;
      for (const std::string& line : faults) list += "  " + line + "\n";
      ADD_FAILURE() << "edition " << GetParam() << ", seed " << seed_ << ", run " << result_.runs << " (" << how
                    << "): " << (crashed ? what : "ended with status 0") << "\n"
                    << list << "standard error:\n"
                    << errors << "\nsaves and logs kept in " << root_;
    }
  }

  // The game's frame as it stands, to look at (the window lies where the X
  // server put it on its larger screen).
  void Shot(const std::string& window, uint64_t number) {
    const char* folder = std::getenv("QOR_SOAK_SHOTS");
    if (!folder || !*folder) return;
    const FramePixels frame = TryGrabFrame(server_->Display(), std::stoul(window));
    std::string error;
    if (!frame.Valid() ||
        !WriteRgbPng(std::string(folder) + "/soak_" + GetParam() + "_" + std::to_string(number) + ".png",
                     FramePixels::kWidth, FramePixels::kHeight, frame.rgb, error)) {
      std::cout << "soak: no screenshot " << number << ": " << (frame.Valid() ? error : frame.error) << std::endl;
    }
  }

  fs::path root_;
  std::unique_ptr<PrivateXServer> server_;
  std::vector<std::string> environment_;
  uint64_t seed_ = 0;
  SoakResult result_;
};

TEST_P(Soak, RandomPlayEndsEveryRunCleanly) {
  const long seconds = EnvironmentNumber("QOR_SOAK_SECONDS", 55);
  seed_ = static_cast<uint64_t>(EnvironmentNumber("QOR_SOAK_SEED", 0));
  if (seed_ == 0) seed_ = (static_cast<uint64_t>(std::random_device{}()) << 20) ^ std::random_device{}();
  std::cout << "soak: edition " << GetParam() << ", seed " << seed_ << ", " << seconds << " s (replay with QOR_SOAK_SEED="
            << seed_ << ")" << std::endl;
  std::mt19937_64 random(seed_);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
  auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto jitter = [&](Point p) { return Point{p.x + between(-8, 8), p.y + between(-6, 6)}; };
  auto inside = [&](Point from, Point to) { return Point{between(from.x, to.x), between(from.y, to.y)}; };

  const std::vector<Point> cards = CardPlaces(root_ / "Resources");
  ASSERT_FALSE(cards.empty());
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  int runNumber = 0;
  while (Clock::now() < end) {
    if (!ServerAnswers(server_->Display())) {
      // On a shared machine something else may take the soak's X server
      // away (the game, when it goes, hears a lost display and ends). The
      // soak goes on with a new one and says so.
      ++result_.serversLost;
      std::cout << "soak: the X server " << server_->Display() << " no longer answers; a new one for run "
                << runNumber + 1 << std::endl;
      if (!StartServer()) break;
    }
    GameRun run(root_, environment_, ++runNumber);
    ASSERT_TRUE(run.Start(server_->Display()));
    const std::string window = run.WindowId();
    if (window.empty()) {
      Judge(run, run.Wait(60s), "its window never showed");
      continue;
    }
    // Now and then the player closes the game while it still loads.
    if (chance(0.06)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 4000)));
      const bool signal = chance(0.5);
      if (signal) {
        run.Signal(SIGTERM);
      } else {
        RequestClose(server_->Display(), window);
      }
      Judge(run, run.Wait(120s), signal ? "SIGTERM while loading" : "a close request while loading");
      continue;
    }
    // Mostly the player waits for the title; now and then input comes while
    // the game still loads.
    if (!chance(0.25)) {
      for (auto limit = Clock::now() + 120s; Clock::now() < limit && run.Alive() && run.WindowName().empty();) {
        std::this_thread::sleep_for(200ms);
      }
    }
    const std::string at = "--window";
    std::string how = "ended by itself";
    bool ended = false;
    while (!ended && Clock::now() < end) {
      if (!run.Alive()) {
        ended = true;  // its exit button and question, most likely
        break;
      }
      ++result_.actions;
      result_.peakResidentKb = std::max(result_.peakResidentKb, run.PeakResidentKb());
      if (result_.actions % 20 == 0) Shot(window, result_.actions);
      const double pick = std::uniform_real_distribution<double>(0.0, 1.0)(random);
      std::vector<std::string> command = {"xdotool"};
      auto click = [&](Point p) {
        const std::string hold = "0." + std::to_string(between(103, 125)).substr(1);
        command.insert(command.end(), {"mousemove", at, window, std::to_string(p.x), std::to_string(p.y), "sleep",
                                       "0.05", "mousedown", "1", "sleep", hold, "mouseup", "1"});
        // Now and then an impatient player clicks again at once, while the
        // first click's window still closes or its effect still runs.
        if (chance(0.08)) {
          for (int i = between(1, 3); i > 0; --i) {
            command.insert(command.end(), {"sleep", "0.02", "mousedown", "1", "sleep", "0.02", "mouseup", "1"});
          }
        }
      };
      if (pick < 0.004) {
        how = "a close request";
        RequestClose(server_->Display(), window);
        ended = true;
        break;
      } else if (pick < 0.40) {
        click(jitter(kControls[between(0, std::size(kControls) - 1)]));
      } else if (pick < 0.65) {
        click(chance(0.7) ? jitter(cards[between(0, cards.size() - 1)]) : inside(kCardsFrom, kCardsTo));
      } else if (pick < 0.80) {
        click(chance(0.7) ? jitter(kRow[between(0, std::size(kRow) - 1)]) : inside(kRowFrom, kRowTo));
      } else if (pick < 0.86) {
        click(inside({0, 0}, {1023, 767}));
      } else if (pick < 0.92) {
        // A drag: pressed at one place, moved in steps, let go at another.
        const Point from = chance(0.5) ? inside(kCardsFrom, kCardsTo) : inside({0, 0}, {1023, 767});
        const Point to = chance(0.5) ? inside(kRowFrom, kRowTo) : inside({0, 0}, {1023, 767});
        command.insert(command.end(), {"mousemove", at, window, std::to_string(from.x), std::to_string(from.y),
                                       "mousedown", "1"});
        const int steps = between(2, 8);
        for (int i = 1; i <= steps; ++i) {
          command.insert(command.end(), {"sleep", "0.03", "mousemove", at, window,
                                         std::to_string(from.x + (to.x - from.x) * i / steps),
                                         std::to_string(from.y + (to.y - from.y) * i / steps)});
        }
        command.insert(command.end(), {"mouseup", "1"});
      } else {
        const int count = chance(0.8) ? 1 : between(2, 6);
        command.insert(command.end(), {"key", at, window, "--delay", "40"});
        for (int i = 0; i < count; ++i) command.push_back(kKeys[between(0, std::size(kKeys) - 1)]);
      }
      ChildProcess::Run(command, environment_, 30s);
      // Mostly quick, now and then a pause that lets the screens' effects end.
      std::this_thread::sleep_for(std::chrono::milliseconds(chance(0.7) ? between(10, 150) : between(300, 1200)));
    }
    result_.peakResidentKb = std::max(result_.peakResidentKb, run.PeakResidentKb());
    if (!ended) {
      // Time is up: the game is closed as the session's end closes it.
      if (chance(0.5)) {
        how = "SIGTERM at the end";
        run.Signal(SIGTERM);
      } else {
        how = "a close request at the end";
        RequestClose(server_->Display(), window);
      }
    }
    Judge(run, run.Wait(120s), how);
  }
  std::cout << "soak result: edition " << GetParam() << ", seed " << seed_ << ", " << seconds << " s, actions "
            << result_.actions << ", runs " << result_.runs << ", crashes " << result_.crashes
            << ", sanitizer reports " << result_.sanitizerReports << ", error boxes " << result_.errorBoxes
            << ", X servers lost " << result_.serversLost << ", peak resident " << result_.peakResidentKb
            << " kB" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Editions, Soak, ::testing::Values("pair", "chain", "bowling"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

#endif  // QOR_GAME_BINARY

}  // namespace
}  // namespace QOR::test
