// The game's real binary on an X server of its own: whatever asks it to stop
// from outside the window (the X server going away, SIGTERM, SIGINT), it ends
// its loop through the close message and returns from main with its normal
// status.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include "tests/ChildProcess.h"

namespace QOR::test {
namespace {

enum class Stop { LoseDisplay, Terminate, Interrupt };

struct StopCase {
  const char* name;
  Stop stop;
};

void PrintTo(const StopCase& stopCase, std::ostream* out) { *out << stopCase.name; }

class GameStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(GameStopTest, EndsThroughTheClosePath) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const auto environment = ChildProcess::Environment({{"DISPLAY", server.Display()}, {"XAUTHORITY", ""}});

  ChildProcess game;
  ASSERT_TRUE(game.Start({QOR_GAME_BINARY}, environment, QOR_TEST_SOURCE_DIR));
  // The loop runs once the window is shown.
  ASSERT_EQ(ChildProcess::Run({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(game.Pid())},
                              environment),
            0)
      << "the game's window never appeared";

  switch (GetParam().stop) {
    case Stop::LoseDisplay: ASSERT_TRUE(server.Stop()); break;
    case Stop::Terminate: game.Signal(SIGTERM); break;
    case Stop::Interrupt: game.Signal(SIGINT); break;
  }

  const std::optional<int> status = game.Wait();
  ASSERT_TRUE(status.has_value()) << "the game still runs";
  ASSERT_TRUE(WIFEXITED(*status)) << "the game died of signal " << WTERMSIG(*status);
  // Only the normal end of the start function maps to status 0.
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, GameStopTest,
                         ::testing::Values(StopCase{"XServerGoesAway", Stop::LoseDisplay},
                                           StopCase{"SigTerm", Stop::Terminate},
                                           StopCase{"SigInt", Stop::Interrupt}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QOR::test
