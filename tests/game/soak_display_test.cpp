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
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCX11Screen.h"
#include "tests/GameProcess.h"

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

struct Point {
  int x;
  int y;
};

// Where a player clicks, read from the tree the soak plays: every button and
// check box of the window files, the items of the packs, levels and shop
// pages, the options' sliders, the players' rows, and the board (its cards,
// where the level files put them, and the stock and slots below them), with
// the rectangles about the cards and about the row of stock and slots.
struct Targets {
  std::vector<Point> controls;
  std::vector<Point> cards;
  std::vector<Point> row;
  Point cardsFrom{1023, 767};
  Point cardsTo{0, 0};
  Point rowFrom{1023, 767};
  Point rowTo{0, 0};
};

Targets ReadTargets(const GameControls& controls) {
  Targets targets;
  auto add = [](std::vector<Point>& to, const ControlPlace& place) {
    if (place.Valid()) to.push_back({place.x, place.y});
  };
  for (const ControlPlace& button : controls.EveryButton()) add(targets.controls, button);
  for (int i = 0; i < 4; ++i) add(targets.controls, controls.Pack(i));
  for (int i = 0; i < 10; ++i) add(targets.controls, controls.Level("Pack01", i));
  for (int i = 0; i < 2; ++i) add(targets.controls, controls.PageWidget("shop", "gPages", i, 1));
  for (int slider : {9, 10}) {
    for (bool plus : {false, true}) add(targets.controls, controls.SliderButton("options", slider, plus));
  }
  for (int row = 0; row < 3; ++row) add(targets.controls, controls.ListRow("player_list", 4, row));
  for (const ControlPlace& card : controls.EveryCardPlace()) add(targets.cards, card);
  // A player has two slots at first and may buy more.
  for (int slots = 2; slots <= 4; ++slots) {
    add(targets.row, controls.Stock(slots));
    for (int i = 0; i < slots; ++i) add(targets.row, controls.Slot(i, slots));
  }
  auto stretch = [](const std::vector<Point>& points, Point& from, Point& to, int marginX, int marginY) {
    for (const Point& p : points) {
      from = {std::max(0, std::min(from.x, p.x - marginX)), std::max(0, std::min(from.y, p.y - marginY))};
      to = {std::min(1023, std::max(to.x, p.x + marginX)), std::min(767, std::max(to.y, p.y + marginY))};
    }
  };
  stretch(targets.cards, targets.cardsFrom, targets.cardsTo, 42, 58);  // half a card about each place
  stretch(targets.row, targets.rowFrom, targets.rowTo, 42, 30);
  return targets;
}

const char* const kKeys[] = {"Escape", "Return", "BackSpace", "Left",  "Right", "Up", "Down",  "space", "Tab",
                             "a",      "m",      "z",         "q",     "x",     "0",  "1",     "5",     "9",
                             "F1",     "p",      "Delete",    "Home",  "End",   "s",  "n",     "y",     "KP_Enter"};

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
    ASSERT_TRUE(game_.Open("qor_soak_" + std::string(GetParam()) + "_",
                           {{"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}}));
    // The edition the case plays.
    game_.SetEdition(GetParam());
  }
  void TearDown() override { game_.Close(/*keepFolder=*/HasFailure()); }

  // Ends a run's checks: how it ended, and what its standard error holds
  // (kept beside the saves as runN.stderr).
  void Judge(std::optional<int> status, const std::string& how) {
    ++result_.runs;
    const std::string errors = game_.Errors();
    std::error_code ignored;
    std::filesystem::rename(game_.ErrorsPath(), game_.Root() / ("run" + std::to_string(result_.runs) + ".stderr"),
                            ignored);
    const std::vector<std::string> faults = FaultLines(errors);
    bool crashed = false;
    std::string what;
    if (!status) {
      crashed = true;
      what = "did not end after " + how + " (hang)";
      game_.Game().Kill();
    } else if (WIFSIGNALED(*status)) {
      crashed = true;
      what = "died of signal " + std::to_string(WTERMSIG(*status));
    } else if (WEXITSTATUS(*status) != 0) {
      crashed = true;
      what = "ended with status " + std::to_string(WEXITSTATUS(*status));
    }
    if (crashed && faults.empty() && !game_.ServerAnswers()) {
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
                    << errors << "\nsaves and logs kept in " << game_.Root();
    }
  }

  // The game's frame as it stands, to look at.
  void Shot(uint64_t number) {
    const char* folder = std::getenv("QOR_SOAK_SHOTS");
    if (!folder || !*folder) return;
    const FramePixels frame = TryGrabFrame(game_.Display(), game_.Window());
    std::string error;
    if (!frame.Valid() ||
        !WriteRgbPng(std::string(folder) + "/soak_" + GetParam() + "_" + std::to_string(number) + ".png",
                     FramePixels::kWidth, FramePixels::kHeight, frame.rgb, error)) {
      std::cout << "soak: no screenshot " << number << ": " << (frame.Valid() ? error : frame.error) << std::endl;
    }
  }
  long PeakResidentKb() { return std::max(0L, static_cast<long>(game_.Game().PeakMemoryMB() * 1024.0)); }

  GameSession game_;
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
  auto any = [&](const std::vector<Point>& points) { return points[between(0, static_cast<int>(points.size()) - 1)]; };

  const Targets targets = ReadTargets(game_.Controls());
  ASSERT_FALSE(targets.controls.empty() || targets.cards.empty() || targets.row.empty());
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  int runNumber = 0;
  while (Clock::now() < end) {
    if (!game_.ServerAnswers()) {
      // On a shared machine something else may take the soak's X server
      // away (the game, when it goes, hears a lost display and ends). The
      // soak goes on with a new one and says so.
      ++result_.serversLost;
      std::cout << "soak: the X server " << game_.Display() << " no longer answers; a new one for run "
                << runNumber + 1 << std::endl;
      if (!game_.RestartServer()) break;
    }
    ++runNumber;
    ASSERT_TRUE(game_.Launch());
    if (!game_.WaitForWindow()) {
      // (A game that died never shows one.)
      Judge(game_.Game().Wait(60s), "its window never showed");
      continue;
    }
    const std::string window = game_.WindowId();
    // Now and then the player closes the game while it still loads.
    if (chance(0.06)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 4000)));
      const bool signal = chance(0.5);
      if (signal) {
        game_.Game().Signal(SIGTERM);
      } else {
        RequestWindowClose(game_.Display(), game_.Window());
      }
      Judge(game_.Game().Wait(120s), signal ? "SIGTERM while loading" : "a close request while loading");
      continue;
    }
    // Mostly the player waits for the title; now and then input comes while
    // the game still loads.
    if (!chance(0.25)) game_.WaitForLoaded(120s);
    const std::string at = "--window";
    std::string how = "ended by itself";
    bool ended = false;
    while (!ended && Clock::now() < end) {
      if (game_.Ended()) {
        ended = true;  // its exit button and question, most likely
        break;
      }
      ++result_.actions;
      result_.peakResidentKb = std::max(result_.peakResidentKb, PeakResidentKb());
      if (result_.actions % 20 == 0) Shot(result_.actions);
      const double pick = std::uniform_real_distribution<double>(0.0, 1.0)(random);
      std::vector<std::string> command;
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
        RequestWindowClose(game_.Display(), game_.Window());
        ended = true;
        break;
      } else if (pick < 0.40) {
        click(jitter(any(targets.controls)));
      } else if (pick < 0.65) {
        click(chance(0.7) ? jitter(any(targets.cards)) : inside(targets.cardsFrom, targets.cardsTo));
      } else if (pick < 0.80) {
        click(chance(0.7) ? jitter(any(targets.row)) : inside(targets.rowFrom, targets.rowTo));
      } else if (pick < 0.86) {
        click(inside({0, 0}, {1023, 767}));
      } else if (pick < 0.92) {
        // A drag: pressed at one place, moved in steps, let go at another.
        const Point from = chance(0.5) ? inside(targets.cardsFrom, targets.cardsTo) : inside({0, 0}, {1023, 767});
        const Point to = chance(0.5) ? inside(targets.rowFrom, targets.rowTo) : inside({0, 0}, {1023, 767});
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
      game_.Xdotool(command, 30s);
      // Mostly quick, now and then a pause that lets the screens' effects end.
      std::this_thread::sleep_for(std::chrono::milliseconds(chance(0.7) ? between(10, 150) : between(300, 1200)));
    }
    result_.peakResidentKb = std::max(result_.peakResidentKb, PeakResidentKb());
    if (!ended) {
      // Time is up: the game is closed as the session's end closes it.
      if (chance(0.5)) {
        how = "SIGTERM at the end";
        game_.Game().Signal(SIGTERM);
      } else {
        how = "a close request at the end";
        RequestWindowClose(game_.Display(), game_.Window());
      }
    }
    Judge(game_.Game().Wait(120s), how);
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
