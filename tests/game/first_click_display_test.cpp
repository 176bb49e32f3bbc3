// The first click on the title, right after the title appears: the pointer
// arrives at the title's exit button the moment the button is drawn (while the
// bar and the logo are still coming in over the menu), the button is pressed
// 0.12 s later, and the question that opens is answered yes until the game
// ends. A first click that is not taken leaves the title as it was, the yes
// clicks land on nothing and the game never ends. Thirty launches, in three
// cases of ten, each on its own X server, tree copy and save folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ChildProcess.h"
#include "tests/GameControls.h"
#include "tests/GameFolder.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kLaunchesPerCase = 10;
// A patch inside the title's exit button, clear of its edge, so neither the
// background fading in behind it nor the pointer (elsewhere) changes it.
constexpr int kPatchLeft = kTitleExit[0] - 20;
constexpr int kPatchTop = kTitleExit[1] - 4;
constexpr int kPatchSize = 8;

// The pixels of the patch in the window, or nothing when they cannot be read.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::vector<uint32_t> ReadPatch(const std::string& display, const std::string& window) {
  std::vector<uint32_t> pixels;
  // A window not yet shown cannot be read: no pixels, not the end of the test.
  XSetErrorHandler(&IgnoreXError);
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return pixels;
  const Window id = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
  if (XImage* image = XGetImage(connection, id, kPatchLeft, kPatchTop, kPatchSize, kPatchSize, AllPlanes, ZPixmap)) {
    for (int y = 0; y < kPatchSize; ++y) {
      for (int x = 0; x < kPatchSize; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    }
    XDestroyImage(image);
  }
  XCloseDisplay(connection);
  return pixels;
}

// Near enough: each channel within a few steps.
bool SamePatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 6) return false;
    }
  }
  return true;
}

class FirstClick : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    root_ = MakeGameFolder("qor_first_click_");
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
    environment_ = GameEnvironment(root_, server_.Display());
  }
  void TearDown() override {
    game_.Kill();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The output of a command, its last line ends cut off.
  std::string Output(const std::string& command) {
    const std::string out = (root_ / "out").string();
    ChildProcess::Run({"/bin/sh", "-c", command + " > " + out + " 2>/dev/null"}, environment_);
    std::string text = ReadAll(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds step) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(step);
    }
    return done();
  }
  // xdotool on the game's window, at a point of its 1024 by 768 frame.
  int Pointer(const std::vector<std::string>& actions) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), actions.begin(), actions.end());
    return ChildProcess::Run(command, environment_);
  }

  // Starts the game and waits for its window; its id.
  std::string Launch(const std::string& errors) {
    game_ = ChildProcess();
    EXPECT_TRUE(game_.Start({"/bin/sh", "-c", "exec \"$0\" 2>\"" + errors + "\"", QOR_GAME_BINARY}, environment_,
                            root_.string()));
    std::string window;
    EXPECT_TRUE(WaitFor(
        [&] {
          window = Output("xdotool search --onlyvisible --pid " + std::to_string(game_.Pid()) + " | head -n 1");
          return !window.empty();
        },
        60s, 50ms))
        << "no game window";
    return window;
  }
  // Clicks the question's "yes" until the game ends (a click while the
  // question still comes in is not taken; on the title alone nothing lies
  // under that point); the game's wait status, nothing when it did not end.
  std::optional<int> AnswerYes(const std::string& window) {
    std::optional<int> status;
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!status && std::chrono::steady_clock::now() < end) {
      Pointer({"mousemove", "--window", window, std::to_string(kExitYes[0]), std::to_string(kExitYes[1]), "sleep",
               "0.12", "click", "1"});
      status = game_.Wait(400ms);
    }
    return status;
  }

  fs::path root_;
  PrivateXServer server_;
  std::vector<std::string> environment_;
  ChildProcess game_;
};

TEST_P(FirstClick, IsTakenRightAfterTheTitleAppears) {
  const std::string errors = (root_ / "game.stderr").string();
  // The exit button as the title shows it at rest, from a first launch that
  // waits for the title to be still.
  std::vector<uint32_t> button;
  {
    const std::string window = Launch(errors);
    ASSERT_FALSE(window.empty());
    std::vector<uint32_t> last;
    ASSERT_TRUE(WaitFor(
        [&] {
          std::vector<uint32_t> now = ReadPatch(server_.Display(), window);
          const bool still = !Output("xdotool getwindowname " + window).empty() && SamePatch(now, last);
          last = std::move(now);
          return still;
        },
        120s, 500ms))
        << "the title never came: " << ReadAll(errors);
    button = last;
    ASSERT_EQ(Pointer({"mousemove", "--window", window, std::to_string(kTitleExit[0]), std::to_string(kTitleExit[1]),
                       "sleep", "0.3", "click", "1"}),
              0);
    const std::optional<int> status = AnswerYes(window);
    ASSERT_TRUE(status.has_value()) << "the game did not end: " << ReadAll(errors);
  }
  for (int launch = 0; launch < kLaunchesPerCase; ++launch) {
    SCOPED_TRACE(testing::Message() << "launch " << launch + 1 << " of case " << GetParam());
    const std::string window = Launch(errors);
    ASSERT_FALSE(window.empty());
    // The click follows the moment the title's exit button is drawn.
    ASSERT_TRUE(WaitFor([&] { return SamePatch(ReadPatch(server_.Display(), window), button); }, 120s, 10ms))
        << "the title's exit button never came: " << ReadAll(errors);
    ASSERT_EQ(Pointer({"mousemove", "--window", window, std::to_string(kTitleExit[0]), std::to_string(kTitleExit[1]),
                       "sleep", "0.12", "mousedown", "1", "sleep", "0.05", "mouseup", "1"}),
              0);
    const std::optional<int> status = AnswerYes(window);
    ASSERT_TRUE(status.has_value()) << "the first click on the title's exit button was not taken";
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status) << ": " << ReadAll(errors);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << ReadAll(errors);
  }
}

INSTANTIATE_TEST_SUITE_P(Launches, FirstClick, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace QOR::test
