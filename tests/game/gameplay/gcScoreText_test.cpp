#include "game/gameplay/gcScoreText.h"

#include <gtest/gtest.h>

#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"

namespace {

using namespace QOR;

TEST(gcScoreText, BowlingMarks) {
  struct Case {
    std::vector<uint32_t> throws;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {{}, L""},                       // an unplayed frame
      {{10}, L"X"},                    // strike
      {{7, 3}, L"7 /"},                // spare
      {{3, 4}, L"3 4"},                // an open frame: each throw its own pins
      {{0, 10}, L"0 /"},               // every pin with the second throw is a spare
      {{0, 0}, L"0 0"},
      {{10, 10, 10}, L"X X X"},        // the tenth frame: three strikes
      {{10, 3, 7}, L"X 3 /"},          // a strike, then a spare in the extra throws
      {{6, 4, 5}, L"6 / 5"},           // a spare and its extra throw
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatBowlingScore(c.throws, 10, L" ", true), c.expected) << c.throws.size();
  }
  EXPECT_EQ(FormatBowlingScore({7, 3}, 10, L"|", true), L"7|/");
}

TEST(gcScoreText, SumAndMaxOutsideBowling) {
  EXPECT_EQ(FormatBowlingScore({5, 7}, 20, L"/", false), L"12/20");
  EXPECT_EQ(FormatBowlingScore({}, 6, L"/", false), L"0/6");
  EXPECT_EQ(FormatBowlingScore({10}, 10, L" ", false), L"10 10");
}

TEST(gcScoreText, SumValues) {
  EXPECT_EQ(SumValues({}), 0u);
  EXPECT_EQ(SumValues({3}), 3u);
  EXPECT_EQ(SumValues({3, 4, 10}), 17u);
}

TEST(gcScoreText, LevelScoreUsesTheThrowsAndTheSpecialCount) {
  gLevelInfo level;
  level.progress = {2, 3};
  const gLevelEntry entry("level01.xml", 6);
  // The globals' edition is unset here: not the bowling rules.
  EXPECT_EQ(FormatLevelScore(level, entry, L"/"), L"5/6");
  EXPECT_EQ(FormatLevelScore(gLevelInfo(), gLevelEntry("x.xml", 0), L"/"), L"0/0");
}

TEST(gcScoreText, CountTextsFromTheDataAreFormatsOnlyWithOneIntegerPlaceholder) {
  struct Case {
    const wchar_t* format;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"+%d", L"+15"},
      {L"%i points", L"15 points"},
      {L"%u", L"15"},
      {L"%04d", L"0015"},
      {L"100%% +%d", L"100% +15"},
      {L"no number", L"no number"},
      {L"", L""},
      // Anything that would read another argument is drawn as it stands.
      {L"%d and %d", L"%d and %d"},
      {L"%s", L"%s"},
      {L"%f", L"%f"},
      {L"%ld", L"%ld"},
      {L"%123d", L"%123d"},
      {L"50%", L"50%"},
      {L"%", L"%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCountText(c.format, 15), c.expected) << c.format;
}

}  // namespace
