/*
 * Exercises gcDeck on small decks built over a blank card sheet: the order in which it deals
 * values under pair and chain rules, its match rules, shuffling and assigning values, selection
 * and removal with the events they put on the bus, and which cards count as free under a level's
 * cover. Most tests first build an EditionGlobals so the deck has the edition's globals and bus.
 * Cards come from NewCard and take their ids from SetRecord, either through AddCards (ids in
 * creation order) or through AddLevel (ids from a level file). Event logs are compared as plain
 * text.
 */
#include "game/gameplay/gcDeck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/drawing/JCTexture.h"
#include "game/gameplay/gcCard.h"
#include "engine/core/JCCallback.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcFlightParams.h"
#include "game/gameplay/gcLevelFile.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "tests/game/gameplay/CardTestSupport.h"

namespace {

using QOR::gcCard;
using QOR::gcCardSheet;
using QOR::gcDeck;
using qor_test::CardEventLog;
using qor_test::EditionGlobals;
using qor_test::Record;

// Cards with ids 0.. and the given values (no cover).
std::vector<gcCard*> AddCards(gcDeck& deck, const std::vector<int32_t>& values) {
  std::vector<gcCard*> cards;
  for (const int32_t value : values) {
    gcCard* card = deck.NewCard();
    // NewCard has already added the card, so size minus one is its index. The first call gives ids
    // 0, 1, 2 and so on; a second call on the same deck carries on from there, for example 52 to
    // 103.
    card->SetRecord(Record(static_cast<int32_t>(deck.GetCards().size()) - 1));
    // SetRecord with no fixed value takes a dealt value, so SetValue afterwards overwrites it with
    // the one the test asked for.
    card->SetValue(value);
    cards.push_back(card);
  }
  return cards;
}

// The cards of a shipped level file, as the board makes them.
std::vector<gcCard*> AddLevel(gcDeck& deck, const std::string& file) {
  QOR::gcLevelFile level;
  pugi::xml_document document;
  // EXPECT rather than ASSERT, because ASSERT cannot return from a function that returns a value.
  // A failed load still returns whatever cards were made, and the caller checks the count.
  EXPECT_TRUE(document.load_file((std::string(QOR_TEST_SOURCE_DIR) + "/" + file).c_str())) << file;
  EXPECT_TRUE(level.ReadDocument(document, file)) << level.GetError();
  std::vector<gcCard*> cards;
  // One card per record, in file order, so index i of the result is the i-th record read.
  for (const QOR::gcCardRecord& record : level.cards) {
    gcCard* card = deck.NewCard();
    card->SetRecord(record);
    cards.push_back(card);
  }
  return cards;
}

std::vector<int32_t> Deal(gcDeck& deck, int count) {
  std::vector<int32_t> values;
  // Each call takes the next value from the deck's dealing queue.
  for (int i = 0; i < count; ++i) values.push_back(deck.NextCardValue());
  return values;
}

TEST(gcDeck, PairDealerGivesTheFourSuitsOfEachRankInARowAndStartsAgainAfter52) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  std::vector<int32_t> expected;
  // Rank varies slowest: the pair order gives all four suits of a rank (value rank + 13 * suit)
  // before moving to the next rank.
  for (int rank = 0; rank < 13; ++rank) {
    for (int suit = 0; suit < 4; ++suit) expected.push_back(rank + 13 * suit);
  }
  // Checks the formula itself: rank 0 gives 0, 13, 26, 39, then rank 1 gives 1, 14, 27, 40, then
  // rank 2 begins with 2.
  EXPECT_EQ(std::vector<int32_t>(expected.begin(), expected.begin() + 9),
            (std::vector<int32_t>{0, 13, 26, 39, 1, 14, 27, 40, 2}));
  EXPECT_EQ(Deal(deck, 52), expected);
  EXPECT_EQ(Deal(deck, 52), expected);  // the 53rd card refills the queue
  // A cleared deck deals from the start again.
  deck.NextCardValue();
  deck.Clear();
  EXPECT_EQ(Deal(deck, 52), expected);
}

TEST(gcDeck, ChainDealerGivesTheValuesInOrderRepeating) {
  EditionGlobals globals("chain");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Chain());
  std::vector<int32_t> expected;
  // Chain order runs 0 to 51 straight, so 104 values show the restart after 51.
  for (int round = 0; round < 2; ++round) {
    for (int v = 0; v < 52; ++v) expected.push_back(v);
  }
  EXPECT_EQ(Deal(deck, 104), expected);
}

TEST(gcDeck, EveryCreatedCardTakesOneValueAlsoAFixedOne) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  // The fixed value 7 still uses up the first dealt value (0), so the next card gets 13 rather
  // than 0.
  gcCard* first = deck.NewCard();
  first->SetRecord(Record(0, {}, {}, 7));
  gcCard* second = deck.NewCard();
  second->SetRecord(Record(1));
  EXPECT_EQ(first->GetValue(), 7);
  EXPECT_EQ(second->GetValue(), 13);  // the second value of the order
}

TEST(gcDeck, PairAndChainRulesForEveryPairOfValues) {
  gcCardSheet sheet;
  // The match rules are static functions of two cards, so no edition globals are needed here; the
  // deck only makes the cards.
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  std::vector<int32_t> all(52);
  for (int v = 0; v < 52; ++v) all[v] = v;
  const std::vector<gcCard*> a = AddCards(deck, all);
  // Two full sets give distinct card objects with equal values, which matters because a card never
  // matches itself.
  const std::vector<gcCard*> b = AddCards(deck, all);
  for (int x = 0; x < 52; ++x) {
    for (int y = 0; y < 52; ++y) {
      SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
      // Rank is value modulo 13. The pair rule needs equal ranks; the chain rule needs ranks 1 or
      // 12 apart, for example rank 12 against rank 0 gives apart 12.
      const int rx = x % 13;
      const int ry = y % 13;
      const int apart = std::abs(rx - ry);
      EXPECT_EQ(gcDeck::IsPairMatch(a[x], b[y]), rx == ry);
      // Neighbouring ranks, and the highest with the lowest.
      EXPECT_EQ(gcDeck::IsChainMatch(a[x], b[y]), apart == 1 || apart == 12);
    }
  }
  // The cases people ask about.
  EXPECT_TRUE(gcDeck::IsChainMatch(a[12], b[0]));   // king on ace
  // 51 % 13 is 12, so value 0 and value 51 are 12 ranks apart.
  EXPECT_TRUE(gcDeck::IsChainMatch(a[0], b[51]));   // ace on king of another suit
  EXPECT_FALSE(gcDeck::IsChainMatch(a[5], b[18]));  // same rank
  EXPECT_TRUE(gcDeck::IsPairMatch(a[5], b[18]));
  EXPECT_FALSE(gcDeck::IsPairMatch(a[5], b[6]));
  // Never itself, never null.
  EXPECT_FALSE(gcDeck::IsPairMatch(a[5], a[5]));
  EXPECT_FALSE(gcDeck::IsChainMatch(a[5], a[5]));
  EXPECT_FALSE(gcDeck::IsPairMatch(a[5], nullptr));
  EXPECT_FALSE(gcDeck::IsChainMatch(nullptr, a[5]));
  // A joker matches every other card in both rules, on either side.
  a[20]->MakeJoker();
  for (int y = 0; y < 52; ++y) {
    EXPECT_TRUE(gcDeck::IsPairMatch(a[20], b[y])) << y;
    EXPECT_TRUE(gcDeck::IsChainMatch(b[y], a[20])) << y;
  }
  EXPECT_FALSE(gcDeck::IsPairMatch(a[20], a[20]));
  // The deck's own test follows its mode.
  EXPECT_TRUE(deck.IsMatch(a[5], b[18]));
  // IsMatch picks its rule from the current rules, so the same cards flip: 5 and 18 share rank 5,
  // while 5 and 6 are neighbouring ranks.
  deck.SetRules(QOR::gcEditionRules::Chain());
  EXPECT_FALSE(deck.IsMatch(a[5], b[18]));
  EXPECT_TRUE(deck.IsMatch(a[5], b[6]));
}

TEST(gcDeck, FixedValueSurvivesShuffles) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  // Only card 3 carries a fixed value (7); -1 leaves the others to take dealt values.
  for (int i = 0; i < 20; ++i) deck.NewCard()->SetRecord(Record(i, {}, {}, i == 3 ? 7 : -1));
  std::vector<int32_t> before;
  deck.CollectValues(before, nullptr);
  bool changed = false;
  for (int round = 0; round < 10; ++round) {
    // A null list shuffles the whole deck.
    deck.ShuffleValues(nullptr);
    EXPECT_EQ(deck.FindCard(3)->GetValue(), 7);
    std::vector<int32_t> after;
    deck.CollectValues(after, nullptr);
    // At least one of ten shuffles must change the order, which shows the other cards do move
    // while card 3 keeps its value.
    changed = changed || after != before;
  }
  EXPECT_TRUE(changed);
}

TEST(gcDeck, SeededShuffleDealsTheSameTwiceAndOnlyTheListedCardsMove) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  std::vector<int32_t> values;
  for (int v = 0; v < 30; ++v) values.push_back(v);
  AddCards(deck, values);
  std::vector<std::vector<int32_t>> deals;
  for (int run = 0; run < 2; ++run) {
    // Both runs start from the same values and the same seed of the class-wide shuffle generator,
    // so they must produce the same permutation.
    deck.AssignValues(values, nullptr);
    gcDeck::ShuffleRandom().SetSeed(12345);
    deck.ShuffleValues(nullptr);
    deals.emplace_back();
    deck.CollectValues(deals.back(), nullptr);
  }
  EXPECT_EQ(deals[0], deals[1]);
  EXPECT_NE(deals[0], values);
  std::vector<int32_t> sorted = deals[0];
  std::sort(sorted.begin(), sorted.end());
  // Sorting the shuffled values back into 0 to 29 shows that no value was lost or duplicated.
  EXPECT_EQ(sorted, values);  // a permutation
  // A list shuffles only its cards.
  deck.AssignValues(values, nullptr);
  std::vector<gcCard*> some = {deck.FindCard(0), deck.FindCard(1), deck.FindCard(2)};
  // Only cards 0, 1 and 2 trade values among themselves; ids 3 to 29 keep a value equal to their
  // id.
  deck.ShuffleValues(&some);
  for (int id = 3; id < 30; ++id) EXPECT_EQ(deck.FindCard(id)->GetValue(), id);
}

TEST(gcDeck, AssignValuesNeedsEqualCountsAndGivesJokersBack) {
  // The player outlives its time as the current one.
  QOR::gPlayer_Solitaire player;
  EditionGlobals globals("pair");
  // Making this player the current one lets the joker refund reach its counters.
  QOR::gcGlobals::Instance().SetPlayer(&player);
  const int amount = player.GetCounter("player_joker_amount");
  const int counter = player.GetCounter("player_joker_counter");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  const std::vector<gcCard*> cards = AddCards(deck, {1, 2, 3});
  // Three cards and two values: the counts differ, so nothing is assigned. The empty lists below
  // likewise leave the values 1, 2, 3 untouched.
  deck.AssignValues({9, 9}, nullptr);  // too few
  deck.AssignValues({}, nullptr);
  std::vector<gcCard*> none;
  deck.AssignValues({}, &none);  // empty
  EXPECT_EQ(cards[0]->GetValue(), 1);
  cards[1]->MakeJoker();
  // Assigning over a joker clears it and gives one joker back: the amount rises by one and the
  // counter falls by one.
  deck.AssignValues({4, 5, 6}, nullptr);
  EXPECT_EQ(cards[0]->GetValue(), 4);
  EXPECT_EQ(cards[1]->GetValue(), 5);
  EXPECT_FALSE(cards[1]->IsJoker());
  EXPECT_EQ(player.GetCounter("player_joker_amount"), amount + 1);
  EXPECT_EQ(player.GetCounter("player_joker_counter"), counter - 1);
  // Values the sheet cannot draw are not taken.
  deck.SetCardValue(cards[2], 52);
  deck.SetCardValue(cards[2], -1);
  deck.SetCardValue(nullptr, 3);
  EXPECT_EQ(cards[2]->GetValue(), 6);
}

TEST(gcDeck, PairSelectionSendsSelectedAndPairEvents) {
  EditionGlobals globals("pair");
  CardEventLog log(globals.Bus());
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  // Values 5, 6, 19, 32 have ranks 5, 6, 6, 6.
  const std::vector<gcCard*> c = AddCards(deck, {5, 6, 19, 32});
  EXPECT_TRUE(deck.TryCard(c[0]));
  EXPECT_TRUE(deck.TryCard(c[1]));  // no match: the second becomes the selection
  EXPECT_FALSE(c[0]->IsSelected());
  EXPECT_TRUE(c[1]->IsSelected());
  EXPECT_EQ(deck.GetSelectedCard(), c[1]);
  EXPECT_EQ(log.Text(), "27:0 27:1");
  EXPECT_TRUE(deck.TryCard(c[2]));  // 19 has the rank of 6
  // The pair entry lists the held card first (1), then the card just tried (2).
  EXPECT_EQ(log.Text(), "27:0 27:1 28:1,2");
  EXPECT_EQ(deck.GetSelectedCard(), nullptr);
  EXPECT_TRUE(c[1]->IsSelected());  // marks stay until removal
  EXPECT_TRUE(c[2]->IsSelected());
  EXPECT_FALSE(deck.TryCard(nullptr));
  // Event 25 (a deal begins) clears the selection.
  EXPECT_TRUE(deck.TryCard(c[3]));
  globals.Bus().Send(QOR::kEventDealBegins, false);
  EXPECT_EQ(deck.GetSelectedCard(), nullptr);
  EXPECT_FALSE(c[3]->IsSelected());
}

TEST(gcDeck, AllowedIdsRefuseOtherCardsSilently) {
  EditionGlobals globals("pair");
  CardEventLog log(globals.Bus());
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  const std::vector<gcCard*> c = AddCards(deck, {5, 6, 18});
  // AllowCard answers the card with that id, or null when no card has it, as with 99.
  EXPECT_EQ(deck.AllowCard(2), c[2]);
  EXPECT_EQ(deck.AllowCard(99), nullptr);  // an id that names no card
  // Card 0 is outside the allowed ids, so it is refused without any logged event.
  EXPECT_FALSE(deck.TryCard(c[0]));
  EXPECT_EQ(log.Text(), "");
  EXPECT_TRUE(deck.TryCard(c[2]));
  EXPECT_EQ(log.Text(), "27:2");
  deck.ClearAllowedCards();
  // With the list cleared any card is allowed; card 0 (value 5) pairs with the held card 2 (value
  // 18, also rank 5).
  EXPECT_TRUE(deck.TryCard(c[0]));
  EXPECT_EQ(log.Text(), "27:2 28:2,0");
}

TEST(gcDeck, ChainStepComparesWithTheCurrentCard) {
  EditionGlobals globals("chain");
  CardEventLog log(globals.Bus());
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Chain());
  // Values 12, 0, 18, 25 have ranks 12, 0, 5, 12.
  const std::vector<gcCard*> c = AddCards(deck, {12, 0, 18, 25});
  EXPECT_FALSE(deck.TryCard(c[1]));  // no current card
  EXPECT_EQ(log.Text(), "");
  deck.SetCurrentCard(c[0]);
  // Rank 12 against rank 0 is 12 apart, which is a chain match.
  EXPECT_TRUE(deck.TryCard(c[1]));   // king then ace
  // Rank 5 against the current rank 12 is 7 apart, so no match.
  EXPECT_FALSE(deck.TryCard(c[2]));  // 18 is a six
  EXPECT_EQ(log.Text(), "33:1 34:1 33:2");
  // Removing makes the card current and queues event 14 in the chain edition.
  log.Clear();
  EXPECT_TRUE(deck.RemoveChainCard(c[1]));
  EXPECT_EQ(deck.GetCurrentCard(), c[1]);
  EXPECT_EQ(log.Text(), "35:1");
  // FlushQueued delivers the queued event, so it reaches the log only after this call.
  globals.Bus().FlushQueued();
  EXPECT_EQ(log.Text(), "35:1 14");
  // Restoring leaves the current card alone.
  EXPECT_TRUE(deck.RestoreChainCard(c[1]));
  EXPECT_FALSE(c[1]->IsRemoved());
  EXPECT_EQ(deck.GetCurrentCard(), c[1]);
  EXPECT_EQ(log.Text(), "35:1 14 31:1");
}

TEST(gcDeck, ChainJokerWithNoCurrentCardIsRefused) {
  EditionGlobals globals("chain");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Chain());
  const std::vector<gcCard*> c = AddCards(deck, {3, 4});
  ASSERT_EQ(deck.GetCurrentCard(), nullptr);
  // GetCurrentCard is null here, so the joker is refused for lack of a card.
  EXPECT_FALSE(deck.MakeJoker(deck.GetCurrentCard()));
  EXPECT_FALSE(deck.RemoveChainCard(c[0]));  // nothing to follow
  EXPECT_FALSE(c[0]->IsRemoved());
  deck.SetCurrentCard(c[0]);
  EXPECT_TRUE(deck.MakeJoker(deck.GetCurrentCard()));
  EXPECT_TRUE(c[0]->IsJoker());
  EXPECT_FALSE(deck.MakeJoker(c[0]));  // a joker already
}

TEST(gcDeck, RemovingACardTwiceIsRefused) {
  EditionGlobals globals("pair");
  CardEventLog log(globals.Bus());
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  const std::vector<gcCard*> c = AddCards(deck, {5, 18, 31});
  // Values 5, 18 and 31 all have rank 5, so any two of them pair.
  EXPECT_TRUE(deck.RemovePair(c[0], c[1]));
  EXPECT_FALSE(deck.RemovePair(c[0], c[1]));
  EXPECT_FALSE(deck.RemovePair(c[2], c[1]));  // one of them is gone
  // The same card twice and a null card are both refused, and none of these refusals logs an
  // event.
  EXPECT_FALSE(deck.RemovePair(c[2], c[2]));
  EXPECT_FALSE(deck.RemovePair(c[2], nullptr));
  EXPECT_EQ(log.Text(), "29:0,1");
  EXPECT_TRUE(c[0]->IsRemoved());
  EXPECT_FALSE(c[2]->IsRemoved());
  // Restoring brings both cards back, and one log entry names both ids.
  EXPECT_TRUE(deck.RestorePair(c[0], c[1]));
  EXPECT_EQ(log.Text(), "29:0,1 30:0,1");
  EXPECT_TRUE(deck.RemovePair(c[0], c[1]));  // back on the board: it can go again

  deck.SetRules(QOR::gcEditionRules::Chain());
  // Chain removal needs a current card; c[0] serves here even though it is removed.
  deck.SetCurrentCard(c[0]);
  EXPECT_TRUE(deck.RemoveChainCard(c[2]));
  // c[2] is now removed, so a second chain removal is refused.
  EXPECT_FALSE(deck.RemoveChainCard(c[2]));
}

TEST(gcDeck, RemovalClearsMarksAndAllowedIds) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  const std::vector<gcCard*> c = AddCards(deck, {5, 18});
  deck.AllowCard(0);
  deck.AllowCard(1);
  // The joker, hover and selection marks are all set before the removal so that each can be
  // checked cleared afterwards.
  c[0]->MakeJoker();
  c[0]->SetHovered(true);
  EXPECT_TRUE(deck.TryCard(c[0]));
  EXPECT_TRUE(deck.TryCard(c[1]));
  EXPECT_TRUE(deck.RemovePair(c[0], c[1]));
  for (gcCard* card : c) {
    EXPECT_FALSE(card->IsSelected());
    EXPECT_FALSE(card->IsHovered());
    EXPECT_FALSE(card->IsJoker());
  }
  // The removal also empties the allowed ids set at the start.
  EXPECT_TRUE(deck.GetAllowedIds().empty());
}

// A card is free (takeable) exactly when every card its level lays over it
// is off the board; checked after every removal and every restore.
void ExpectFreeExactlyWhenUncovered(const gcDeck& deck) {
  for (const gcCard* card : deck.GetCards()) {
    bool uncovered = true;
    for (const int32_t id : card->GetLevelRecord().over) {
      // An id in the over list that names no card does not cover.
      const gcCard* over = deck.FindCard(id);
      if (over && !over->IsRemoved()) uncovered = false;
    }
    EXPECT_EQ(card->IsFree(), uncovered) << "card " << card->GetId();
    // A free card must also show its face.
    if (card->IsFree()) EXPECT_TRUE(card->DrawsFace()) << "card " << card->GetId();
  }
}

TEST(gcDeck, ACardIsTakeableExactlyWhenEveryCardOverItIsRemoved) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  const std::vector<gcCard*> c = AddLevel(deck, "tests/game/fixtures/packs/Pack01/level01.xml");  // FixturePacks.h
  // The fixture level holds six cards.
  ASSERT_EQ(c.size(), 6u);
  ExpectFreeExactlyWhenUncovered(deck);
  // Card 0 lies at the bottom of the pyramid, covered, so it is neither free nor face up.
  EXPECT_FALSE(c[0]->IsFree());
  EXPECT_FALSE(c[0]->DrawsFace());
  // Pyramid: 5 on 3 and 4; 3 on 0 and 1; 4 on 1 and 2.
  const std::vector<std::pair<int, int>> removals = {{5, 3}, {4, 0}, {1, 2}};
  for (const auto& [a, b] : removals) {
    SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
    ASSERT_TRUE(deck.RemovePair(c[a], c[b]));
    ExpectFreeExactlyWhenUncovered(deck);
  }
  // Restores in reverse order, each covering again once its cards have landed (event 22).
  for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
    SCOPED_TRACE(std::to_string(it->first) + "," + std::to_string(it->second));
    ASSERT_TRUE(deck.RestorePair(c[it->first], c[it->second]));
    for (gcCard* card : {c[it->first], c[it->second]}) {
      globals.Bus().SendTyped<gcCard*>(QOR::kEventRestoredCardLanded, card);
    }
    ExpectFreeExactlyWhenUncovered(deck);
  }
  // Removing card 5 alone frees exactly 3 and 4 (their only cover).
  deck.SetRules(QOR::gcEditionRules::Chain());
  deck.SetCurrentCard(c[0]);
  ASSERT_TRUE(deck.RemoveChainCard(c[5]));
  EXPECT_TRUE(c[3]->IsFree());
  EXPECT_TRUE(c[4]->IsFree());
  // Card 1 stays covered because 3 and 4 both still lie over it.
  EXPECT_FALSE(c[1]->IsFree());
  // A reset puts every card back as the level lays it.
  deck.RemovePair(c[3], c[4]);
  deck.ResetCards();
  for (gcCard* card : c) EXPECT_FALSE(card->IsRemoved());
  ExpectFreeExactlyWhenUncovered(deck);
}

TEST(gcDeck, OptionEventsSetTheQuadsAgainFromTheSheet) {
  EditionGlobals globals("pair");
  // 1300 by 600 splits into 13 columns and 6 rows, the grid cellOf assumes.
  QOR::JCTexture texture(nullptr, 0, 1300, 600);  // cells of 100 by 100
  gcCardSheet sheet;
  sheet.SetTexture(&texture);
  EXPECT_FLOAT_EQ(sheet.GetCellSize().x, 100.0f);
  EXPECT_FLOAT_EQ(sheet.GetCellSize().y, 100.0f);
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  gcCard* card = AddCards(deck, {14})[0];
  const auto cellOf = [](const gcCard* c, gcCard::Quad quad) {
    const QOR::JS_VERTEX* v = c->GetQuad(quad).GetVertices();
    // Turns a quad's top-left texture coordinate back into a cell index, column + 13 * row,
    // rounded to the nearest cell. For example, value 14 sits at column 1 of row 1.
    return static_cast<int>(v[0].u * 13.0f + 0.5f) + 13 * static_cast<int>(v[0].v * 6.0f + 0.5f);
  };
  EXPECT_EQ(cellOf(card, gcCard::kQuadValue), 14);
  // Backs begin at cell 52, the first cell of row 4.
  EXPECT_EQ(cellOf(card, gcCard::kQuadBack), 52);
  EXPECT_EQ(cellOf(card, gcCard::kQuadFaceBase), 65);
  EXPECT_EQ(cellOf(card, gcCard::kQuadSpecialBase), 66);
  EXPECT_EQ(cellOf(card, gcCard::kQuadSpecialBackMark), 67);
  EXPECT_EQ(cellOf(card, gcCard::kQuadHighlight), 68);
  EXPECT_EQ(cellOf(card, gcCard::kQuadBonus), 71);
  card->MakeJoker();
  EXPECT_EQ(cellOf(card, gcCard::kQuadValue), 70);
  card->ClearJoker();
  EXPECT_EQ(cellOf(card, gcCard::kQuadValue), 14);
  EXPECT_FLOAT_EQ(card->GetQuad(gcCard::kQuadValue).GetWidth(), 100.0f);

  sheet.SetBackId(3);
  globals.Bus().Send(QOR::kEventCardBackChanged, false);
  // Back id 3 moves the back three cells on, from 52 to 55.
  EXPECT_EQ(cellOf(card, gcCard::kQuadBack), 55);
  // A back the sheet does not hold shows the first back, never a face.
  sheet.SetBackId(40);
  deck.OnCardBackChanged();
  EXPECT_EQ(cellOf(card, gcCard::kQuadBack), 52);

  // Doubling the texture doubles the cell to 200 pixels; the faces event must rebind the quads to
  // the new texture and size.
  QOR::JCTexture bigger(nullptr, 0, 2600, 1200);
  sheet.SetTexture(&bigger);
  globals.Bus().Send(QOR::kEventCardFacesChanged, false);
  EXPECT_EQ(card->GetQuad(gcCard::kQuadFaceBase).mesh.texture, &bigger);
  EXPECT_FLOAT_EQ(card->GetQuad(gcCard::kQuadFaceBase).GetWidth(), 200.0f);
}

TEST(gcDeck, ClearForgetsTheCardsItDestroys) {
  EditionGlobals globals("chain");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Chain());
  const std::vector<gcCard*> c = AddCards(deck, {1, 2});
  // A current card and an allowed id are set so that Clear has something of each to forget.
  deck.SetCurrentCard(c[0]);
  deck.AllowCard(1);
  deck.Clear();
  EXPECT_EQ(deck.GetCurrentCard(), nullptr);
  EXPECT_EQ(deck.GetSelectedCard(), nullptr);
  EXPECT_TRUE(deck.GetCards().empty());
  EXPECT_TRUE(deck.GetAllowedIds().empty());
  EXPECT_EQ(deck.GetQueuedValueCount(), 0u);
}

TEST(gcDeck, ADestroyedDeckLeavesTheBus) {
  EditionGlobals globals("pair");
  // Counted before the deck exists, because the bus may already hold other listeners.
  const std::size_t before = globals.Bus().ListenerCount();
  {
    gcCardSheet sheet;
    gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
    // The deck adds exactly one listener.
    EXPECT_EQ(globals.Bus().ListenerCount(), before + 1);
  }
  EXPECT_EQ(globals.Bus().ListenerCount(), before);
  // Events the deck handled are sent after it is gone; they must reach no freed deck.
  globals.Bus().Send(QOR::kEventDealBegins, false);
  globals.Bus().Send(QOR::kEventCardBackChanged, false);
}

}  // namespace

namespace {

// Clears the deck from a card's flight end callback, as a restart from a
// landing card would.
struct ClearingCallback {
  // Runs from inside the landing card's Update, so the deck being cleared still holds the card
  // that is updating.
  void End(gcCard*) {
    ++calls;
    deck->Clear();
    gcCard* fresh = deck->NewCard();  // a new level made at once
    fresh->SetRecord(qor_test::Record(9));
  }
  gcDeck* deck = nullptr;
  int calls = 0;
};

TEST(gcDeck, ClearingFromAFlightCallbackDestroysNoRunningCard) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  gcCard* card = AddCards(deck, {1, 2})[0];
  ClearingCallback callback{&deck};
  QOR::gcFlightParams params;
  params.SetTime(0.1f);
  // Two flights share the end callback. Once the first one clears the deck, the second must not
  // run, which the call count of 1 below checks.
  card->StartFlight(params, gcCard::FlightCallback{}, gcCard::FlightCallback::Bind<&ClearingCallback::End>(&callback));
  card->StartFlight(params, gcCard::FlightCallback{}, gcCard::FlightCallback::Bind<&ClearingCallback::End>(&callback));
  // 0.5 s is longer than the 0.1 s flight, so a single update lands it.
  QOR::FrameTime = 0.5f;
  card->Update();  // lands: the callback clears the deck under the running update
  // FrameTime is shared by every test; putting it back to 0 keeps later updates from moving
  // anything.
  QOR::FrameTime = 0.0f;
  EXPECT_EQ(callback.calls, 1);
  ASSERT_EQ(deck.GetCards().size(), 1u);
  // Only the card made inside the callback (id 9) remains.
  EXPECT_EQ(deck.GetCards()[0]->GetId(), 9);
  deck.Clear();  // the old cards go now
  // A second Clear on a deck that is already empty.
  deck.Clear();
}

}  // namespace
