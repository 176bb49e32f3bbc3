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

#include "tests/ChildProcess.h"
#include "tests/GameFolder.h"
#include "tests/GameScreen.h"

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
  const std::filesystem::path root = MakeGameFolder("qor_game_stop_");
  const auto environment = GameEnvironment(root, server.Display());

  ChildProcess game;
  ASSERT_TRUE(game.Start({QOR_GAME_BINARY}, environment, root.string()));
  // The loop runs once the window shows its first picture.
  const auto ended = [&] { return game.Wait(std::chrono::milliseconds(0)).has_value(); };
  const unsigned long window = WaitForWindow(server.Display(), game.Pid(), std::chrono::seconds(90), ended);
  ASSERT_NE(window, 0u) << "the game's window was never mapped";
  ASSERT_TRUE(WaitUntil([&] { return FrameDrawn(server.Display(), window) || ended(); }, std::chrono::seconds(90)))
      << "the game's window never showed a picture";
  ASSERT_FALSE(ended()) << "the game ended by itself";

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
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

INSTANTIATE_TEST_SUITE_P(Stops, GameStopTest,
                         ::testing::Values(StopCase{"XServerGoesAway", Stop::LoseDisplay},
                                           StopCase{"SigTerm", Stop::Terminate},
                                           StopCase{"SigInt", Stop::Interrupt}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace QOR::test
