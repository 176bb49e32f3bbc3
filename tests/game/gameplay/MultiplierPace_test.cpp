// The shipped multiplier as a player meets it: a level of the shipped data
// played through the headless driver, one match every so many seconds (the
// time between two matches includes the flight of the pair), and the value
// the HUD shows once each match has landed. Quick matches one after another
// must raise it soon enough to be seen; a slow player must not get it.
//
// The test prints the table it measured (tools/data/README.md holds a copy).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/testing/gcTestWorld.h"

namespace {

using QOR::gcMove;

constexpr int kMatches = 12;
constexpr const char* kLevel = "Pack03 level01.xml";

struct PaceRun {
  std::string shown;   // per match, the value shown once its cards have landed
  std::string scored;  // per match, the value it was scored with
  int matches = 0;
  // The first match after which the value shown reached `value` (1-based), 0 never.
  int FirstShown(int value) const {
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] - '0' >= value) return static_cast<int>(i) + 1;
    return 0;
  }
};

class MultiplierPace : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<QOR::gcTestWorld>([](QOR::gcTestWorldOptions& o) {
      o.edition = "pair";
      o.fixturePacks = false;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    gameplay = std::make_unique<QOR::gcGameplay>(&world->Sheet());
    gameplay->Prepare();
    driver = std::make_unique<QOR::gcLevelDriver>(*gameplay);
  }
  void TearDown() override {
    driver.reset();
    gameplay.reset();
    world.reset();
  }
  // Matches every `pace` seconds from the level's start, dealing when no pair
  // is free (within the same pause).
  PaceRun Play(float pace) {
    PaceRun run;
    EXPECT_TRUE(driver->Load(kLevel, 1, 2, 0));
    float last = driver->GetTime();
    while (run.matches < kMatches && !driver->IsEnded()) {
      const std::vector<gcMove> moves = driver->ListMoves();
      auto pair = std::find_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kPair; });
      if (pair == moves.end()) {
        if (!driver->Play(gcMove{gcMove::kDeal})) break;
        continue;
      }
      if (run.matches > 0) driver->Wait(last + pace - driver->GetTime());
      last = driver->GetTime();
      run.scored += static_cast<char>('0' + std::min(9, driver->GetInt("multipler_value")));
      EXPECT_TRUE(driver->Play(*pair));
      run.shown += static_cast<char>('0' + std::min(9, driver->GetInt("multipler_value")));
      ++run.matches;
    }
    return run;
  }

  std::unique_ptr<QOR::gcTestWorld> world;
  std::unique_ptr<QOR::gcGameplay> gameplay;
  std::unique_ptr<QOR::gcLevelDriver> driver;
};

TEST_F(MultiplierPace, QuickMatchesRaiseTheShippedMultiplierSoonAndSlowOnesDoNot) {
  struct Case {
    float pace;  // seconds from one match to the next
    int twoBy;   // x2 shown by this match at the latest (0: not asked)
    int notTwoBy;  // x2 not yet shown after this match (0: not asked)
    bool three;  // x3 shown within the run
  };
  const Case cases[] = {
      {1.0f, 3, 0, true},  {1.5f, 4, 0, true},  {1.75f, 4, 0, true},
      {2.0f, 4, 0, true},  {2.5f, 0, 4, false}, {3.0f, 0, 4, false},
  };
  std::printf("pace  shown after each match  scored with   x2 after  x3 after\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a match every " << c.pace << " s");
    const PaceRun run = Play(c.pace);
    ASSERT_EQ(run.matches, kMatches) << "the level ran out of pairs";
    std::printf("%4.2f  %-22s  %-12s  %8d  %8d\n", c.pace, run.shown.c_str(), run.scored.c_str(), run.FirstShown(2),
                run.FirstShown(3));
    if (c.twoBy > 0) {
      EXPECT_GT(run.FirstShown(2), 0) << run.shown;
      EXPECT_LE(run.FirstShown(2), c.twoBy) << run.shown;
    }
    if (c.notTwoBy > 0) EXPECT_TRUE(run.FirstShown(2) == 0 || run.FirstShown(2) > c.notTwoBy) << run.shown;
    // x3 only by keeping the pace: never on the first few matches, and
    // never for a slow player.
    if (c.three) {
      EXPECT_GT(run.FirstShown(3), 4) << run.shown;
      EXPECT_NE(run.FirstShown(3), 0) << run.shown;
    } else {
      EXPECT_EQ(run.FirstShown(3), 0) << run.shown;
    }
  }
}

}  // namespace
