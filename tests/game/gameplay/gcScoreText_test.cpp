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

// The count texts the game ships (the level's name, the bonus texts, the
// points flying off the HUD) show the number where their "%d" stands; the
// rules for any other text are the engine's one-value substitution's
// (tests/core). However wide a text asks to be, it stops at 255 characters.
TEST(gcScoreText, CountTextsShowTheirNumber) {
  struct Case {
    std::wstring format;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"Level %d", L"Level 15"},
      {L"+%d joker", L"+15 joker"},
      {L"+%d", L"+15"},
      {L"All special cards cleared", L"All special cards cleared"},
      {L"%s", L"15"},
      {L"%99999d", std::wstring(255, L' ')},
      {std::wstring(300, L'w'), std::wstring(255, L'w')},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCountText(c.format, 15), c.expected) << c.format.substr(0, 20);
}

}  // namespace
