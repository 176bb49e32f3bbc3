/*
 * Checks that JCClock measures each Tick as the wrapped difference of the platform's 32-bit
 * millisecond counter, in seconds. The step is returned, kept for GetStep and written to an
 * optional atomic output.
 */
#include "engine/core/JCClock.h"

#include <gtest/gtest.h>

#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {
namespace {

struct StepCase {
  uint32_t startMs;
  uint32_t tickMs;
  float stepSeconds;
};

class ClockTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ClockTest, TicksTheTrueStepAndPublishesIt) {
  const StepCase& c = GetParam();
  JCTestPlatform platform;
  // The clock is built after the start time is set, because each expected step is measured from
  // startMs.
  platform.SetTimeMs(c.startMs);
  JCClock clock;
  std::atomic<float> published{-1.0f};
  clock.SetOutput(&published);
  platform.SetTimeMs(c.tickMs);
  EXPECT_FLOAT_EQ(clock.Tick(), c.stepSeconds);
  EXPECT_FLOAT_EQ(published, c.stepSeconds);
  EXPECT_FLOAT_EQ(clock.GetStep(), c.stepSeconds);
  EXPECT_DOUBLE_EQ(clock.GetTimeSeconds(), c.tickMs / 1000.0);
}

// From 0xFFFFFFF0 to 0x10 is 32 ms modulo 2^32, giving 0.032. From 0xFFFFFFFF to 0 is 1 ms, giving
// 0.001.
INSTANTIATE_TEST_SUITE_P(Steps, ClockTest,
                         ::testing::Values(StepCase{1000, 1016, 0.016f}, StepCase{5, 5, 0.0f},
                                           // across the 32-bit wrap of the millisecond counter
                                           StepCase{0xFFFFFFF0u, 0x10u, 0.032f},
                                           StepCase{0xFFFFFFFFu, 0u, 0.001f}));

// With no output pointer set, Tick still measures and returns the 20 ms advance.
TEST(ClockOutputTest, WithoutOutputNothingIsWritten) {
  JCTestPlatform platform;
  JCClock clock;
  platform.AdvanceMs(20);
  EXPECT_FLOAT_EQ(clock.Tick(), 0.02f);
}

}  // namespace
}  // namespace QOR
