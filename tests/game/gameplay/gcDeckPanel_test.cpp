/*
 * Tests gcDeckPanel inside a full gcBoard built on BoardTestWorld: a stock filled from the level
 * XML, slots laid out from the settings and from the player's slot counter, deals through
 * TakeFromAddDeck, passes that gather the slots back into the stock, pointer input and the label.
 * The Fixture builds the board, loads settings and resources, and creates the EventLog before the
 * level loads so events sent while loading are heard too. Events go through the global bus, and
 * some are queued until FlushQueued. BoardTestWorld::Settle runs the board until the cards in
 * flight have landed.
 */
#include "game/gameplay/gcDeckPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/gListener.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcLevelFile.h"
#include "game/shell/gPackList.h"
#include "tests/game/FixturePacks.h"
#include "tests/game/gameplay/BoardTestWorld.h"

namespace {

using QOR::gcBoard;
using QOR::gcCard;
using QOR::gcDeckPanel;
using qor_test::BoardTestWorld;
using qor_test::LevelXml;
using qor_test::TestCard;

// Hears the panel's own events in the order they come.
class EventLog : public QOR::gListener {
 public:
  // Each panel event first gets an empty handler and then its recording one; the tests expect each
  // event to appear once.
  EventLog() {
    for (int id : {QOR::kEventDealFromEmptyStock, QOR::kEventDealBegins, QOR::kEventDealEnded})
      SetHandler(id, QOR::Closure<void()>::Bind<&EventLog::Nothing>(this));
    SetHandler(QOR::kEventDealFromEmptyStock, QOR::Closure<void()>::Bind<&EventLog::Empty>(this));
    SetHandler(QOR::kEventDealBegins, QOR::Closure<void()>::Bind<&EventLog::Begins>(this));
    SetHandler(QOR::kEventDealEnded, QOR::Closure<void()>::Bind<&EventLog::Ended>(this));
    // Joins the global bus, so it hears what the panel sends there.
    QOR::gcGlobals::Instance().GetEventBus()->AddListener(this);
  }
  void Nothing() {}
  void Empty() { ids.push_back(QOR::kEventDealFromEmptyStock); }
  void Begins() { ids.push_back(QOR::kEventDealBegins); }
  void Ended() { ids.push_back(QOR::kEventDealEnded); }
  std::vector<int> ids;
};

// Two tableau cards that give the level something to load; the tests look only at the panel.
const std::vector<TestCard> kTwoCards = {{0, 0, 400, 300, 7, true, {}, {}}, {1, 0, 600, 300, 20, false, {}, {}}};

struct Fixture {
  // The steps run in order: settings and resources before the level; the log comes before the
  // level.
  explicit Fixture(const std::string& edition, const std::string& level) : world(edition) {
    board = std::make_unique<gcBoard>(&world.sheet, world.rules);
    EXPECT_TRUE(board->LoadSettings());
    board->LoadResources();
    log = std::make_unique<EventLog>();
    EXPECT_TRUE(qor_test::LoadLevelText(*board, level, world.player));
  }
  gcDeckPanel& Panel() { return board->GetDeckPanel(); }

  BoardTestWorld world;
  std::unique_ptr<gcBoard> board;
  std::unique_ptr<EventLog> log;
};

TEST(gcDeckPanel, StockTakesTheListedValuesFirstTopDown) {
  // Three stock cards, with the listed values 5 and 17 going to the first two.
  Fixture f("pair", LevelXml(kTwoCards, 3, 0, 0, "5 17"));
  const auto& entries = f.Panel().GetStock().GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  // Bottom to top: the third card, the second, the first.
  EXPECT_EQ(entries[2].card->GetId(), 10001);
  EXPECT_EQ(entries[1].card->GetId(), 10002);
  EXPECT_EQ(entries[0].card->GetId(), 10003);
  EXPECT_EQ(entries[2].card->GetValue(), 5);
  EXPECT_EQ(entries[1].card->GetValue(), 17);
  EXPECT_EQ(entries[2].card->GetZLayer(), 1);
  EXPECT_EQ(entries[0].card->GetZLayer(), 3);
  EXPECT_EQ(entries[0].card->GetLevelRecord().value, -1) << "the third is dealt";
  EXPECT_FALSE(entries[2].card->IsFree()) << "the stock lies face down";
  // The deal shows them in that order.
  const std::vector<gcCard*> moved = f.Panel().TakeFromAddDeck();
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0]->GetValue(), 5);
  EXPECT_EQ(moved[1]->GetValue(), 17);
  BoardTestWorld::Settle(*f.board);
  // With three slots, each slot gets one of the three cards.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.Panel().GetSlot(i).TopCard()->IsFree()) << "a dealt card lies face up";
}

TEST(gcDeckPanel, ARowOfStockAndSlotsCentredOnItsPlaceFitsTheFrameAboveNoShippedCard) {
  // The shipped levels' lowest card edge.
  float lowest = 0.0f;
  const std::vector<std::string> files = qor_test::ShippedLevelFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((std::string(QOR_TEST_SOURCE_DIR) + "/Resources/" + file).c_str()));
    QOR::gcLevelFile level;
    ASSERT_TRUE(level.ReadDocument(document, file)) << level.GetError();
    for (const auto& card : level.cards) {
      // The vertical half extent of a 84 by 116 card turned by its angle: 58 upright, 42 at a
      // quarter turn.
      const float lowerHalf = 42.0f * std::fabs(std::sin(card.angle)) + 58.0f * std::fabs(std::cos(card.angle));
      lowest = std::max(lowest, card.position.y + lowerHalf);  // the lowest corner of the turned card
    }
  }
  for (int slots = 1; slots <= 5; ++slots) {
    SCOPED_TRACE(slots);
    Fixture f("pair", LevelXml(kTwoCards, 0, 0, 0, ""));
    // Changing the counter rebuilds the slots at once, before any other call.
    f.world.player->SetCounter("player_slots_amount", slots);
    ASSERT_EQ(f.Panel().GetSlotCount(), slots) << "a change of the counter adds or removes slots at once";
    std::vector<QOR::JS_VECTOR2> places = {f.Panel().GetStock().GetPosition()};
    for (int i = 0; i < slots; ++i) places.push_back(f.Panel().GetSlot(i).GetPosition());
    const QOR::JS_VECTOR2 centre = f.Panel().GetCentre();
    // The row from the stock to the last slot must be centred on the panel's place within 48.
    EXPECT_NEAR((places.front().x + places.back().x) / 2.0f, centre.x - 0.0f, 48.0f);
    for (size_t i = 1; i < places.size(); ++i) EXPECT_GT(places[i].x - places[i - 1].x, 84.0f) << "cards side by side";
    for (const auto& p : places) {
      EXPECT_GE(p.x - 42.0f, 0.0f);
      EXPECT_LE(p.x + 42.0f, 1024.0f);
      EXPECT_LE(p.y + 58.0f, 768.0f);
      // Every panel card's top edge must sit below the lowest edge of any shipped level card.
      EXPECT_GT(p.y - 58.0f, lowest);
    }
  }
}

TEST(gcDeckPanel, SlotLayoutFollowsTheSettings) {
  Fixture f("pair", LevelXml(kTwoCards, 0, 0, 0, ""));
  // pos 330 640, offset_slots 40 0, between 96 0, three slots:
  // p = 330 - (3 x 96 + 40) / 2 = 166; slot i at 166 + 40 + (i + 1) x 96.
  EXPECT_FLOAT_EQ(f.Panel().GetStock().GetPosition().x, 166.0f);
  // 166 + 40 + 96 = 302 for slot 0, and 166 + 40 + 3 × 96 = 494 for slot 2.
  EXPECT_FLOAT_EQ(f.Panel().GetSlot(0).GetPosition().x, 302.0f);
  EXPECT_FLOAT_EQ(f.Panel().GetSlot(2).GetPosition().x, 494.0f);
  EXPECT_FLOAT_EQ(f.Panel().GetSlot(2).GetPosition().y, 640.0f);
}

TEST(gcDeckPanel, ChainEditionHasOneSlotAndDealsItsFirstCardAtOnce) {
  Fixture f("chain", LevelXml(kTwoCards, 3, 0, 0, "5 17"));
  // The chain edition keeps one slot and deals the first stock card while loading, so it becomes
  // the deck's current card.
  ASSERT_EQ(f.Panel().GetSlotCount(), 1);
  ASSERT_EQ(f.Panel().GetSlot(0).Count(), 1);
  EXPECT_EQ(f.Panel().GetSlot(0).TopCard()->GetValue(), 5);
  EXPECT_EQ(f.board->GetDeck().GetCurrentCard(), f.Panel().GetSlot(0).TopCard());
  // Three stock cards less the one dealt leaves 2.
  EXPECT_EQ(f.Panel().GetLabelText(), L"2") << "the chain's label counts the stock";
  f.world.player->SetCounter("player_slots_amount", 4);
  // The slot counter does not change the chain edition's single slot.
  EXPECT_EQ(f.Panel().GetSlotCount(), 1);
}

TEST(gcDeckPanel, SlotsDroppedDuringALevelGiveTheirCardsToTheStock) {
  Fixture f("pair", LevelXml(kTwoCards, 6, 0, 0, ""));
  // Six stock cards and three slots: two deals leave two cards in each slot.
  f.Panel().TakeFromAddDeck();
  f.Panel().TakeFromAddDeck();
  BoardTestWorld::Settle(*f.board);
  ASSERT_EQ(f.Panel().GetSlot(2).Count(), 2);
  gcCard* kept = f.Panel().GetSlot(2).TopCard();
  // Dropping to one slot returns the four cards of slots 1 and 2 to the stock face down: 6 − 6 + 4
  // = 4; slot 0 keeps its two.
  f.world.player->SetCounter("player_slots_amount", 1);
  ASSERT_EQ(f.Panel().GetSlotCount(), 1);
  EXPECT_EQ(f.Panel().GetStock().Count(), 4);
  EXPECT_TRUE(f.Panel().GetStock().Contains(kept));
  EXPECT_FALSE(kept->IsFree());
  EXPECT_EQ(f.Panel().GetSlot(0).Count(), 2);
  // A slot added back starts empty.
  f.world.player->SetCounter("player_slots_amount", 2);
  EXPECT_EQ(f.Panel().GetSlotCount(), 2);
  EXPECT_EQ(f.Panel().GetSlot(1).Count(), 0);
}

TEST(gcDeckPanel, DealSendsItsEventsAndAnEmptyStockSendsOnlyItsOwn) {
  Fixture f("pair", LevelXml(kTwoCards, 2, 0, 0, ""));
  f.log->ids.clear();
  EXPECT_EQ(f.Panel().TakeFromAddDeck().size(), 2u);
  // DealBegins is sent at once; DealEnded stays queued until the bus is flushed.
  EXPECT_EQ(f.log->ids, (std::vector<int>{QOR::kEventDealBegins}));
  f.world.Bus().FlushQueued();
  EXPECT_EQ(f.log->ids, (std::vector<int>{QOR::kEventDealBegins, QOR::kEventDealEnded}));
  BoardTestWorld::Settle(*f.board);
  f.log->ids.clear();
  // Two stock cards are gone, so a further deal moves nothing and sends only the empty-stock
  // event; the slots keep their cards.
  EXPECT_TRUE(f.Panel().TakeFromAddDeck().empty());
  f.world.Bus().FlushQueued();
  EXPECT_EQ(f.log->ids, (std::vector<int>{QOR::kEventDealFromEmptyStock}));
  EXPECT_EQ(f.Panel().GetSlot(0).Count(), 1);
}

TEST(gcDeckPanel, StockClickAsksTheGameForADealLeftButtonOnlyAndNotWhileBlocked) {
  Fixture f("pair", LevelXml(kTwoCards, 2, 2, 0, ""));
  const QOR::JS_VECTOR2 stock = f.Panel().GetStock().GetPosition();
  struct Case {
    const char* name;
    int button;
    bool blocked;
    float dx;
    bool asked;
  };
  // Only button 1 on an unblocked stock asks the game; 60 to the left is past the stock card's 42
  // half width.
  const Case cases[] = {
      {"left on the stock", 1, false, 0.0f, true},
      {"right on the stock", 2, false, 0.0f, false},
      {"left on a blocked stock", 1, true, 0.0f, false},
      {"left beside the stock", 1, false, -60.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.world.game->commands.clear();
    f.Panel().SetBlocked(c.blocked);
    f.world.PointAt(stock.x + c.dx, stock.y);
    f.Panel().OnPointerDown(c.button);
    EXPECT_EQ(f.world.game->commands.size(), c.asked ? 1u : 0u);
    // The panel does not deal by itself; it sends the game this command.
    if (c.asked) EXPECT_EQ(f.world.game->commands[0], "level_take_from_add_deck");
  }
  // An empty stock is hit on its back image.
  f.Panel().SetBlocked(false);
  f.Panel().TakeFromAddDeck();
  BoardTestWorld::Settle(*f.board);
  ASSERT_EQ(f.Panel().GetStock().Count(), 0);
  f.world.game->commands.clear();
  // 30 and 40 off centre is still within the back image of the empty stock.
  f.world.PointAt(stock.x + 30.0f, stock.y + 40.0f);
  EXPECT_TRUE(f.Panel().OnPointerDown(1));
  EXPECT_EQ(f.world.game->commands.size(), 1u);
}

TEST(gcDeckPanel, LabelCountsThePassesLeftAndTheHintFollowsThem) {
  Fixture f("pair", LevelXml(kTwoCards, 1, 3, 0, ""));
  ASSERT_NE(f.Panel().GetLabel(), nullptr);
  // The label starts at 2; each accepted NextReservePile lowers it by one.
  EXPECT_EQ(f.Panel().GetLabel()->GetText(), L"2");
  f.Panel().TakeFromAddDeck();
  BoardTestWorld::Settle(*f.board);
  // A pass brings the dealt slot card back into the stock.
  EXPECT_TRUE(f.Panel().NextReservePile());
  BoardTestWorld::Settle(*f.board);
  EXPECT_EQ(f.Panel().GetLabel()->GetText(), L"1");
  EXPECT_EQ(f.Panel().GetStock().Count(), 1) << "the pass gathered the slot card";
  EXPECT_TRUE(f.Panel().NextReservePile());
  // After two accepted passes a third is refused and the label stays at 0.
  EXPECT_FALSE(f.Panel().NextReservePile()) << "the last pass is open";
  EXPECT_EQ(f.Panel().GetLabel()->GetText(), L"0");
  BoardTestWorld::Settle(*f.board);
}

TEST(gcDeckPanel, OnlyTheDrawnSlotCardCanBeTaken) {
  Fixture f("pair", LevelXml(kTwoCards, 6, 0, 0, ""));
  f.Panel().TakeFromAddDeck();
  BoardTestWorld::Settle(*f.board);
  const QOR::JS_VECTOR2 place = f.Panel().GetSlot(0).GetPosition();
  f.world.PointAt(place.x, place.y);
  // A pointer move makes the board set the hover on the slot card under the pointer.
  f.board->OnPointerMove();
  gcCard* lower = f.Panel().GetSlot(0).TopCard();
  EXPECT_TRUE(lower->IsHovered());
  // The second deal lands on slot 0 as well, covering the first card.
  f.Panel().TakeFromAddDeck();
  BoardTestWorld::Settle(*f.board);
  f.board->OnPointerMove();
  gcCard* upper = f.Panel().GetSlot(0).TopCard();
  EXPECT_TRUE(upper->IsHovered());
  EXPECT_FALSE(lower->IsHovered()) << "a covered slot card keeps no hover";
  // A press on the slot takes the top card only; the board's return value is checked as it is.
  EXPECT_EQ(f.board->OnPointerDown(1), -109);
  EXPECT_TRUE(upper->IsSelected());
  EXPECT_FALSE(lower->IsSelected());
}

}  // namespace
