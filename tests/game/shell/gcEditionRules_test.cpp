#include "game/shell/gcEditionRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/gPlist.h"
#include "game/shell/gPackProgress.h"

namespace {

using QOR::gcEditionRules;

// The first values a full queue deals.
std::vector<int32_t> FirstValues(const gcEditionRules& rules, size_t count) {
  std::deque<int32_t> queue;
  for (int32_t v = 0; v < 52; ++v) queue.push_back(v);
  int32_t stride = 0;
  std::vector<int32_t> values;
  for (size_t i = 0; i < count; ++i) values.push_back(rules.TakeNextValue(queue, stride, i == 0));
  return values;
}

// A pack of a strike then an open frame of 3 and 4.
int StrikeThenOpenFrame(const gcEditionRules& rules) {
  QOR::gPackProgress pack;
  for (const std::vector<uint32_t>& throws : {std::vector<uint32_t>{10}, std::vector<uint32_t>{3, 4}}) {
    QOR::gLevelInfo level;
    level.is_open = true;
    level.progress = throws;
    pack.levels.push_back(level);
  }
  return pack.GetScore(-1, rules);
}

// Each of an edition's keys decides its own questions, whatever the other
// holds: "chain" how cards are taken and dealt, "bowling" the frames, the
// score text and the pack's total.
TEST(gcEditionRules, EachKeyAnswersItsOwnQuestions) {
  struct Case {
    const char* what;
    const char* chain;    // the edition's "chain": "true", "false" or missing (nullptr)
    const char* bowling;  // the same for "bowling"
    bool chained;
    bool frames;
  };
  const Case cases[] = {
      {"pairs", "false", "false", false, false},
      {"chain", "true", "false", true, false},
      {"bowling", "false", "true", false, true},
      {"chain and bowling", "true", "true", true, true},
      {"neither key", nullptr, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QOR::gPlist edition;
    if (c.chain) edition.SetBool("chain", std::string(c.chain) == "true");
    if (c.bowling) edition.SetBool("bowling", std::string(c.bowling) == "true");
    const gcEditionRules rules = gcEditionRules::ForEdition(edition);
    EXPECT_EQ(rules.IsChain(), c.chained);
    EXPECT_EQ(rules.IsBowling(), c.frames);
    // Chain: matching, the value queue, the deal.
    EXPECT_EQ(rules.TakesAgainstCurrentCard(), c.chained);
    EXPECT_EQ(rules.IsMatch(5, false, 6, false), c.chained);
    EXPECT_EQ(rules.IsMatch(5, false, 18, false), !c.chained);
    EXPECT_EQ(FirstValues(rules, 5), c.chained ? (std::vector<int32_t>{0, 1, 2, 3, 4})
                                               : (std::vector<int32_t>{0, 13, 26, 39, 1}));
    EXPECT_EQ(rules.SlotCount(3), c.chained ? 1 : 3);
    EXPECT_EQ(rules.DealtCardIsCurrent(), c.chained);
    EXPECT_EQ(rules.HasReservePasses(), !c.chained);
    EXPECT_EQ(rules.SlotCardsArePlayable(), !c.chained);
    EXPECT_EQ(rules.ReshufflesTableauOnly(), c.chained);
    EXPECT_EQ(rules.JokerTurnsCurrentCard(), c.chained);
    EXPECT_EQ(rules.ShowsClosedPackScore(), !c.chained);
    // Bowling: frames and throws, their text, the pack's total.
    EXPECT_EQ(rules.PlaysFrames(), c.frames);
    EXPECT_EQ(rules.IsAnotherThrow(4, {7}), c.frames);
    EXPECT_EQ(std::wstring(rules.ThrowSeparator()), c.frames ? L" " : L"/");
    EXPECT_EQ(rules.FormatThrows({7, 3}, 10, rules.ThrowSeparator()), c.frames ? L"7 /" : L"10/10");
    EXPECT_EQ(rules.TotalsPackInFrames(), c.frames);
    EXPECT_EQ(StrikeThenOpenFrame(rules), c.frames ? 24 : 17);
  }
}

}  // namespace
