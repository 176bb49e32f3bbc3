#pragma once

// The game's real binary on a copy of the shipped tree, with a save folder and
// a run-time folder of its own, on an X server of its own, driven by X input
// events (xdotool) as a player drives it. A GoogleTest fixture for the tests
// that run the binary; they read back what the game saved, its window's
// pixels and its exit status.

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

#include "tests/ChildProcess.h"
#include "tests/GameFolder.h"

namespace QOR::test {

// One picture of the game's 1024 by 768 frame, three bytes (red, green, blue)
// a pixel, rows from the top.
struct FramePixels {
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  std::vector<uint8_t> rgb;

  bool Valid() const { return rgb.size() == static_cast<size_t>(kWidth) * kHeight * 3; }
  // The share (0..1) of the pixels of the rectangle whose colour differs from
  // the other picture's by more than `tolerance` in any channel.
  double Differs(const FramePixels& other, int left, int top, int right, int bottom, int tolerance = 24) const {
    if (!Valid() || !other.Valid()) return 1.0;
    long changed = 0;
    long total = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 3;
        ++total;
        for (int c = 0; c < 3; ++c) {
          if (std::abs(int(rgb[at + c]) - int(other.rgb[at + c])) > tolerance) {
            ++changed;
            break;
          }
        }
      }
    }
    return total ? static_cast<double>(changed) / static_cast<double>(total) : 0.0;
  }
  double Differs(const FramePixels& other) const { return Differs(other, 0, 0, kWidth, kHeight); }
};

class GameProcess : public ::testing::Test {
 protected:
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
  // when loading has finished.
  void Start() {
    ASSERT_TRUE(game_.Start({QOR_GAME_BINARY}, environment_, root_.string()));
    ASSERT_TRUE(WaitFor([&] { return !window_.empty() || FindWindow(); }, std::chrono::seconds(60)))
        << "no game window";
    ASSERT_TRUE(WaitFor([&] { return !WindowName().empty(); }, std::chrono::seconds(120)))
        << "the game never finished loading";
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the title's show effect
  }
  void Stop() {
    if (!game_.Running()) return;
    game_.Signal(SIGTERM);
    EXPECT_TRUE(game_.Wait(std::chrono::seconds(30)).has_value());
    window_.clear();
  }
  // The game's exit status once it has ended by itself (within the limit, a
  // guard against a hang); nothing when it still runs or died of a signal.
  std::optional<int> ExitStatus(std::chrono::seconds limit) {
    const std::optional<int> status = game_.Wait(limit);
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    window_.clear();
    return WEXITSTATUS(*status);
  }
  // A click at a point of the game's 1024 by 768 frame, then time for the
  // windows' effects.
  void Click(int x, int y) {
    ASSERT_EQ(ChildProcess::Run({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y),
                                 "sleep", "0.25", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.9"},
                                environment_),
              0);
  }
  // A quicker click, for a card: waits only the given time after it.
  void Tap(int x, int y, std::chrono::milliseconds after) {
    ASSERT_EQ(ChildProcess::Run({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y),
                                 "sleep", "0.1", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep",
                                 std::to_string(after.count() / 1000.0)},
                                environment_),
              0);
  }
  void Type(const std::string& text) {
    ASSERT_EQ(ChildProcess::Run({"xdotool", "type", "--window", window_, "--delay", "150", text}, environment_), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // The game's frame as it stands, where its window lies on the screen.
  FramePixels Grab() {
    FramePixels frame;
    const std::string out = (root_ / "frame.rgb").string();
    std::filesystem::remove(out);
    if (ChildProcess::Run({"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1024x768", "-i",
                           server_.Display() + Origin(), "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", out},
                          environment_) != 0)
      return frame;
    const std::string bytes = ReadAll(out);
    frame.rgb.assign(bytes.begin(), bytes.end());
    return frame;
  }
  // With QOR_SCREENSHOT_DIR set, the game's frame as it stands, to look at.
  void Shot(const std::string& name) {
    const char* folder = std::getenv("QOR_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    ChildProcess::Run({"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1024x768", "-i",
                       server_.Display() + Origin(), "-frames:v", "1", std::string(folder) + "/" + name + ".png"},
                      environment_);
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
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
  }

  // The size of the game's X window as the X server has it (no window
  // manager stands between); false when it cannot be read.
  bool WindowSize(int& width, int& height) {
    const std::string text = Geometry();
    const auto value = [&](const std::string& key) {
      const size_t at = text.find(key + "=");
      return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
    };
    width = value("WIDTH");
    height = value("HEIGHT");
    return width > 0 && height > 0;
  }

  // The X server the game draws on (":N").
  std::string Display() const { return server_.Display(); }

  std::filesystem::path root_;

 private:
  // "+x,y": the window's corner on the screen, for the grabber.
  std::string Geometry() {
    const std::string out = (root_ / "window_geometry").string();
    ChildProcess::Run({"/bin/sh", "-c", "xdotool getwindowgeometry --shell " + window_ + " > " + out}, environment_);
    return ReadAll(out);
  }
  std::string Origin() {
    const std::string text = Geometry();
    const auto value = [&](const std::string& key) {
      const size_t at = text.find(key + "=");
      return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size() + 1);
    };
    return "+" + std::to_string(value("X")) + "," + std::to_string(value("Y"));
  }
  std::string WindowName() {
    const std::string out = (root_ / "window_name").string();
    ChildProcess::Run({"/bin/sh", "-c", "xdotool getwindowname " + window_ + " > " + out}, environment_);
    std::string name = ReadAll(out);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
  }
  bool FindWindow() {
    const std::string out = (root_ / "window_id").string();
    ChildProcess::Run({"/bin/sh", "-c",
                       "xdotool search --onlyvisible --pid " + std::to_string(game_.Pid()) + " | head -n 1 > " + out},
                      environment_);
    window_ = ReadAll(out);
    while (!window_.empty() && (window_.back() == '\n' || window_.back() == '\r')) window_.pop_back();
    return !window_.empty();
  }

  PrivateXServer server_;
  std::vector<std::string> environment_;
  ChildProcess game_;
  std::string window_;
};

}  // namespace QOR::test
