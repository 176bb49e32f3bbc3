// The first click on the title, right after the title appears: the pointer
// arrives at the title's exit button the moment the button is drawn (the
// title, opened at once, takes input at once; its bar and logo have come in
// by then, within the first frame after loading), the button is pressed
// 0.12 s later, and the question that opens is answered yes until the game
// ends. A first click that is not taken leaves the title as it was, the yes
// clicks land on nothing and the game never ends. Thirty launches, in three
// cases of ten, each on its own X server, tree copy and save folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/testing/JCX11Screen.h"
#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

using namespace std::chrono_literals;

constexpr int kLaunchesPerCase = 10;
constexpr int kPatchSize = 8;

// Near enough: each channel within a few steps.
bool SamePatch(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::abs(int(a[i]) - int(b[i])) > 6) return false;
  }
  return true;
}

class FirstClick : public GameProcess, public ::testing::WithParamInterface<int> {
 protected:
  // The title's exit button, the question's "yes", and a patch inside the
  // button, clear of its edge, so neither the background fading in behind it
  // nor the pointer (elsewhere) changes it.
  const ControlPlace exit_ = GameControls().Widget("title", 3);
  const ControlPlace yes_ = GameControls().Widget("title_exit", 3);

  // The pixels of the patch on the screen, where the game's window lies;
  // none while the window is not there to be read.
  std::vector<uint8_t> ReadPatch() {
    std::vector<uint8_t> pixels;
    int x = 0;
    int y = 0;
    std::string error;
    if (WindowOrigin(Display(), Window(), x, y)) {
      GrabScreenRectangle(Display(), x + exit_.x - 20, y + exit_.y - 4, kPatchSize, kPatchSize, pixels, error);
    }
    return pixels;
  }
  // Starts the game and waits for its window.
  void Launch() {
    ASSERT_TRUE(GameProcess::Launch());
    ASSERT_TRUE(WaitForWindow()) << "no game window\n" << Errors();
  }
  // Clicks the question's "yes" until the game ends (a click while the
  // question still comes in is not taken; on the title alone nothing lies
  // under that point); the game's wait status, nothing when it did not end.
  // Once its window is gone the game is on its way out, which on a busy
  // machine can take long: then only its end is awaited.
  std::optional<int> AnswerYes() {
    std::optional<int> status;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    windowGone_ = false;
    while (!status && std::chrono::steady_clock::now() < end) {
      int x = 0;
      int y = 0;
      if (!WindowOrigin(Display(), Window(), x, y)) {
        windowGone_ = true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return Game().Wait(std::max(left, std::chrono::milliseconds(0)));
      }
      Xdotool({"mousemove", "--window", WindowId(), std::to_string(yes_.x), std::to_string(yes_.y), "sleep", "0.12",
               "click", "1"});
      status = Game().Wait(400ms);
    }
    return status;
  }
  // Why AnswerYes gave no status.
  std::string NoEnd() const {
    return windowGone_ ? "the game closed its window but did not end" : "the first click on the title's exit button was not taken";
  }
  bool windowGone_ = false;
};

TEST_P(FirstClick, IsTakenRightAfterTheTitleAppears) {
  ASSERT_TRUE(exit_.Valid() && yes_.Valid());
  // The exit button as the title shows it at rest, from a first launch that
  // waits for the title to be still.
  std::vector<uint8_t> button;
  {
    Launch();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForLoaded()) << "the title never came: " << Errors();
    ASSERT_TRUE(Settle()) << "the title never stood still";
    button = ReadPatch();
    ASSERT_FALSE(button.empty()) << "the title's exit button cannot be read";
    ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(), std::to_string(exit_.x), std::to_string(exit_.y), "sleep",
                         "0.3", "click", "1"}));
    const std::optional<int> status = AnswerYes();
    ASSERT_TRUE(status.has_value()) << "the game did not end: " << Errors();
  }
  for (int launch = 0; launch < kLaunchesPerCase; ++launch) {
    SCOPED_TRACE(testing::Message() << "launch " << launch + 1 << " of case " << GetParam());
    Launch();
    if (HasFatalFailure()) return;
    // The click follows the moment the title's exit button is drawn.
    ASSERT_TRUE(WaitUntil([&] { return SamePatch(ReadPatch(), button); }, 120s, 10ms))
        << "the title's exit button never came: " << Errors();
    ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(), std::to_string(exit_.x), std::to_string(exit_.y), "sleep",
                         "0.12", "mousedown", "1", "sleep", "0.05", "mouseup", "1"}));
    const std::optional<int> status = AnswerYes();
    ASSERT_TRUE(status.has_value()) << NoEnd();
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status) << ": " << Errors();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Errors();
  }
}

INSTANTIATE_TEST_SUITE_P(Launches, FirstClick, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace QOR::test
