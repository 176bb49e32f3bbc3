/*
 * Tests gPackProgress scoring with and without bowling rules, level reset and opening, and
 * gPlayer_Solitaire's counters, pack records per difficulty, copying and binary save and load.
 * Packs are built by the Pack helper from open flags and throw values, and each score case is
 * checked against both rule sets. The binary stream is checked whole, cut short at many lengths,
 * and with a damaged count.
 */
#include "game/shell/gPlayer_Solitaire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/JCBinaryStream.h"
#include "game/shell/gcEditionRules.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

using QOR::gLevelInfo;
using QOR::gPackProgress;
using QOR::gPlayer_Solitaire;

// A level per frame: {is_open, values}.
gPackProgress Pack(const std::vector<std::pair<bool, std::vector<uint32_t>>>& frames) {
  // Every built pack is named Pack01, and each pair becomes one level in order, so a pair's
  // position is its level index.
  gPackProgress pack;
  pack.name = "Pack01";
  for (const auto& [open, values] : frames) {
    gLevelInfo level;
    level.is_open = open;
    level.progress = values;
    pack.levels.push_back(level);
  }
  return pack;
}

TEST(gPackProgress, BowlingScoreTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, std::vector<uint32_t>>> frames;
    int last;
    int bowling;
    int plain;
  };
  // Each case gives the frames, the last level to count (-1 for all) and the expected bowling and
  // plain scores. For "strike then open frame", bowling counts 10 plus the next throws 3 and 4,
  // then 3+4, so 17+7=24, while plain sums 10+3+4=17; with last 0 only the first level counts,
  // giving 17 and 10.
  const Case cases[] = {
      {"strike then open frame", {{true, {10}}, {true, {3, 4}}}, -1, 24, 17},
      {"spare then open frame", {{true, {6, 4}}, {true, {5, 0}}}, -1, 20, 15},
      {"three strikes", {{true, {10}}, {true, {10}}, {true, {10}}}, -1, 60, 30},
      {"strike before an unplayed level", {{true, {10}}, {true, {}}}, -1, 10, 10},
      {"spare before an unplayed level", {{true, {6, 4}}, {true, {}}}, -1, 10, 10},
      {"strike before a strike and an unplayed level", {{true, {10}}, {true, {10}}, {true, {}}}, -1, 30, 20},
      {"closed level with values counts only without bowling", {{false, {3, 4}}, {true, {2}}}, -1, 2, 9},
      {"closed strike gets no bonus", {{false, {10}}, {true, {3, 4}}}, -1, 7, 17},
      {"zero frame is no bonus receiver", {{true, {0, 0}}, {true, {10}}, {true, {1, 2}}}, -1, 16, 13},
      {"bonus from a closed following level", {{true, {10}}, {false, {3, 4}}}, -1, 17, 17},
      {"three values of ten get no bonus", {{true, {5, 3, 2}}, {true, {4}}}, -1, 14, 14},
      {"up to the first level", {{true, {10}}, {true, {3, 4}}}, 0, 17, 10},
      {"past the end means all", {{true, {10}}, {true, {3, 4}}}, 7, 24, 17},
      {"no levels", {}, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gPackProgress pack = Pack(c.frames);
    EXPECT_EQ(pack.GetScore(c.last, QOR::gcEditionRules::Bowling()), c.bowling);
    EXPECT_EQ(pack.GetScore(c.last, QOR::gcEditionRules::Chain()), c.plain);
    EXPECT_EQ(pack.GetScore(c.last), c.plain);  // the globals' rules before an edition is chosen
  }
}

TEST(gPackProgress, ResetAndOpenNextLevel) {
  gPackProgress pack = Pack({{true, {1}}, {false, {2}}});
  // A throw index past the level's values reads as 0, and level indexes outside the list give
  // null.
  EXPECT_EQ(pack.GetLevelInfo(1)->GetProgress(0), 2u);
  EXPECT_EQ(pack.GetLevelInfo(1)->GetProgress(5), 0u);
  EXPECT_EQ(pack.GetLevelInfo(2), nullptr);
  EXPECT_EQ(pack.GetLevelInfo(-1), nullptr);
  // Reset keeps a single open level with no values; OpenNextLevel then appends a second one.
  pack.Reset();
  ASSERT_EQ(pack.levels.size(), 1u);
  EXPECT_TRUE(pack.levels[0].is_open);
  EXPECT_TRUE(pack.levels[0].progress.empty());
  pack.OpenNextLevel();
  EXPECT_EQ(pack.levels.size(), 2u);
  EXPECT_TRUE(pack.HasOpenLevel());
}

// A new profile holds 14 plist entries: the slot amount at 2 and the thirteen listed counters at
// 0.
TEST(gPlayer_Solitaire, NewProfileAndCounters) {
  gPlayer_Solitaire player;
  EXPECT_EQ(player.GetCounter("player_slots_amount"), 2);
  for (const char* name : {"player_back_id", "player_faces_id", "player_money", "player_money_counter",
                           "player_shuffle_amount", "player_shuffle_counter", "player_joker_amount",
                           "player_joker_counter", "player_strike_counter", "player_strike_counter_max",
                           "player_undo_amount", "player_undo_counter", "player_undo_bought"}) {
    EXPECT_TRUE(player.GetPlist().Has(name)) << name;
    EXPECT_EQ(player.GetCounter(name), 0) << name;
  }
  EXPECT_EQ(player.GetPlist().Entries().size(), 14u);
  EXPECT_FLOAT_EQ(player.GetSoundVolume(), 0.5f);
  EXPECT_TRUE(player.IsGameCursor());

  std::vector<std::string> heard;
  // The callback gets the data pointer back with each changed key; adding money also raises its
  // running total player_money_counter, which is reported before player_money itself.
  player.SetCounterListener(&heard, [](void* data, const char* key) { static_cast<std::vector<std::string>*>(data)->push_back(key); });
  player.AddCounter("player_money", 30);
  EXPECT_EQ(player.GetCounter("player_money"), 30);
  EXPECT_EQ(player.GetCounter("player_money_counter"), 30);
  EXPECT_EQ(heard, (std::vector<std::string>{"player_money_counter", "player_money"}));
  // Subtracting 50 from 30 stops at 0 and leaves the running total at 30.
  player.SubtractCounter("player_money", 50);
  EXPECT_EQ(player.GetCounter("player_money"), 0);
  EXPECT_EQ(player.GetCounter("player_money_counter"), 30);
  player.AddCounter("player_money", 5);
  player.SubtractCounter("player_money", 5);
  EXPECT_EQ(player.GetCounter("player_money"), 0);
  // A counter the profile does not hold yet is created by the first addition.
  player.AddCounter("new_counter", 3);
  EXPECT_EQ(player.GetCounter("new_counter"), 3);
  // Clears the callback and its data pointer so the profile no longer refers to the local vector.
  player.SetCounterListener(nullptr, nullptr);
}

// Amounts at the ends of a counter's range (a price or a reward read from a
// damaged file) stop at the counter's end; nothing wraps round to the other
// sign, and the money never grows past what a counter holds.
TEST(gPlayer_Solitaire, CounterArithmeticStaysInRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Worked cases: 0 minus INT32_MIN would be 2^31 and stops at INT32_MAX; INT32_MIN minus
  // INT32_MIN is 0; 30 minus 50 stops at 0 rather than -20; adding INT32_MIN to 0 gives INT32_MIN,
  // so an addition may go negative.
  const struct {
    const char* what;
    int32_t start;
    bool subtract;
    int32_t amount;
    int32_t result;
  } cases[] = {
      {"the lowest amount subtracted from nothing", 0, true, kMin, kMax},
      {"a negative amount subtracted near the top", kMax - 5, true, -10, kMax},
      {"the lowest amount subtracted from the lowest value", kMin, true, kMin, 0},
      {"more than there is", 30, true, 50, 0},
      {"the highest amount added to the top", kMax, false, kMax, kMax},
      {"the lowest amount added to the bottom", kMin, false, kMin, kMin},
      {"the lowest amount added to nothing", 0, false, kMin, kMin},
      {"an ordinary sum", 7, false, 5, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gPlayer_Solitaire player;
    player.SetCounter("player_joker_amount", c.start);
    if (c.subtract) {
      player.SubtractCounter("player_joker_amount", c.amount);
    } else {
      player.AddCounter("player_joker_amount", c.amount);
    }
    EXPECT_EQ(player.GetCounter("player_joker_amount"), c.result);
  }
  // The money's running total stops at the top too.
  gPlayer_Solitaire player;
  // The second addition of INT32_MAX would overflow both the money and its running total; each
  // stays at INT32_MAX.
  player.AddCounter("player_money", kMax);
  player.AddCounter("player_money", kMax);
  EXPECT_EQ(player.GetCounter("player_money"), kMax);
  EXPECT_EQ(player.GetCounter("player_money_counter"), kMax);
}

TEST(gPlayer_Solitaire, PacksAndDifficulty) {
  gPlayer_Solitaire player;
  // OpenPack creates a record of one level in the difficulty 0 list; the difficulty 1 list has
  // none yet.
  player.OpenPack("Pack01", 0);
  ASSERT_NE(player.FindPackProgress("Pack01", 0), nullptr);
  EXPECT_EQ(player.FindPackProgress("Pack01", 0)->levels.size(), 1u);
  EXPECT_EQ(player.FindPackProgress("Pack01", 1), nullptr);
  player.GetLevelInfo("Pack01", 0, 0)->progress = {4};
  player.OpenPack("Pack01", 0);  // an existing record is left alone
  EXPECT_EQ(player.GetLevelInfo("Pack01", 0, 0)->progress, std::vector<uint32_t>{4});
  EXPECT_FALSE(player.IsSecondPackOpen());
  player.OpenPack("Pack02", 0);
  EXPECT_TRUE(player.IsSecondPackOpen());
  player.OpenNextLevel("Pack02", 0);
  player.GetLevelInfo("Pack02", 1, 0)->progress = {2, 3};
  // The easy total sums the difficulty 0 records, Pack01's 4 plus Pack02's second level 2+3, so 9;
  // nothing is open at difficulty 1.
  EXPECT_EQ(player.GetEasyTotal(), 9);
  EXPECT_EQ(player.GetHardTotal(), 0);
  // Any other difficulty means the current list.
  EXPECT_EQ(player.FindPackProgress("Pack01", 7), player.FindPackProgress("Pack01", 0));
  // Now 7 resolves to difficulty 1, where Pack01 has no record; OpenPack with -1 opens it in that
  // current list.
  player.SetDifficulty(1);
  EXPECT_EQ(player.FindPackProgress("Pack01", 7), nullptr);
  player.OpenPack("Pack01", -1);
  EXPECT_NE(player.FindPackProgress("Pack01", 1), nullptr);
  player.SetLastLevel("Pack01", 3);
  EXPECT_EQ(player.FindPackProgress("Pack01", 1)->last_level, 3);
  // At difficulty 0, Pack01 scores 4 and Pack02 scores 5, so a threshold of 4 counts both and a
  // threshold of 5 counts only Pack02.
  EXPECT_EQ(player.CountPacksWithScore(4, 0), 2);
  EXPECT_EQ(player.CountPacksWithScore(5, 0), 1);

  // A record of a pack that is gone from the data is skipped.
  const auto totals = [](const std::string& name) { return name == "Pack01" ? 4 : -1; };
  // Only Pack01 gets a total, 4, which its score of 4 reaches; Pack02 and Removed get -1 and are
  // skipped, and a null totals function counts nothing.
  EXPECT_EQ(player.CountPacksCompleted(0, totals), 1);
  player.OpenPack("Removed", 0);
  EXPECT_EQ(player.CountPacksCompleted(0, totals), 1);
  EXPECT_EQ(player.CountPacksCompleted(0, nullptr), 0);

  // ResetCounters also sets the difficulty back to 0 and clears the in-app purchase flag.
  player.ResetCounters();
  EXPECT_EQ(player.GetDifficulty(), 0);
  EXPECT_FALSE(player.IsInAppBought());
}

TEST(gPlayer_Solitaire, CopyAndBinaryRoundTrip) {
  qor_test::TempFolder folder;
  gPlayer_Solitaire player;
  player.SetName(L"Ünï");
  player.Items()["hint"] = 4;
  player.AddCounter("player_money", 12);
  player.OpenPack("Pack01", 1);
  player.GetLevelInfo("Pack01", 0, 1)->progress = {10, 0};
  player.SetDifficulty(1);
  player.SetInAppBought(true);

  // The copy keeps the current difficulty 1, so -1 finds the same record as 1, and it holds its
  // own pack records rather than the original's.
  gPlayer_Solitaire copy(player);
  EXPECT_EQ(copy.GetName(), L"Ünï");
  EXPECT_EQ(copy.FindPackProgress("Pack01", -1), copy.FindPackProgress("Pack01", 1));
  EXPECT_NE(copy.FindPackProgress("Pack01", 1), player.FindPackProgress("Pack01", 1));

  QOR::JCBinaryStream out;
  ASSERT_TRUE(out.OpenWrite(folder.Path("player.bin")));
  // The fields checked below (name, item, money total, difficulty, purchase flag and level values)
  // must survive the write and the read into a fresh profile.
  ASSERT_TRUE(player.SaveBinary(out));
  out.Close();
  gPlayer_Solitaire read;
  QOR::JCBinaryStream in;
  ASSERT_TRUE(in.OpenRead(folder.Path("player.bin")));
  ASSERT_TRUE(read.LoadBinary(in));
  EXPECT_EQ(read.GetName(), L"Ünï");
  EXPECT_EQ(read.Items().at("hint"), 4);
  EXPECT_EQ(read.GetCounter("player_money_counter"), 12);
  EXPECT_EQ(read.GetDifficulty(), 1);
  EXPECT_TRUE(read.IsInAppBought());
  ASSERT_NE(read.GetLevelInfo("Pack01", 0, 1), nullptr);
  EXPECT_EQ(read.GetLevelInfo("Pack01", 0, 1)->progress, (std::vector<uint32_t>{10, 0}));
  in.Close();

  // A stream cut anywhere fails to load and never loops over a damaged count.
  const std::string whole = qor_test::TempFolder::Read(folder.Path("player.bin"));
  // Every third prefix length from 0 upward, the empty file included, must make LoadBinary return
  // false.
  for (size_t cut = 0; cut < whole.size(); cut += 3) {
    qor_test::TempFolder::Write(folder.Path("cut.bin"), whole.substr(0, cut));
    QOR::JCBinaryStream part;
    ASSERT_TRUE(part.OpenRead(folder.Path("cut.bin")));
    gPlayer_Solitaire partial;
    EXPECT_FALSE(partial.LoadBinary(part)) << cut;
  }
  // The four bytes at the item count's offset are overwritten so the count reads as a huge value;
  // loading must fail instead of trying to read that many items.
  std::string huge = whole;
  const size_t items = 4 + 6 + 4 + 4 + 1 + 1;  // name length, "Ünï" in UTF-8, volumes, flags
  huge[items] = '\xff';
  huge[items + 1] = '\xff';
  huge[items + 2] = '\xff';
  huge[items + 3] = '\x7f';
  qor_test::TempFolder::Write(folder.Path("huge.bin"), huge);
  QOR::JCBinaryStream damaged;
  ASSERT_TRUE(damaged.OpenRead(folder.Path("huge.bin")));
  gPlayer_Solitaire bad;
  EXPECT_FALSE(bad.LoadBinary(damaged));
}

}  // namespace
