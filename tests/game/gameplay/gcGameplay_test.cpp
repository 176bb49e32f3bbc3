#include "game/gameplay/gcGameplay.h"
#include "game/shell/JCTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/gui/JCWindow_Simple.h"
#include "engine/services/G_TROPHY.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/gameplay/gcScoreMultiplier.h"
#include "game/gameplay/sgCommands.h"
#include "game/gameplay/gcScoreText.h"
#include "game/shell/gcGameEvents.h"
#include "engine/core/JCFileSystem.h"
#include "engine/gui/JCWindowManager.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"
#include "engine/core/JCStringTable.h"

namespace {

using QOR::gcGameplay;
using QOR::gcLevelDriver;
using QOR::gcMove;
using QOR::JCRandomTypeTable;

// ------------------------------------------------------------ pure rules

TEST(JCRandomTypeTable, EveryDrawIsAListedTypeEvenWhenWeightsSumBelowOne) {
  JCRandomTypeTable table;
  table.Add("player_joker_amount", 0.2f);
  table.Add("player_shuffle_amount", 0.1f);  // the weights sum to 0.3
  table.GetRandom().SetSeed(5);
  std::map<std::string, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[table.Pick()];
  EXPECT_EQ(seen.count(""), 0u) << "a draw answered no type";
  EXPECT_GT(seen["player_joker_amount"], seen["player_shuffle_amount"]);
  EXPECT_GT(seen["player_shuffle_amount"], 0);
}

TEST(JCRandomTypeTable, PickAmongAllowedIsBoundedAndNeverLeavesTheFilter) {
  JCRandomTypeTable table;
  table.Add("remove_specials", 0.7f);
  table.Add("player_joker_amount", 0.3f);
  auto counters = [](const std::string& type) { return type.rfind("player_", 0) == 0; };
  for (int i = 0; i < 500; ++i) EXPECT_EQ(table.Pick(counters), "player_joker_amount");
  // No counter bonus at all: one answer, empty, without spinning.
  JCRandomTypeTable none;
  none.Add("remove_specials", 1.0f);
  EXPECT_EQ(none.Pick(counters), "");
  EXPECT_EQ(JCRandomTypeTable().Pick(), "");
}

TEST(JCRandomTypeTable, SameSeedSameDrawsAndLoadReadsOnlyWeightedChildren) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      "<bonuses><b type='a' probability='0.5'/><b type='b' probability='0.5'/>"
      "<b type='a' value='2' text='x'/><b type='c' probability='-1'/></bonuses>"));
  JCRandomTypeTable one, two;
  one.Load(doc.child("bonuses"));
  two.Load(doc.child("bonuses"));
  ASSERT_EQ(one.GetEntries().size(), 3u);
  EXPECT_EQ(one.GetEntries()[2].probability, 0.0f);  // a negative weight counts as none
  one.GetRandom().SetSeed(42);
  two.GetRandom().SetSeed(42);
  for (int i = 0; i < 50; ++i) {
    const std::string a = one.Pick();
    EXPECT_EQ(a, two.Pick());
    EXPECT_NE(a, "c");
  }
}

TEST(gcGameplayRules, AnotherThrow) {
  struct Case {
    int frame;
    std::vector<int32_t> throws;
    bool another;
  };
  const Case cases[] = {
      {4, {}, true},          {4, {7}, true},          {4, {7, 2}, false},  {4, {10}, false},
      {4, {3, 7}, false},     {10, {10}, true},        {10, {10, 10}, true}, {10, {6, 3}, false},
      {10, {6, 4}, true},     {10, {10, 10, 10}, false}, {10, {6, 4, 5}, false}, {1, {0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " with " + std::to_string(c.throws.size()) + " throws");
    EXPECT_EQ(gcGameplay::IsAnotherThrow(c.frame, c.throws), c.another);
  }
}

TEST(gcGameplayRules, ScoreKeyBySpecialCards) {
  EXPECT_STREQ(gcGameplay::ScoreKey(false, false), "no_special");
  EXPECT_STREQ(gcGameplay::ScoreKey(true, false), "special_one");
  EXPECT_STREQ(gcGameplay::ScoreKey(false, true), "special_one");
  EXPECT_STREQ(gcGameplay::ScoreKey(true, true), "special_two");
}

// ------------------------------------------------------------ levels

class GameplayLevel : public ::testing::Test {
 protected:
  // `withGame`: a recording game controller stands in for the real one.
  void Start(const std::string& edition, const std::function<void(QOR::gcGlobals&)>& beforeInit = {},
             bool withGame = false) {
    StartWith([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.recordingGame = withGame;
      o.beforeInit = beforeInit;
    });
  }
  // The same over the world's options as `choose` sets them.
  void StartWith(const std::function<void(QOR::gcTestWorldOptions&)>& choose) {
    world = std::make_unique<QOR::gcTestWorld>(choose);
    ASSERT_TRUE(world->Ok()) << world->Error();
    gameplay = std::make_unique<gcGameplay>(&world->Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
    QOR::gPlayer_Solitaire& player = world->Player();
    player.SetCounter("player_joker_amount", 3);
    player.SetCounter("player_shuffle_amount", 3);
    player.SetCounter("player_undo_amount", 5);
  }
  void TearDown() override {
    driver.reset();
    gameplay.reset();
    world.reset();
  }
  QOR::gPlayer_Solitaire& Player() { return world->Player(); }
  int Counter(const char* key) { return Player().GetCounter(key); }
  int Value(const char* key) { return gameplay->GetLevelValues().GetInt(key); }
  QOR::gcBoard& Board() { return *gameplay->GetBoard(); }
  bool Load(const std::string& key, uint32_t seed, int pack = 0, int level = 0) {
    return driver->Load(key, seed, pack, level);
  }
  // The points a removal of these cards earns now.
  int Points(bool a, bool b) {
    return gameplay->GetScoreTable().GetInt(gcGameplay::ScoreKey(a, b)) * gameplay->GetMultiplier()->GetValue();
  }
  // Plays a simple solver's moves until the level ends: any removal first,
  // else a deal. Answers the moves made.
  int Solve(int limit = 2000) {
    int moves = 0;
    while (!driver->IsEnded() && moves < limit) {
      std::vector<gcMove> legal = driver->ListMoves();
      if (legal.empty()) break;
      auto removal = std::find_if(legal.begin(), legal.end(),
                                  [](const gcMove& m) { return m.kind == gcMove::kPair || m.kind == gcMove::kChain; });
      const gcMove move = removal != legal.end() ? *removal : gcMove{gcMove::kDeal};
      driver->Play(move);
      ++moves;
    }
    return moves;
  }
  std::string Board_() { return PilesOf(driver->StateJson()); }
  // Plays the solver over deals of successive seeds until one is won (every
  // special card removed); the money then holds exactly what that level scored.
  bool WinSomeDeal(const std::string& key) {
    for (uint32_t seed = 100; seed < 160; ++seed) {
      Player().SetCounter("player_money", 0);
      if (!Load(key, seed)) return false;
      Solve();
      if (driver->IsEnded() && Board().GetRemovedSpecialCount() == Board().GetSpecialCount()) {
        EXPECT_EQ(Value("score_earned"), Counter("player_money"));
        EXPECT_GT(Value("score_earned"), 0);
        return true;
      }
    }
    return false;
  }
  // Deals until a move of this kind is legal; false when the level ends first.
  bool DealUntil(gcMove::Kind kind, gcMove& found) {
    for (int guard = 0; guard < 100 && !driver->IsEnded(); ++guard) {
      for (const gcMove& m : driver->ListMoves())
        if (m.kind == kind) {
          found = m;
          return true;
        }
      if (!driver->Play(gcMove{gcMove::kDeal})) return false;
    }
    return false;
  }
  // Loads the level with the first seed from `seed` on whose deal a move of
  // this kind comes before the level's end.
  gcMove LoadWith(gcMove::Kind kind, const std::string& key, uint32_t seed, int pack = 0, int level = 0) {
    gcMove found;
    for (uint32_t s = seed; s < seed + 40; ++s) {
      Player().SetCounter("player_money", 0);
      Player().SetCounter("player_money_counter", 0);
      EXPECT_TRUE(Load(key, s, pack, level));
      if (DealUntil(kind, found)) return found;
    }
    ADD_FAILURE() << "no seed gives a " << QOR::MoveKindName(kind);
    return found;
  }
  static std::string PilesOf(const std::string& state) { return state.substr(0, state.find(",\"level\":")); }

  std::unique_ptr<QOR::gcTestWorld> world;
  std::unique_ptr<gcGameplay> gameplay;
  std::unique_ptr<gcLevelDriver> driver;
};

TEST_F(GameplayLevel, MissingLevelLeavesNoLevelLoaded) {
  Start("pair");
  // A missing file, and a file that is no level (a pack's description).
  for (const char* key : {"Pack01 no_such_level.xml", "Pack01 Description.xml"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(gameplay->StartLevel(key));
    EXPECT_FALSE(gameplay->IsLevelLoaded());
  }
}

// The HUD's level number and pack name: those of the current pack's level,
// and none for a level that is no pack's (never "Level 0").
TEST_F(GameplayLevel, TheLevelNumberAndPackNameAreThoseOfTheCurrentPackLevel) {
  Start("pair");
  QOR::gPackList* packs = QOR::gcGlobals::Instance().GetPackList();
  ASSERT_NE(packs, nullptr);
  packs->SetCurrentPackName("Pack01");
  packs->SetCurrentLevelIndex(2);
  ASSERT_TRUE(gameplay->StartLevel("Pack01 level03.xml"));
  EXPECT_EQ(gameplay->GetLevelValues().GetString("name_level"), "Level 3");
  EXPECT_NE(gameplay->GetLevelValues().GetString("name_pack"), "");
  packs->SetCurrentPackName("");
  packs->SetCurrentLevelIndex(-1);
  ASSERT_TRUE(gameplay->StartLevel("Pack01 level03.xml"));
  EXPECT_EQ(gameplay->GetLevelValues().GetString("name_level"), "");
  EXPECT_EQ(gameplay->GetLevelValues().GetString("name_pack"), "");
}

TEST_F(GameplayLevel, PairLevelScoresEachRemovalAndIsWonBySolver) {
  Start("pair");
  const gcMove found = LoadWith(gcMove::kPair, "Pack01 level02.xml", 1);
  ASSERT_GE(found.first, 0);
  const gcMove* pair = &found;
  EXPECT_EQ(Value("score_earned"), 0);
  EXPECT_EQ(Value("score_start"), 0);
  EXPECT_EQ(gameplay->GetLevelValues().GetString("name_level"), "Level 1");
  EXPECT_EQ(gameplay->GetLevelValues().GetString("name_pack"), "First Steps");
  const int moneyBefore = Counter("player_money");
  // The first removal, scored by hand from the score table.
  const QOR::gcCard* a = driver->FindCard(pair->first);
  const QOR::gcCard* b = driver->FindCard(pair->second);
  const int expected = Points(a->IsSpecial(), b->IsSpecial());
  const int actions = Value("actions");
  ASSERT_TRUE(driver->Play(*pair));
  EXPECT_EQ(Value("score_earned"), expected);
  EXPECT_EQ(Counter("player_money"), moneyBefore + expected);
  EXPECT_EQ(Counter("player_money_counter"), moneyBefore + expected);
  EXPECT_EQ(Value("actions"), actions + 1);
  EXPECT_TRUE(a->IsRemoved() && b->IsRemoved());
  Solve();
  EXPECT_TRUE(driver->IsEnded());
  EXPECT_EQ(Value("score_earned"), Counter("player_money") - moneyBefore);
  // A simple solver wins a level on some deal, a small one and a large one.
  EXPECT_TRUE(WinSomeDeal("Pack01 level02.xml"));
  EXPECT_TRUE(WinSomeDeal("Pack03 level01.xml"));
}

TEST_F(GameplayLevel, MultiplierAboveOneMultipliesThePoints) {
  Start("pair");
  const gcMove pair = LoadWith(gcMove::kPair, "Pack01 level02.xml", 3);
  ASSERT_GE(pair.first, 0);
  // One action fills a whole level of an hour: the value rises at the next frame.
  gameplay->GetMultiplier()->Configure(1, 3600.0f, 0.0f);
  gameplay->GetMultiplier()->AddAction();
  gameplay->GetMultiplier()->AddAction();
  gameplay->Update();
  const int value = gameplay->GetMultiplier()->GetValue();
  ASSERT_GT(value, 1);
  EXPECT_EQ(Value("multipler_value"), value);
  const int before = Value("score_earned");
  const QOR::gcCard* a = driver->FindCard(pair.first);
  const QOR::gcCard* b = driver->FindCard(pair.second);
  const int expected = gameplay->GetScoreTable().GetInt(gcGameplay::ScoreKey(a->IsSpecial(), b->IsSpecial())) * value;
  ASSERT_GT(expected, 0);
  ASSERT_TRUE(driver->Play(pair));
  EXPECT_EQ(Value("score_earned") - before, expected);
  EXPECT_EQ(Counter("player_money"), expected);
}

TEST_F(GameplayLevel, PairUndoTakesTheScoreBackButNotTheMoneyCounter) {
  Start("pair");
  const gcMove pair = LoadWith(gcMove::kPair, "Pack01 level02.xml", 1);
  ASSERT_GE(pair.first, 0);
  const std::string start = Board_();
  const int actions = Value("actions");
  ASSERT_TRUE(driver->Play(pair));
  const int earned = Value("score_earned");
  const int counter = Counter("player_money_counter");
  ASSERT_GT(earned, 0);
  ASSERT_TRUE(driver->Undo());
  EXPECT_EQ(Value("score_earned"), 0);
  EXPECT_EQ(Counter("player_money"), 0);
  EXPECT_EQ(Counter("player_money_counter"), counter);
  EXPECT_EQ(Counter("player_undo_amount"), 4);
  EXPECT_EQ(Counter("player_undo_counter"), 1);
  EXPECT_EQ(Value("actions"), actions);
  EXPECT_EQ(Board_(), start);
  // Money spent meanwhile: the undo stops at 0.
  ASSERT_TRUE(driver->Play(pair));
  Player().SetCounter("player_money", 1);
  ASSERT_TRUE(driver->Undo());
  EXPECT_EQ(Counter("player_money"), 0);
}

TEST_F(GameplayLevel, UndoNeedsAnUndoItemAndAMove) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 1));
  gameplay->OnCommand("level_undo");  // nothing on the stack
  EXPECT_EQ(Counter("player_undo_amount"), 5);
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kDeal}));
  Player().SetCounter("player_undo_amount", 0);
  EXPECT_FALSE(driver->Undo());
  EXPECT_EQ(gameplay->GetCommandStack()->Size(), 1u);
  EXPECT_EQ(Counter("player_undo_counter"), 0);
}

TEST_F(GameplayLevel, ChainRemovalScoresAgainstTheCurrentCardAndItsUndoKeepsTheScore) {
  Start("chain");
  const gcMove found = LoadWith(gcMove::kChain, "Pack01 level02.xml", 2);
  ASSERT_GE(found.first, 0);
  const gcMove* chain = &found;
  const QOR::gcCard* card = driver->FindCard(chain->first);
  const QOR::gcCard* current = Board().GetDeck().GetCurrentCard();
  ASSERT_NE(current, nullptr);
  const int expected = Points(card->IsSpecial(), current->IsSpecial());
  ASSERT_TRUE(driver->Play(*chain));
  EXPECT_EQ(Value("score_earned"), expected);
  EXPECT_EQ(Board().GetDeck().GetCurrentCard(), card);
  ASSERT_TRUE(driver->Undo());
  EXPECT_EQ(Value("score_earned"), expected);
  EXPECT_EQ(Counter("player_money"), expected);
  EXPECT_FALSE(card->IsRemoved());
}

// Each edition's help says what undo does with the points of its removal,
// as the undo of that removal does it.
TEST_F(GameplayLevel, TheHelpSaysWhatUndoDoesWithThePointsInEveryEdition) {
  struct Case {
    const char* edition;
    gcMove::Kind kind;
    const char* line;  // the edition's help line on undo
    const char* said;  // what it must say of this removal
  };
  const Case cases[] = {
      {"pair", gcMove::kPair, "help_undo_1", "a pair's points go too"},
      {"bowling", gcMove::kPair, "help_undo_1", "a pair's points go too"},
      {"chain", gcMove::kChain, "help_undo_chain_1", "a chain step's points stay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    TearDown();
    Start(c.edition);
    const gcMove move = LoadWith(c.kind, "Pack01 level02.xml", 2);
    ASSERT_GE(move.first, 0);
    ASSERT_TRUE(driver->Play(move));
    const int earned = Value("score_earned");
    ASSERT_GT(earned, 0);
    ASSERT_TRUE(driver->Undo());
    const bool pointsBack = Value("score_earned") == 0;
    EXPECT_EQ(pointsBack, c.kind == gcMove::kPair);
    const std::wstring help = QOR::gcGlobals::Instance().GetStringTable()->GetWide(c.line);
    const std::string said = c.said;
    EXPECT_NE(help.find(std::wstring(said.begin(), said.end())), std::wstring::npos);
  }
}

// After a chain step the card it took stays the current one (marked removed
// in the slot): the joker turns that card, its undo gives the joker back and
// leaves the step as it was, and the step's undo then brings the card back.
// A removed card that is no longer the current one stays refused.
TEST_F(GameplayLevel, ChainJokerTurnsTheCurrentCardAfterAChainStep) {
  Start("chain");
  const gcMove found = LoadWith(gcMove::kChain, "Pack01 level02.xml", 2);
  ASSERT_GE(found.first, 0);
  QOR::gcCard* card = driver->FindCard(found.first);
  ASSERT_TRUE(driver->Play(found));
  ASSERT_TRUE(card->IsRemoved());
  ASSERT_EQ(Board().GetDeck().GetCurrentCard(), card);
  const gcMove joker{gcMove::kJoker, card->GetId()};
  const std::vector<gcMove> moves = driver->ListMoves();
  ASSERT_NE(std::find(moves.begin(), moves.end(), joker), moves.end()) << "the driver lists the joker";
  const int jokers = Counter("player_joker_amount");
  ASSERT_TRUE(driver->Play(joker));
  EXPECT_TRUE(card->IsJoker());
  EXPECT_EQ(Counter("player_joker_amount"), jokers - 1);
  EXPECT_EQ(Counter("player_joker_counter"), 1);
  // Every free card follows a joker.
  for (const gcMove& m : driver->ListMoves()) {
    if (m.kind == gcMove::kChain) {
      EXPECT_TRUE(Board().GetDeck().IsChainMatch(card, driver->FindCard(m.first)));
    }
  }

  ASSERT_TRUE(driver->Undo());
  EXPECT_FALSE(card->IsJoker());
  EXPECT_TRUE(card->IsRemoved());
  EXPECT_EQ(Board().GetDeck().GetCurrentCard(), card);
  EXPECT_EQ(Counter("player_joker_amount"), jokers);
  EXPECT_EQ(Counter("player_joker_counter"), 0);
  ASSERT_TRUE(driver->Undo());
  EXPECT_FALSE(card->IsRemoved());
  EXPECT_NE(Board().GetDeck().GetCurrentCard(), card);

  // Taken again, then followed by a dealt card: the taken card is out of play.
  ASSERT_TRUE(driver->Play(found));
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kDeal}));
  ASSERT_NE(Board().GetDeck().GetCurrentCard(), card);
  const size_t held = gameplay->GetCommandStack()->Size();
  EXPECT_FALSE(gameplay->GetCommandStack()->Execute(new QOR::sgCommand_JokerUse(card)));
  EXPECT_EQ(gameplay->GetCommandStack()->Size(), held);
  EXPECT_FALSE(card->IsJoker());
}

TEST_F(GameplayLevel, ChainLevelIsPlayedToItsEnd) {
  Start("chain");
  ASSERT_TRUE(Load("Pack01 level01.xml", 4));
  Solve();
  EXPECT_TRUE(driver->IsEnded());
  EXPECT_EQ(Value("score_earned"), Counter("player_money"));
  EXPECT_TRUE(WinSomeDeal("Pack01 level02.xml"));
  EXPECT_TRUE(WinSomeDeal("Pack03 level01.xml"));
}

TEST_F(GameplayLevel, JokerAndReshuffleUsedAndUndoneGiveTheCountersBack) {
  for (const char* edition : {"pair", "chain"}) {
    SCOPED_TRACE(edition);
    TearDown();
    Start(edition);
    ASSERT_TRUE(Load("Pack01 level01.xml", 7));
    const std::string start = Board_();
    std::vector<gcMove> moves = driver->ListMoves();
    auto joker = std::find_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kJoker; });
    ASSERT_NE(joker, moves.end());
    ASSERT_TRUE(driver->Play(*joker));
    EXPECT_TRUE(driver->FindCard(joker->first)->IsJoker());
    EXPECT_EQ(Counter("player_joker_amount"), 2);
    EXPECT_EQ(Counter("player_joker_counter"), 1);
    ASSERT_TRUE(driver->Undo());
    EXPECT_FALSE(driver->FindCard(joker->first)->IsJoker());
    EXPECT_EQ(Counter("player_joker_amount"), 3);
    EXPECT_EQ(Counter("player_joker_counter"), 0);
    ASSERT_TRUE(driver->Play(gcMove{gcMove::kShuffle}));
    EXPECT_EQ(Counter("player_shuffle_amount"), 2);
    EXPECT_EQ(Counter("player_shuffle_counter"), 1);
    ASSERT_TRUE(driver->Undo());
    EXPECT_EQ(Counter("player_shuffle_amount"), 3);
    EXPECT_EQ(Counter("player_shuffle_counter"), 0);
    EXPECT_EQ(Board_(), start);
  }
}

TEST_F(GameplayLevel, JokerWithNoneLeftDoesNothing) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 1));
  Player().SetCounter("player_joker_amount", 0);
  gameplay->OnCommand("level_use_joker");
  EXPECT_FALSE(gameplay->IsJokerArmed());
  EXPECT_EQ(gameplay->GetCommandStack()->Size(), 0u);
}

TEST_F(GameplayLevel, LevelEndsWhenTheStockIsEmptyAndNoPassRemains) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 1));
  int deals = 0;
  while (!driver->IsEnded() && deals < 200) {
    driver->Play(gcMove{gcMove::kDeal});
    ++deals;
  }
  EXPECT_TRUE(driver->IsEnded());
  EXPECT_EQ(Board().GetDeckPanel().GetStock().Count(), 0);
  EXPECT_EQ(Board().GetDeckPanel().GetCurrentReservePile(), Board().GetDeckPanel().GetReservePileCount());
  EXPECT_TRUE(driver->ListMoves().empty());
  // The end is counted once, whatever signals follow.
  const int strikes = Counter("player_strike_counter");
  const int result = gameplay->GetEndResult();
  QOR::gcGlobals::Instance().GetEventBus()->Send(QOR::kEventLevelCleared, false);
  gameplay->OnCommand("level_take_from_add_deck");
  driver->Settle();
  EXPECT_EQ(Counter("player_strike_counter"), strikes);
  EXPECT_EQ(gameplay->GetEndResult(), result);
}

TEST_F(GameplayLevel, RefundsDuringTheTutorialComeOnceWhateverReachesThem) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 9));
  Player().SetPassedTutorial(false);
  std::vector<gcMove> moves = driver->ListMoves();
  auto joker = std::find_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kJoker; });
  ASSERT_NE(joker, moves.end());
  ASSERT_TRUE(driver->Play(*joker));
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kShuffle}));  // also gives the joker back (the card is dealt anew)
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kShuffle}));
  EXPECT_EQ(Counter("player_joker_amount"), 3);
  EXPECT_EQ(Counter("player_shuffle_amount"), 1);
  Player().SetCounter("player_undo_amount", 0);
  gameplay->OnCommand("level_close_levels");
  gameplay->Unload();  // the second refund finds nothing left
  EXPECT_EQ(Counter("player_joker_amount"), 3);
  EXPECT_EQ(Counter("player_shuffle_amount"), 3);
  EXPECT_EQ(Counter("player_undo_amount"), 1);
}

// A tutorial player gets back at a restart every joker the level took, also
// one spent on a pair, but never one a reshuffle already gave back.
TEST_F(GameplayLevel, ARestartDuringTheTutorialGivesEachJokerBackOnce) {
  struct Case {
    const char* name;
    bool pairWithIt;
    int shuffles;
  };
  const Case cases[] = {
      {"joker, pair with it, restart", true, 0},
      {"joker, reshuffle, restart", false, 1},
      {"joker, pair with it, reshuffle, restart", true, 1},
  };
  Start("pair");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player().SetCounter("player_joker_amount", 3);
    Player().SetCounter("player_shuffle_amount", 3);
    ASSERT_TRUE(Load("Pack01 level01.xml", 9));
    Player().SetPassedTutorial(false);
    std::vector<gcMove> moves = driver->ListMoves();
    auto joker = std::find_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kJoker; });
    ASSERT_NE(joker, moves.end());
    const int32_t card = joker->first;
    ASSERT_TRUE(driver->Play(*joker));
    if (c.pairWithIt) {
      ASSERT_TRUE(driver->Play(gcMove{gcMove::kDeal}));  // a slot card to pair the joker with
      moves = driver->ListMoves();
      auto pair = std::find_if(moves.begin(), moves.end(), [card](const gcMove& m) {
        return m.kind == gcMove::kPair && (m.first == card || m.second == card);
      });
      ASSERT_NE(pair, moves.end());
      ASSERT_TRUE(driver->Play(*pair));
      EXPECT_TRUE(driver->FindCard(card)->IsRemoved());
    }
    for (int i = 0; i < c.shuffles; ++i) ASSERT_TRUE(driver->Play(gcMove{gcMove::kShuffle}));
    EXPECT_EQ(Counter("player_joker_amount"), c.pairWithIt ? 2 : 3);
    gameplay->OnCommand("level_restart");
    driver->Settle();
    EXPECT_EQ(Counter("player_joker_amount"), 3);
    EXPECT_EQ(Counter("player_shuffle_amount"), 3);
    gameplay->Unload();  // nothing is given twice
    EXPECT_EQ(Counter("player_joker_amount"), 3);
  }
}

TEST_F(GameplayLevel, NoRefundAfterTheTutorial) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 9));
  Player().SetPassedTutorial(true);
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kShuffle}));
  gameplay->OnCommand("level_close_levels");
  EXPECT_EQ(Counter("player_shuffle_amount"), 2);
}

TEST_F(GameplayLevel, PauseCountsAndExtraResumesDoNotBankAPause) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 1));
  gameplay->OnCommand("level_resume");
  gameplay->OnCommand("level_resume");
  gameplay->OnCommand("level_pause");
  EXPECT_EQ(gameplay->GetPauseCount(), 1);
  EXPECT_FALSE(gameplay->OnPointerDown(1));  // input does nothing while paused
  EXPECT_TRUE(driver->ListMoves().empty());
  gameplay->OnCommand("level_pause");
  gameplay->OnCommand("level_resume");
  EXPECT_EQ(gameplay->GetPauseCount(), 1);
  gameplay->OnCommand("level_resume");
  EXPECT_EQ(gameplay->GetPauseCount(), 0);
  EXPECT_FALSE(driver->ListMoves().empty());
}

TEST_F(GameplayLevel, CounterBonusIsAddedAndTakenBackWithItsPair) {
  Start("pair");
  const gcMove found = LoadWith(gcMove::kPair, "Pack01 level02.xml", 1);
  ASSERT_GE(found.first, 0);
  const gcMove* pair = &found;
  JCRandomTypeTable& table = gameplay->GetBonusTable();
  table.Clear();
  table.Add("player_joker_amount", 1.0f);
  driver->FindCard(pair->first)->MarkBonus();
  const int jokers = Counter("player_joker_amount");
  ASSERT_TRUE(driver->Play(*pair));
  ASSERT_EQ(gameplay->GetScoreHistory().size(), 1u);
  EXPECT_EQ(gameplay->GetScoreHistory()[0].bonusType, "player_joker_amount");
  const int added = Counter("player_joker_amount") - jokers;
  EXPECT_GE(added, 0);
  ASSERT_TRUE(driver->Undo());
  EXPECT_EQ(Counter("player_joker_amount"), jokers);
  EXPECT_TRUE(gameplay->GetScoreHistory().empty());
  // A player in the tutorial draws only counter bonuses: a table without one
  // gives no bonus at once (no redraw loop), and nothing is removed.
  Player().SetPassedTutorial(false);
  table.Clear();
  table.Add("clear_specials", 1.0f);
  const int removed = Board().GetRemovedSpecialCount();
  EXPECT_EQ(gameplay->ApplyBonus(), "");
  ASSERT_TRUE(driver->Play(*pair));
  EXPECT_EQ(gameplay->GetScoreHistory().back().bonusType, "");
  EXPECT_LE(Board().GetRemovedSpecialCount(), removed + 2);
}

// The bonus that clears the remaining specials waits until the pair that drew
// it counts as removed: no card is removed (and scored) twice, and the pair's
// undo takes back only that pair's own points.
TEST_F(GameplayLevel, SpecialsBonusRunsAfterItsPairAndScoresEachCardOnce) {
  Start("pair");
  Player().SetPassedTutorial(true);
  JCRandomTypeTable& table = gameplay->GetBonusTable();
  table.Clear();  // no bonus on the way to the pair below
  struct Recorder : QOR::gListener {
    std::vector<QOR::gcCard*> removed;
    void OnPair(QOR::gcCard* a, QOR::gcCard* b) {
      removed.push_back(a);
      removed.push_back(b);
    }
  } recorder;
  recorder.SetHandler(QOR::kEventPairRemoved, QOR::gcPairHandler::Bind<&Recorder::OnPair>(&recorder));
  QOR::gcGlobals::Instance().GetEventBus()->AddListener(&recorder);
  // A pair of one special and one plain card, reached by a simple solver.
  auto oneSpecial = [this](const gcMove& m) {
    return m.kind == gcMove::kPair &&
           driver->FindCard(m.first)->IsSpecial() != driver->FindCard(m.second)->IsSpecial();
  };
  gcMove chosen;
  for (uint32_t seed = 1; seed < 80 && chosen.first < 0; ++seed) {
    ASSERT_TRUE(Load(seed % 2 ? "Pack01 level01.xml" : "Pack01 level03.xml", seed));
    for (int guard = 0; guard < 60 && !driver->IsEnded() && chosen.first < 0; ++guard) {
      const std::vector<gcMove> moves = driver->ListMoves();
      auto hit = std::find_if(moves.begin(), moves.end(), oneSpecial);
      if (hit != moves.end() && Board().GetRemovedSpecialCount() + 2 < Board().GetSpecialCount()) {
        chosen = *hit;
        break;
      }
      auto pair = std::find_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kPair; });
      driver->Play(pair != moves.end() ? *pair : gcMove{gcMove::kDeal});
    }
  }
  ASSERT_GE(chosen.first, 0) << "no seed reaches a pair of one special card with two specials left";
  QOR::gcCard* a = driver->FindCard(chosen.first);
  QOR::gcCard* b = driver->FindCard(chosen.second);
  (a->IsSpecial() ? b : a)->MarkBonus();
  table.Add("clear_specials", 1.0f);
  recorder.removed.clear();
  const int actions = Value("actions");
  const size_t scored = gameplay->GetScoreHistory().size();
  const int before = Value("score_earned");
  ASSERT_TRUE(driver->Play(chosen));
  std::set<QOR::gcCard*> unique(recorder.removed.begin(), recorder.removed.end());
  EXPECT_EQ(unique.size(), recorder.removed.size()) << "a card was removed twice";
  EXPECT_EQ(recorder.removed.size() / 2, gameplay->GetScoreHistory().size() - scored);
  EXPECT_EQ(Board().GetRemovedSpecialCount(), Board().GetSpecialCount());
  EXPECT_EQ(Value("actions"), actions + 1);
  // Undo takes back the pair's own points, not the bonus removals'.
  const int own = gameplay->GetScoreHistory()[scored].points;
  const int total = Value("score_earned");
  EXPECT_GT(total - before, own);
  if (!driver->IsEnded()) {
    ASSERT_TRUE(driver->Undo());
    EXPECT_EQ(Value("score_earned"), total - own);
  }
}

TEST_F(GameplayLevel, LevelOpenTakesExactlyOneWindowName) {
  Start("pair");
  QOR::JCWindowManager* windows = QOR::gcGlobals::Instance().GetWindowManager();
  auto window = std::make_unique<QOR::JCWindow_Simple>();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<window _name='shop' _typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL'/>"));
  window->LoadDescription(doc.document_element());
  windows->AddWindow(std::move(window));
  for (const char* command : {"level_open", "level_open shop extra", "level_openshop", "level_open "}) {
    gameplay->OnCommand(command);
    EXPECT_EQ(windows->FindOpenWindow("shop"), nullptr) << command;
  }
  gameplay->OnCommand("level_open shop");
  windows->Update();
  EXPECT_NE(windows->FindOpenWindow("shop"), nullptr);
}

TEST_F(GameplayLevel, DestroyedGameplayLeavesTheEventBus) {
  Start("pair");
  ASSERT_TRUE(Load("Pack01 level01.xml", 1));
  QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus();
  const size_t with = bus->ListenerCount();
  driver.reset();
  gameplay.reset();
  EXPECT_LT(bus->ListenerCount(), with);
  // Events the gameplay heard reach nobody freed (the sanitizer would tell).
  bus->Send(QOR::kEventLevelCleared, false);
  bus->Send(QOR::kEventDealBegins, false);
  bus->SendWithTwoArgs(QOR::kEventValueChanged, "player_money", &Player().GetPlist());
  Player().AddCounter("player_money", 5);
}

// Random legal moves and undos from several seeds: nothing breaks, money is
// never negative, and undoing everything gives back the level's start. The
// shipped levels are small, so a walk that ends its level starts the next deal.
TEST_F(GameplayLevel, RandomPlayAndFullUndoRestoreTheStart) {
  for (const char* edition : {"pair", "chain"}) {
    SCOPED_TRACE(edition);
    TearDown();
    Start(edition);
    Player().SetPassedTutorial(false);  // only counter bonuses: every removal can be undone
    int steps = 0;
    int restored = 0;
    QOR::JCRandom choose(edition[0]);
    for (uint32_t seed = 1; steps < 2500 && seed < 400; ++seed) {
      Player().SetCounter("player_undo_amount", 1000000);
      Player().SetCounter("player_joker_amount", 50);
      Player().SetCounter("player_shuffle_amount", 50);
      static const char* const kLevels[] = {"Pack01 level02.xml", "Pack03 level01.xml", "Pack01 level03.xml",
                                            "Pack04 level02.xml", "Pack02 level01.xml"};
      ASSERT_TRUE(Load(kLevels[seed % 5], seed));
      const std::string start = Board_();
      const int money = Counter("player_money");
      for (int walk = 0; walk < 60 && !driver->IsEnded(); ++walk, ++steps) {
        std::vector<gcMove> moves = driver->ListMoves();
        ASSERT_FALSE(moves.empty());
        const bool undo = moves.back().kind == gcMove::kUndo && choose.NextInt(0, 10) < 4;
        const gcMove move = undo ? moves.back() : moves[static_cast<size_t>(choose.NextInt(0, static_cast<int32_t>(moves.size())))];
        driver->Play(move);
        ASSERT_GE(Counter("player_money"), 0);
        ASSERT_GE(Value("score_earned"), 0);
      }
      if (driver->IsEnded()) continue;  // an ended level is not undone
      while (driver->Undo()) ASSERT_GE(Counter("player_money"), 0);
      EXPECT_EQ(gameplay->GetCommandStack()->Size(), 0u);
      EXPECT_EQ(Board_(), start) << "seed " << seed;
      // A pair's undo takes its points back; a chain card's keeps them.
      if (std::string(edition) == "pair") {
        EXPECT_EQ(Counter("player_money"), money) << "seed " << seed;
      }
      ++restored;
    }
    EXPECT_GE(steps, 2500);
    EXPECT_GE(restored, 5);
  }
}

}  // namespace

namespace {

// Every step of a logged run is one line of JSON with the state and the
// random results it used: enough to replay the run elsewhere.
TEST_F(GameplayLevel, LoggedStepsCarryTheStateAndTheRandomResults) {
  Start("pair");
  driver->SetLogging(true);
  ASSERT_TRUE(Load("Pack01 level01.xml", 21));
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kShuffle}));
  ASSERT_TRUE(driver->Play(gcMove{gcMove::kDeal}));
  const std::vector<std::string>& log = driver->GetLog();
  ASSERT_EQ(log.size(), 3u);
  // QOR_GAMEPLAY_LOG names a file that gets the run, one step a line.
  if (const char* path = std::getenv("QOR_GAMEPLAY_LOG")) {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : log) out << line << '\n';
  }
  for (const std::string& line : log) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (inString) {
        if (c == '\\') ++i;
        else if (c == '"') inString = false;
        continue;
      }
      if (c == '"') inString = true;
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ASSERT_GE(depth, 0) << line;
    }
    EXPECT_EQ(depth, 0) << line;
    for (const char* key : {"\"piles\":", "\"tableau\":", "\"stock\":", "\"abyss\":", "\"slots\":", "\"level\":",
                            "\"multiplier\":", "\"player\":", "\"gauge\":", "\"commands\":", "\"end\":",
                            "\"score_earned\":", "\"player_money\":", "\"over\":", "\"fixed\":", "\"random\":",
                            "\"bonus_total\":"})
      EXPECT_NE(line.find(key), std::string::npos) << key;
  }
  EXPECT_NE(log[0].find("\"bonus_cards\":"), std::string::npos);
  EXPECT_NE(log[0].find("\"values_by_id\":"), std::string::npos);
  EXPECT_NE(log[1].find("\"values_by_id\":"), std::string::npos);  // the reshuffle's values
  EXPECT_NE(log[1].find("\"commands\":[\"shuffle_use\"]"), std::string::npos);
  EXPECT_NE(log[2].find("\"commands\":[\"shuffle_use\",\"take_from_add_deck\"]"), std::string::npos);
  // The same seed gives the same run.
  const std::vector<std::string> first = log;
  driver->SetLogging(true);
  Player().SetCounter("player_shuffle_amount", 3);
  ASSERT_TRUE(Load("Pack01 level01.xml", 21));
  EXPECT_EQ(PilesOf(driver->GetLog()[0].substr(driver->GetLog()[0].find("\"state\":"))),
            PilesOf(first[0].substr(first[0].find("\"state\":"))));
}

}  // namespace

namespace {

// A tutorial that answers the step it is given and counts what it was asked.
struct FakeTutorial : QOR::JCTutorial {
  uint32_t index = 3;
  std::vector<std::string> elements;
  bool nonCheckpoint = false;
  int pauses = 0, resumes = 0, hides = 0, restarts = 0;
  void Pause() override { ++pauses; }
  void Resume() override { ++resumes; }
  void HideCurrentStep() override { ++hides; }
  void RestartFromCheckpoint() override { ++restarts; }
  bool HasCurrentNonCheckpointStep() const override { return nonCheckpoint; }
  bool DescribeStep(const ::JCTutorialStep* step, uint32_t& i, std::vector<std::string>& e) const override {
    if (!step) return false;
    i = index;
    e = elements;
    return true;
  }
};

class GameplayTutorial : public GameplayLevel {
 protected:
  void SetUp() override {
    Start("pair", [](QOR::gcGlobals& globals) {
      globals.SetTutorialFactory([] { return std::unique_ptr<QOR::JCTutorial>(new FakeTutorial()); });
    });
    tutorial = static_cast<FakeTutorial*>(QOR::gcGlobals::Instance().GetTutorial());
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(Load("Pack01 level01.xml", 1));
  }
  void Step(int32_t id) {
    QOR::gcGlobals::Instance().GetEventBus()->SendStep(id, false, reinterpret_cast<::JCTutorialStep*>(&stepToken));
  }
  FakeTutorial* tutorial = nullptr;
  int stepToken = 0;
};

TEST_F(GameplayTutorial, StepRestrictsInputToItsElementsUntilHidden) {
  tutorial->elements = {"card_5", "add_deck"};
  Step(QOR::kEventTutorialStepStarted);
  EXPECT_FALSE(Board().IsInputBlocked());
  EXPECT_FALSE(Board().GetDeckPanel().IsBlocked());
  EXPECT_EQ(Board().GetDeck().GetAllowedIds(), std::vector<int32_t>({5}));
  tutorial->elements = {"HUD_none"};
  Step(QOR::kEventTutorialStepStarted);
  EXPECT_TRUE(Board().IsInputBlocked());
  EXPECT_TRUE(Board().GetDeckPanel().IsBlocked());
  Step(QOR::kEventTutorialStepHidden);
  EXPECT_FALSE(Board().IsInputBlocked());
  EXPECT_FALSE(Board().GetDeckPanel().IsBlocked());
  EXPECT_TRUE(Board().GetDeck().GetAllowedIds().empty());
  // The first three steps restrict nothing.
  tutorial->index = 2;
  Step(QOR::kEventTutorialStepStarted);
  EXPECT_FALSE(Board().IsInputBlocked());
}

TEST_F(GameplayTutorial, TheFirstSlotCardIsMadeToMatchEvenOverAFixedStockValue) {
  // The level fixes its stock's values, so the first dealt card would not
  // match card 5 by itself.
  gameplay->OnCommand("level_take_from_add_deck");
  driver->Settle();
  QOR::gcCard* slotCard = Board().GetDeckPanel().GetFirstSlotTopCard();
  QOR::gcCard* top = Board().GetDeck().FindCard(5);
  ASSERT_NE(slotCard, nullptr);
  ASSERT_NE(top, nullptr);
  ASSERT_FALSE(Board().GetDeck().IsPairMatch(top, slotCard));
  // How often each value is held by the cards in play.
  auto inPlay = [this] {
    std::map<int32_t, int> held;
    for (const QOR::gcCard* card : Board().GetDeck().GetCards())
      if (!card->IsRemoved()) ++held[card->GetValue()];
    return held;
  };
  std::map<int32_t, int> before = inPlay();
  tutorial->elements = {"card_5", "card_-1"};
  Step(QOR::kEventTutorialStepStarted);
  // The same rank in another suit, which no other card in play holds; no value
  // is held more often than before.
  EXPECT_EQ(slotCard->GetValue() % 13, top->GetValue() % 13);
  EXPECT_NE(slotCard->GetValue(), top->GetValue());
  const std::map<int32_t, int> after = inPlay();
  EXPECT_EQ(after.at(slotCard->GetValue()), 1);
  for (const auto& [value, count] : after) EXPECT_LE(count, std::max(1, before[value])) << value;
  EXPECT_TRUE(Board().GetDeck().IsAllowed(slotCard));
  EXPECT_TRUE(Board().GetDeck().TryCard(top));
  EXPECT_TRUE(Board().GetDeck().TryCard(slotCard));
  driver->Settle();
  EXPECT_TRUE(top->IsRemoved());
  EXPECT_TRUE(slotCard->IsRemoved());
}

TEST_F(GameplayTutorial, AnotherSlotCardOfTheNamedRankPairsToo) {
  gameplay->OnCommand("level_take_from_add_deck");
  driver->Settle();
  std::vector<QOR::gcCard*> slots;
  Board().GetDeckPanel().CollectSlotTopCards(slots);
  QOR::gcCard* top = Board().GetDeck().FindCard(5);
  ASSERT_GE(slots.size(), 2u);
  ASSERT_NE(top, nullptr);
  // The deal put card 5's rank, in another suit, in the second slot as well.
  slots[1]->OverrideValue((top->GetValue() + 13) % 52);
  tutorial->elements = {"card_5", "card_-1"};
  Step(QOR::kEventTutorialStepStarted);
  ASSERT_TRUE(Board().GetDeck().IsPairMatch(top, slots[0]));
  EXPECT_EQ(Board().GetDeck().GetAllowedIds(),
            std::vector<int32_t>({5, slots[0]->GetId(), slots[1]->GetId()}));
  EXPECT_TRUE(Board().GetDeck().TryCard(top));
  EXPECT_TRUE(Board().GetDeck().TryCard(slots[1]));
  driver->Settle();
  EXPECT_TRUE(top->IsRemoved());
  EXPECT_TRUE(slots[1]->IsRemoved());
}

TEST_F(GameplayTutorial, PauseRestartAndLeavingSteerTheTutorial) {
  gameplay->OnCommand("level_pause");
  EXPECT_EQ(tutorial->pauses, 1);
  gameplay->OnCommand("level_resume");
  EXPECT_EQ(tutorial->resumes, 1);
  struct Case {
    const char* command;
    bool nonCheckpoint;
    int restarts;
  };
  for (const Case& c : {Case{"level_restart", false, 0}, Case{"level_restart", true, 1},
                        Case{"level_close_levels", false, 1}, Case{"level_close_levels", true, 2}}) {
    SCOPED_TRACE(c.command);
    tutorial->restarts = 0;
    tutorial->nonCheckpoint = c.nonCheckpoint;
    driver->Settle();
    gameplay->OnCommand(c.command);
    EXPECT_EQ(tutorial->restarts, c.restarts);
    driver->Settle();
  }
  // A restart refused while cards fly moves the tutorial back no more than
  // it restarts the level.
  tutorial->restarts = 0;
  tutorial->hides = 0;
  tutorial->nonCheckpoint = true;
  gameplay->OnCommand("level_take_from_add_deck");
  ASSERT_TRUE(Board().IsBusy());
  gameplay->OnCommand("level_restart");
  EXPECT_EQ(tutorial->restarts, 0);
  EXPECT_EQ(tutorial->hides, 0);
  driver->Settle();
}

}  // namespace

namespace {

// Outside bowling, a level cleared on the first reserve pile is a strike: the
// strike counters rise and the level's record keeps the board's throws. A run
// already at the counter's end (a damaged players file) stays there.
TEST_F(GameplayLevel, ClearedOnTheFirstPileCountsAStrikeAndKeepsTheThrows) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  const struct {
    int32_t before, after;
  } runs[] = {{2, 3}, {kTop, kTop}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.before);
    TearDown();
    Start("pair");
    Player().SetPassedTutorial(true);
    Player().OpenPack("Pack01", 0);
    JCRandomTypeTable& table = gameplay->GetBonusTable();
    table.Clear();
    const gcMove pair = LoadWith(gcMove::kPair, "Pack01 level01.xml", 1);
    ASSERT_GE(pair.first, 0);
    table.Add("clear_specials", 1.0f);
    Player().SetCounter("player_strike_counter", run.before);
    Player().SetCounter("player_strike_counter_max", run.before);
    driver->FindCard(pair.first)->MarkBonus();
    ASSERT_TRUE(driver->Play(pair));
    ASSERT_TRUE(driver->IsEnded());
    EXPECT_EQ(gameplay->GetEndResult(), 0);
    EXPECT_EQ(Counter("player_strike_counter"), run.after);
    EXPECT_EQ(Counter("player_strike_counter_max"), run.after);
    const QOR::gLevelInfo* record = QOR::gcGlobals::Instance().GetPackList()->GetCurrentLevelInfo();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->progress.size(), Board().GetThrows().size());
    EXPECT_EQ(static_cast<int>(record->progress[0]), Board().GetSpecialCount());
  }
}

// Bowling: a throw that leaves pins standing earns another throw (the board
// deals the frame again), and the frame ends after the second; a frame that
// is no strike sets the strike run back to 0.
TEST_F(GameplayLevel, BowlingFrameGetsItsSecondThrowThenEnds) {
  Start("bowling");
  Player().SetCounter("player_strike_counter", 4);
  ASSERT_TRUE(Load("Pack01 level01.xml", 3, 0, 3));  // frame 4
  for (int deals = 0; deals < 50 && Board().GetThrows().empty(); ++deals) driver->Play(gcMove{gcMove::kDeal});
  ASSERT_EQ(Board().GetThrows().size(), 1u);
  EXPECT_FALSE(driver->IsEnded()) << "the first throw ended the frame";
  EXPECT_EQ(Board().GetDeckPanel().GetStock().Count(), Board().GetStockCount()) << "the frame was not dealt again";
  for (int deals = 0; deals < 50 && !driver->IsEnded(); ++deals) driver->Play(gcMove{gcMove::kDeal});
  ASSERT_TRUE(driver->IsEnded());
  EXPECT_EQ(Board().GetThrows().size(), 2u);
  EXPECT_NE(gameplay->GetEndResult(), 0);
  EXPECT_EQ(Counter("player_strike_counter"), 0);
}

}  // namespace

namespace {

// The shipped bowling edition with "chain" set too, as the edition
// "chain_bowling" of the tree's editions.plist.
void AddChainBowlingEdition(QOR::gcTestTree& tree) {
  const std::string rel = "data/share/main/other/editions.plist";
  std::string plist = tree.Read(rel);
  const std::string head = "<key>bowling</key>\n\t<dict>";
  const size_t begin = plist.find(head);
  ASSERT_NE(begin, std::string::npos);
  const size_t end = plist.find("</dict>", begin) + 7;
  std::string edition = plist.substr(begin, end - begin);
  const std::string plainChain = "<key>chain</key>\n\t\t<false/>";
  const size_t chain = edition.find(plainChain);
  ASSERT_NE(chain, std::string::npos);
  edition.replace(chain, plainChain.size(), "<key>chain</key>\n\t\t<true/>");
  edition.replace(0, head.size(), "<key>chain_bowling</key>\n\t<dict>");
  plist.insert(end, "\n\t" + edition);
  tree.Write(rel, plist);
}

// An edition may set both "chain" and "bowling", each deciding its own part:
// the levels are played by the chain's steps onto one slot, and each level is
// a bowling frame of throws, written in bowling marks and totalled in the
// pack as a bowling score.
TEST_F(GameplayLevel, AnEditionWithChainAndBowlingPlaysChainStepsInBowlingFrames) {
  StartWith([](QOR::gcTestWorldOptions& o) {
    o.edition = "chain_bowling";
    o.fixturePacks = false;
    o.editTree = AddChainBowlingEdition;
  });
  EXPECT_TRUE(gameplay->GetRules().TakesAgainstCurrentCard());
  EXPECT_TRUE(gameplay->GetRules().PlaysFrames());
  Player().SetPassedTutorial(true);
  Player().OpenPack("Pack01", 0);
  for (int level = 1; level <= 6; ++level) Player().OpenNextLevel("Pack01", 0);
  const QOR::gPackProgress* pack = Player().FindPackProgress("Pack01", 0);
  ASSERT_NE(pack, nullptr);
  JCRandomTypeTable& table = gameplay->GetBonusTable();
  const auto scoreTexts = [&](const std::vector<uint32_t>& throws) {
    // The finish panel's text (the gameplay's rules) and the levels screen's (the globals').
    const QOR::gcEditionRules& rules = gameplay->GetRules();
    return std::make_pair(rules.FormatThrows(throws, 10, rules.ThrowSeparator()),
                          QOR::FormatBowlingScore(throws, 10, L" "));
  };

  // Frame 6: a chain step onto a bonus card that takes every pin left (the
  // level has plain cards to pair the last pin with), with the first throw:
  // a strike.
  table.Clear();
  table.Add("player_joker_amount", 1.0f);
  const gcMove step = LoadWith(gcMove::kChain, "Pack01 level06.xml", 1, 0, 5);
  ASSERT_GE(step.first, 0);
  EXPECT_EQ(Board().GetDeckPanel().GetSlotCount(), 1) << "a chain deal fills one slot";
  for (const gcMove& m : driver->ListMoves()) EXPECT_NE(m.kind, gcMove::kPair);
  table.Clear();
  table.Add("clear_specials", 1.0f);
  driver->FindCard(step.first)->MarkBonus();
  ASSERT_TRUE(driver->Play(step));
  ASSERT_TRUE(driver->IsEnded());
  EXPECT_EQ(Board().GetThrows(), (std::vector<int32_t>{10}));
  EXPECT_EQ(gameplay->GetEndResult(), 0) << "every pin with the first throw is a strike";
  ASSERT_NE(pack->GetLevelInfo(5), nullptr);
  EXPECT_EQ(pack->GetLevelInfo(5)->progress, (std::vector<uint32_t>{10}));
  EXPECT_EQ(scoreTexts({10}), std::make_pair(std::wstring(L"X"), std::wstring(L"X")));

  // Frame 7: deals alone until the stock first runs out are a first throw
  // of no pin; the frame is dealt again for the second, of chain steps,
  // after which it ends.
  table.Clear();
  table.Add("player_joker_amount", 1.0f);
  ASSERT_TRUE(Load("Pack01 level07.xml", 3, 0, 6));
  int steps = 0;
  const auto playThrow = [&](size_t throws, bool takeSteps) {
    for (int guard = 0; guard < 500 && !driver->IsEnded() && Board().GetThrows().size() < throws; ++guard) {
      const std::vector<gcMove> moves = driver->ListMoves();
      const auto chain =
          std::find_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kChain; });
      EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](const gcMove& m) { return m.kind == gcMove::kPair; }), 0);
      const bool step = takeSteps && chain != moves.end();
      steps += step;
      driver->Play(step ? *chain : gcMove{gcMove::kDeal});
    }
  };
  playThrow(1, false);
  ASSERT_EQ(Board().GetThrows(), (std::vector<int32_t>{0}));
  EXPECT_FALSE(driver->IsEnded()) << "the first throw ended the frame";
  EXPECT_EQ(Board().GetDeckPanel().GetStock().Count(), Board().GetStockCount() - 1)
      << "the frame was not dealt again (with one card on the chain's slot) for its second throw";
  playThrow(2, true);
  ASSERT_TRUE(driver->IsEnded());
  EXPECT_GT(steps, 0);
  const std::vector<int32_t>& throws = Board().GetThrows();
  ASSERT_EQ(throws.size(), 2u);
  const uint32_t first = static_cast<uint32_t>(throws[0]);
  const uint32_t second = static_cast<uint32_t>(throws[1]);
  ASSERT_GT(second, 0u) << "choose a seed whose second throw takes a pin";
  ASSERT_NE(pack->GetLevelInfo(6), nullptr);
  EXPECT_EQ(pack->GetLevelInfo(6)->progress, (std::vector<uint32_t>{first, second}));
  const std::wstring marks = std::to_wstring(first) + L" " + (first + second == 10 ? L"/" : std::to_wstring(second));
  EXPECT_EQ(scoreTexts({first, second}), std::make_pair(marks, marks));

  // The pack's total is the bowling score: the strike earns frame 7's two throws.
  EXPECT_EQ(pack->GetTotalScore(), static_cast<int>(10 + 2 * (first + second)));
}

class GameplayWithGame : public GameplayLevel {
 protected:
  void SetUp() override {
    Start("pair", {}, true);
    game = world->Game();
    ASSERT_NE(game, nullptr);
  }
  QOR::gcRecordingGame* game = nullptr;
};

TEST_F(GameplayWithGame, NextLevelStartsTheFollowingLevelOrGoesToTheLevels) {
  ASSERT_TRUE(Load("Pack01 level01.xml", 1, 0, 0));
  gameplay->OnCommand("level_next_level");
  driver->Settle();
  ASSERT_EQ(game->starts.size(), 1u);
  EXPECT_EQ(game->starts[0], std::make_pair(1, std::string()));
  // On the pack's last level the board goes and the level with it.
  ASSERT_TRUE(Load("Pack01 level03.xml", 1, 0, 2));
  gameplay->OnCommand("level_next_level");
  driver->Settle();
  EXPECT_EQ(game->starts.size(), 1u);
  EXPECT_FALSE(gameplay->IsLevelLoaded());
  EXPECT_FALSE(Board().IsActive());
}

TEST_F(GameplayWithGame, LeavingForTheTitleTellsTheControllerAndRefunds) {
  ASSERT_TRUE(Load("Pack01 level01.xml", 1, 0, 0));
  gameplay->OnCommand("level_close_main_menu");
  driver->Settle();
  ASSERT_EQ(game->titles.size(), 1u);
  EXPECT_FALSE(game->titles[0]);  // the edition is neither free nor f2p
  EXPECT_TRUE(game->interstitials.empty());
  EXPECT_FALSE(gameplay->IsLevelLoaded());
}

TEST_F(GameplayWithGame, ScoringSavesAndALevelEndIsWonSubmittedAndReported) {
  Player().OpenPack("Pack01", 0);
  const gcMove pair = LoadWith(gcMove::kPair, "Pack01 level02.xml", 1);
  ASSERT_GE(pair.first, 0);
  const int saves = game->saves;
  game->trophies.clear();
  ASSERT_TRUE(driver->Play(pair));
  EXPECT_GT(game->saves, saves);
  const std::string money = "achievements_txt_score01_name=" + std::to_string(Counter("player_money"));
  EXPECT_NE(std::find(game->trophies.begin(), game->trophies.end(), money), game->trophies.end());
  const int won = game->won;
  for (int i = 0; i < 50 && !driver->IsEnded(); ++i) driver->Play(gcMove{gcMove::kDeal});
  ASSERT_TRUE(driver->IsEnded());
  EXPECT_EQ(game->won, won + 1);
  EXPECT_GE(game->submits, 1);
  EXPECT_NE(std::find_if(game->trophies.begin(), game->trophies.end(),
                         [](const std::string& t) { return t.rfind("trophy_packs_normalmode_01=", 0) == 0; }),
            game->trophies.end());
}

// A scored removal is saved whole: the save comes after the counter bonus it
// drew, and after its undo has taken that bonus back, so the players file on
// the disk always holds what the player sees.
TEST_F(GameplayWithGame, AScoredRemovalIsSavedWithItsBonusAndSoIsItsUndo) {
  const gcMove pair = LoadWith(gcMove::kPair, "Pack01 level02.xml", 1);
  ASSERT_GE(pair.first, 0);
  QOR::JCRandomTypeTable& table = gameplay->GetBonusTable();
  table.Clear();
  table.Add("player_joker_amount", 1.0f);
  driver->FindCard(pair.first)->MarkBonus();
  const int jokers = Counter("player_joker_amount");
  ASSERT_TRUE(driver->Play(pair));
  ASSERT_EQ(gameplay->GetScoreHistory().size(), 1u);
  ASSERT_EQ(gameplay->GetScoreHistory()[0].bonusType, "player_joker_amount");
  ASSERT_GT(Counter("player_joker_amount"), jokers);
  EXPECT_EQ(game->savedJokers, Counter("player_joker_amount"));
  EXPECT_EQ(game->savedMoney, Counter("player_money"));
  ASSERT_TRUE(driver->Undo());
  EXPECT_EQ(Counter("player_joker_amount"), jokers);
  EXPECT_EQ(game->savedJokers, jokers);
  EXPECT_EQ(game->savedMoney, Counter("player_money"));
}

}  // namespace
