#include "game/gameplay/gcScoreMultiplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"

namespace {

using QOR::gcScoreMultiplier;

struct FrameTimeGuard {
  ~FrameTimeGuard() { QOR::FrameTime = 0.0f; }
};

// Runs a script on a multiplier: "a" one action, a number one frame of that
// many seconds. Answers the last frame's answer.
bool Play(gcScoreMultiplier& multiplier, const std::vector<std::string>& script) {
  bool changed = false;
  for (const std::string& step : script) {
    if (step == "a") {
      multiplier.AddAction();
    } else {
      QOR::FrameTime = std::stof(step);
      changed = multiplier.Update();
    }
  }
  return changed;
}

TEST(gcScoreMultiplier, ValueAndProgressAfterActionsAndFrames) {
  FrameTimeGuard guard;
  struct Case {
    const char* name;
    uint32_t a;
    float t, d;
    std::vector<std::string> script;
    int32_t value;
    float percent;
    bool lastChanged;
  };
  const Case cases[] = {
      {"at rest", 2, 5, 1, {}, 1, 0.0f, false},
      {"no reserve: nothing to do", 2, 5, 1, {"0.5"}, 1, 0.0f, false},
      // Two actions put 10 s in; the frame is taken off first, so the value stays 1.
      {"two actions", 2, 5, 1, {"a", "a", "0.016"}, 1, (10.0f - 0.016f) / 10.0f, true},
      {"two actions, progress", 2, 5, 1, {"a", "a", "0.016", "0.016"}, 1, (10.0f - 0.032f) / 10.0f, true},
      // A third (15 s) makes it 2 in the next frame; progress waits a frame.
      {"three actions", 2, 5, 1, {"a", "a", "a", "0.016"}, 2, 0.0f, true},
      {"and back to 1 below 10 s", 2, 5, 1, {"a", "a", "a", "0.016", "5.1"}, 1, 0.0f, true},
      // A reserve of 12 s: value 2, progress (12 - 10) / 8.
      {"reserve 12", 2, 5, 1, {"a", "a", "a", "3", "0"}, 2, 0.25f, true},
      // At 2 each action adds 4 s; 20 - 2 = 18 s: value 3, progress 0.
      {"reserve 18", 2, 5, 1, {"a", "a", "a", "3", "0", "a", "a", "2"}, 3, 0.25f, true},
      {"reserve 18, progress", 2, 5, 1, {"a", "a", "a", "3", "0", "a", "a", "2", "0"}, 3, 0.0f, true},
      // Run down: value 1, and the progress waits for the next action.
      {"runs down to nothing", 2, 5, 1, {"a", "a", "a", "3", "0", "100"}, 1, 0.25f, true},
      {"then stays", 2, 5, 1, {"a", "a", "a", "3", "0", "100", "0", "1"}, 1, 0.25f, false},
      {"until an action", 2, 5, 1, {"a", "a", "a", "3", "0", "100", "a", "1"}, 1, 0.4f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gcScoreMultiplier multiplier;
    multiplier.Configure(c.a, c.t, c.d);
    const bool changed = Play(multiplier, c.script);
    EXPECT_EQ(multiplier.GetValue(), c.value);
    EXPECT_NEAR(multiplier.GetPercent(), c.percent, 1e-4f);
    EXPECT_EQ(changed, c.lastChanged);
  }
}

TEST(gcScoreMultiplier, ResetPutsItAtRest) {
  FrameTimeGuard guard;
  gcScoreMultiplier multiplier;
  multiplier.Configure(2, 5, 1);
  Play(multiplier, {"a", "a", "a", "3", "0"});
  ASSERT_EQ(multiplier.GetValue(), 2);
  multiplier.Reset();
  EXPECT_EQ(multiplier.GetValue(), 1);
  EXPECT_EQ(multiplier.GetPercent(), 0.0f);
  EXPECT_EQ(multiplier.GetReserve(), 0.0f);
  EXPECT_FALSE(Play(multiplier, {"1"}));
}

// Settings under which the level walk would never end, or would divide by
// zero, give no multiplier (or stop at the last level that takes time).
TEST(gcScoreMultiplier, DegenerateSettingsAreBounded) {
  FrameTimeGuard guard;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    uint32_t a;
    float t, d;
    int32_t top;
  };
  const Case cases[] = {
      {"no actions per level", 0, 5, 1, 1},
      {"no time per action", 2, 0, 1, 1},
      {"negative time per action", 2, -5, 1, 1},
      {"time NaN", 2, nan, 1, 1},
      {"reduction NaN", 2, 5, nan, 1},
      {"second level takes no time", 2, 5, 5, 1},
      {"fourth level would take negative time", 2, 5, 2, 3},
      {"no reduction", 2, 5, 0, gcScoreMultiplier::kMaxLevel},
      {"growing levels", 2, 5, -1, gcScoreMultiplier::kMaxLevel},
      {"infinite time", 2, inf, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gcScoreMultiplier multiplier;
    multiplier.Configure(c.a, c.t, c.d);
    EXPECT_EQ(multiplier.TopLevel(), c.top);
    std::vector<std::string> script;
    for (int i = 0; i < 200; ++i) script.push_back("a");
    script.push_back("0.001");
    script.push_back("0.001");
    Play(multiplier, script);
    EXPECT_GE(multiplier.GetValue(), 1);
    EXPECT_LE(multiplier.GetValue(), c.top);
    EXPECT_FALSE(std::isnan(multiplier.GetPercent()));
    EXPECT_GE(multiplier.GetPercent(), 0.0f);
    EXPECT_LE(multiplier.GetPercent(), 1.0f);
    EXPECT_FALSE(std::isnan(multiplier.GetReserve()));
  }
  // Without a multiplier an action adds nothing.
  gcScoreMultiplier none;
  none.Configure(0, 5, 1);
  none.AddAction();
  EXPECT_EQ(none.GetReserve(), 0.0f);
  EXPECT_FALSE(none.IsActive());
}

TEST(gcScoreMultiplier, TheTopLevelHoldsItsValue) {
  FrameTimeGuard guard;
  gcScoreMultiplier multiplier;
  multiplier.Configure(1, 5, 2);  // spans 5, 3, 1, then none
  for (int i = 0; i < 20; ++i) multiplier.AddAction();
  Play(multiplier, {"0.001", "0.001"});
  EXPECT_EQ(multiplier.GetValue(), 3);
  EXPECT_FLOAT_EQ(multiplier.GetPercent(), 1.0f);
}

}  // namespace
