// The bowling frame display in a level played through the level driver: the
// display follows the throws the board records, also when the undo of a
// reserve pass takes a throw back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_LevelProgress.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/testing/gcTestWorld.h"

namespace {

using namespace QOR;

TEST(HudBowling, TheUndoOfAReservePassTakesItsThrowOffTheDisplay) {
  gcTestWorld world([&](QOR::gcTestWorldOptions& o) {
    o.edition = "bowling";
    o.recordingGame = false;
  });
  ASSERT_TRUE(world.Ok()) << world.Error();
  // The hand-made first level (FixturePacks.h) with two reserve passes, in a folder of its own.
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(JCFileSystem::Instance().GetResourcesFolder()) / "HudPack";
  fs::create_directories(folder);
  std::ifstream in(fs::path(QOR_TEST_SOURCE_DIR) / "tests/game/fixtures/packs/Pack01/level01.xml", std::ios::binary);
  std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string none = "numberOfReservePiles=\"0\"";
  ASSERT_NE(level.find(none), std::string::npos);
  level.replace(level.find(none), none.size(), "numberOfReservePiles=\"2\"");
  std::ofstream(folder / "level.xml", std::ios::binary) << level;
  ASSERT_EQ(Repository->AddGroup("HudPack"), 1);

  world.Player().SetCounter("player_undo_amount", 20);
  gcGameplay gameplay(&world.Sheet());
  gameplay.Prepare();
  gcLevelDriver driver(gameplay);
  ASSERT_TRUE(driver.Load("HudPack level.xml", 11, 0, 0));
  auto* display = dynamic_cast<gcHUD_LevelProgress_Bowling*>(gameplay.GetHUDManager()->FindWindow("HUD_bowling"));
  ASSERT_NE(display, nullptr);
  const gcBoard& board = *gameplay.GetBoard();
  ASSERT_EQ(display->GetThrows(), std::vector<uint32_t>{0});

  // Deal until the stock runs dry and a pass opens with a new throw.
  bool passed = false;
  for (int step = 0; step < 40 && !passed && !driver.IsEnded(); ++step) {
    const size_t recorded = board.GetThrows().size();
    ASSERT_TRUE(driver.Play(gcMove{gcMove::kDeal}));
    passed = board.GetThrows().size() > recorded;
  }
  ASSERT_TRUE(passed);
  ASSERT_FALSE(driver.IsEnded());
  const std::vector<uint32_t> before = display->GetThrows();
  ASSERT_EQ(before.size(), board.GetThrows().size() + 1);
  EXPECT_EQ(before.back(), 0u);

  // The pass undone: its throw leaves the board and the display alike.
  ASSERT_TRUE(driver.Undo());
  EXPECT_EQ(board.GetThrows().size() + 1, before.size() - 1);
  EXPECT_EQ(display->GetThrows(), std::vector<uint32_t>(before.begin(), before.end() - 1));
}

}  // namespace
