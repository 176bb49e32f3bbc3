// The game's real binary on an X server of its own: whatever asks it to stop
// from outside the window (the X server going away, SIGTERM, SIGINT), it ends
// its loop through the close message and returns from main with its normal
// status. It runs on a copy of the tree with a save folder and a run-time
// folder of its own: never the player's saves or single-copy lock.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

enum class Stop { LoseDisplay, Terminate, Interrupt };

struct StopCase {
  const char* name;
  Stop stop;
};

void PrintTo(const StopCase& stopCase, std::ostream* out) { *out << stopCase.name; }

class GameStopTest : public GameProcess, public ::testing::WithParamInterface<StopCase> {};

TEST_P(GameStopTest, EndsThroughTheClosePath) {
  ASSERT_TRUE(Launch());
  // The loop runs once the window shows its first picture.
  ASSERT_TRUE(WaitForWindow()) << "the game's window was never mapped\n" << Errors();
  ASSERT_TRUE(WaitFor([&] { return FrameDrawn(Display(), Window()) || Ended(); }, kDeadline))
      << "the game's window never showed a picture";
  ASSERT_FALSE(Ended()) << "the game ended by itself\n" << Errors();

  switch (GetParam().stop) {
    case Stop::LoseDisplay: ASSERT_TRUE(Server().Stop()); break;
    case Stop::Terminate: Game().Signal(SIGTERM); break;
    case Stop::Interrupt: Game().Signal(SIGINT); break;
  }

  const std::optional<int> status = Game().Wait();
  ASSERT_TRUE(status.has_value()) << "the game still runs";
  ASSERT_TRUE(WIFEXITED(*status)) << "the game died of signal " << WTERMSIG(*status) << "\n" << Errors();
  // Only the normal end of the start function maps to status 0.
  EXPECT_EQ(WEXITSTATUS(*status), 0) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Stops, GameStopTest,
                         ::testing::Values(StopCase{"XServerGoesAway", Stop::LoseDisplay},
                                           StopCase{"SigTerm", Stop::Terminate},
                                           StopCase{"SigInt", Stop::Interrupt}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QOR::test
