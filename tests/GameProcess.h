#pragma once

// The game's real binary on a copy of the shipped tree, with a save folder and
// a run-time folder of its own, on an X server of its own, driven by X input
// events (xdotool) as a player drives it. A GoogleTest fixture for the tests
// that run the binary; they read back what the game saved, its window's
// pixels (through Xlib, in process) and its exit status. Nothing waits for a
// fixed time: each step waits for what it needs to see (the window, its
// title, the screen standing still, a file), with a generous deadline and a
// failure that says what never came.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCX11Screen.h"
#include "tests/ChildProcess.h"
#include "tests/GameFolder.h"
#include "tests/GameScreen.h"

namespace QOR::test {

class GameProcess : public ::testing::Test {
 protected:
  // How long a step may wait for what it needs before the test fails: long
  // enough for a sanitized build on a machine with every core busy.
  static constexpr std::chrono::seconds kDeadline{90};

  void SetUp() override {
    root_ = MakeGameFolder("qor_game_");
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
    environment_ = GameEnvironment(root_, server_.Display());
  }
  void TearDown() override {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Makes the copied tree the given edition ("pair", "chain", "bowling").
  void SetEdition(const std::string& edition) {
    ASSERT_TRUE(SetGameEdition(root_, edition)) << "game.plist names no edition";
  }

  // Starts the game and waits for its title: the window gets its title text
  // when loading has finished, and the title's show effect has ended when the
  // screen stands still.
  void Start() {
    ASSERT_TRUE(game_.Start({QOR_GAME_BINARY}, environment_, root_.string()));
    ASSERT_TRUE(WaitFor([&] { return window_ != 0 || FindWindow() || game_.Wait(std::chrono::milliseconds(0)); },
                        kDeadline) &&
                window_ != 0)
        << "the game's window was never mapped";
    ASSERT_TRUE(WaitFor([&] { return !WindowTitle(server_.Display(), window_).empty(); }, kDeadline))
        << "the game never finished loading (its window got no title)";
    ASSERT_TRUE(Settle()) << "the title never stood still";
  }
  void Stop() {
    if (!game_.Running()) return;
    game_.Signal(SIGTERM);
    EXPECT_TRUE(game_.Wait(std::chrono::seconds(60)).has_value()) << "the game did not end after SIGTERM";
    window_ = 0;
  }
  // The game's exit status once it has ended by itself (within the limit, a
  // guard against a hang); nothing when it still runs or died of a signal.
  std::optional<int> ExitStatus(std::chrono::seconds limit) {
    const std::optional<int> status = game_.Wait(limit);
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    window_ = 0;
    return WEXITSTATUS(*status);
  }
  // A click at a point of the game's 1024 by 768 frame, as a player clicks:
  // once the screen stands still (no effect runs that would refuse the
  // press), the pointer goes there, and once what it points at is drawn, the
  // button is pressed and let go. Then, for a while, the click's effect is
  // given time to begin, so that the next step's wait sees it.
  void Click(int x, int y) {
    ASSERT_TRUE(Settle()) << "the screen never stood still before a click at " << x << "," << y;
    ASSERT_TRUE(Xdotool({"mousemove", "--window", Window(), std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(Settle()) << "the screen never stood still with the pointer at " << x << "," << y;
    const FramePixels before = Grab();
    ASSERT_TRUE(Xdotool({"mousedown", "1", "sleep", "0.1", "mouseup", "1"}));  // the press is held a moment
    // (A click that ends the game takes its window away: no picture then.)
    WaitFor([&] { return TryGrabFrame(server_.Display(), window_).rgb != before.rgb; }, std::chrono::seconds(3));
  }
  // A click that leads to another screen (or lays a level's cards): waits
  // until the frame differs from the one before the click in more than the
  // share of its pixels, then stands still.
  void ClickToScreen(int x, int y, double share = 0.3) {
    ASSERT_TRUE(Settle()) << "the screen never stood still before a click at " << x << "," << y;
    const FramePixels before = Grab();
    Click(x, y);
    ASSERT_TRUE(WaitFor([&] { return Grab().Differs(before) > share; }, kDeadline))
        << "no new screen came after the click at " << x << "," << y;
    ASSERT_TRUE(Settle()) << "the screen after the click at " << x << "," << y << " never stood still";
  }
  // A quicker click, for a card: once the screen stands still (the board
  // takes no press while a card flies), without waiting for its effect.
  void Tap(int x, int y) {
    ASSERT_TRUE(Settle()) << "the screen never stood still before a tap at " << x << "," << y;
    ASSERT_TRUE(Xdotool({"mousemove", "--window", Window(), std::to_string(x), std::to_string(y), "mousedown", "1",
                         "sleep", "0.1", "mouseup", "1"}));
  }
  // Kept for tests that name a time after the tap; the wait is the next
  // step's, for the screen standing still.
  void Tap(int x, int y, std::chrono::milliseconds) { Tap(x, y); }
  // Types the text into the window once the screen stands still; true once
  // every key was sent.
  void Type(const std::string& text) {
    ASSERT_TRUE(Settle()) << "the screen never stood still before typing";
    ASSERT_TRUE(Xdotool({"type", "--window", Window(), "--delay", "150", text}));
  }
  // The game's frame as it stands, where its window lies on the screen; a
  // frame that cannot be read fails the test, saying why.
  FramePixels Grab() { return GrabFrame(server_.Display(), window_); }
  // Waits until the game's frame stands still (see SettleFrame); false when it
  // still moved at the deadline.
  bool Settle(std::chrono::milliseconds limit = kDeadline, int left = 0, int top = 0,
              int right = FramePixels::kWidth, int bottom = FramePixels::kHeight) {
    return SettleFrame(server_.Display(), window_, limit, left, top, right, bottom);
  }
  // With QOR_SCREENSHOT_DIR set, the game's frame as it stands, to look at.
  void Shot(const std::string& name) {
    const char* folder = std::getenv("QOR_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    const FramePixels frame = Grab();
    std::string error;
    if (frame.Valid() &&
        !WriteRgbPng(std::string(folder) + "/" + name + ".png", FramePixels::kWidth, FramePixels::kHeight, frame.rgb,
                     error))
      ADD_FAILURE() << error;
  }
  // The players file under the save folder, which each edition names after
  // its company and product.
  std::string PlayersFile() const {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root_ / "home", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->path().filename() == "players.xml") return it->path().string();
    }
    return (root_ / "home/Tarnisk/SolitairePairs/players.xml").string();
  }
  std::string Players() const { return ReadAll(PlayersFile()); }
  static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }

  // The size of the game's X window as the X server has it (no window
  // manager stands between); false when it cannot be read.
  bool WindowSize(int& width, int& height) {
    return QOR::WindowSize(server_.Display(), window_, width, height) && width > 0 && height > 0;
  }

  // The X server the game draws on (":N").
  std::string Display() const { return server_.Display(); }

  std::filesystem::path root_;

 private:
  std::string Window() const { return std::to_string(window_); }
  bool Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return ChildProcess::Run(arguments, environment_) == 0;
  }
  bool FindWindow() {
    window_ = FindProcessWindow(server_.Display(), game_.Pid());
    return window_ != 0;
  }

  PrivateXServer server_;
  std::vector<std::string> environment_;
  ChildProcess game_;
  unsigned long window_ = 0;
};

}  // namespace QOR::test
