/*
 * Tests the board on levels written as XML text by test helpers, or taken from the shipped data.
 * An event log listens on the global bus and records in order what the board sends, and a fixture
 * builds the world, the board and the log for one edition. Most checks run an action, then let the
 * cards land with Settle or flush the bus's queue by hand, because the board reports results such
 * as a cleared level only after a flight ends or a queue is flushed. The cases cover loading and
 * refusing levels, when a win is checked, redeals and their refusal while cards fly, bowling
 * throws and frame results, draw order and pointer input, and the reshuffle.
 */
#include "game/gameplay/gcBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/gListener.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "tests/game/gameplay/BoardTestWorld.h"

namespace {

using QOR::gcBoard;
using QOR::gcCard;
using qor_test::BoardTestWorld;
using qor_test::LevelXml;
using qor_test::TestCard;

// Records the board's queued and immediate events in order.
class EventLog : public QOR::gListener {
 public:
  // Registers one handler per event id and then joins the global bus. Queued events reach ids only
  // once the bus is flushed, which Settle or FlushQueued does.
  EventLog() {
    Listen<QOR::kEventLevelLoaded>();
    Listen<QOR::kEventCardsFlownInFirst>();
    Listen<QOR::kEventCardsFlownIn>();
    Listen<QOR::kEventLevelCleared>();
    Listen<QOR::kEventClickHitNothing>();
    // This event carries the card, so it needs a closure taking a card, and it is stored apart
    // from ids.
    SetHandler(QOR::kEventRestoredCardLanded, QOR::Closure<void(gcCard*)>::Bind<&EventLog::Landed>(this));
    QOR::gcGlobals::Instance().GetEventBus()->AddListener(this);
  }
  // One instantiation per event id, so a closure without arguments can still record which event
  // fired.
  template <int Id>
  void Heard() {
    ids.push_back(Id);
  }
  template <int Id>
  void Listen() {
    SetHandler(Id, QOR::Closure<void()>::Bind<&EventLog::Heard<Id>>(this));
  }
  void Landed(gcCard* card) { landed.push_back(card); }
  int Count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
  std::vector<int> ids;
  std::vector<gcCard*> landed;
};

// Members are built in declaration order, so world exists before the board that reads its sheet
// and rules. They are destroyed in reverse: log, then board, then world.
struct Fixture {
  explicit Fixture(const std::string& edition) : world(edition) {
    board = std::make_unique<gcBoard>(&world.sheet, world.rules);
    EXPECT_TRUE(board->LoadSettings());
    log = std::make_unique<EventLog>();
  }
  bool Load(const std::string& xml) { return qor_test::LoadLevelText(*board, xml, world.player); }
  gcCard* Card(int id) { return board->GetDeck().FindCard(id); }
  // Removes a pair as the command does, and lets it land.
  void RemovePair(int a, int b) {
    // An ASSERT here ends only this helper; the test goes on running after a failed removal.
    ASSERT_TRUE(board->GetDeck().RemovePair(Card(a), Card(b)));
    // Lets the pair finish its flight, so win checks and throw counts see it as removed.
    BoardTestWorld::Settle(*board);
  }

  BoardTestWorld world;
  std::unique_ptr<gcBoard> board;
  std::unique_ptr<EventLog> log;
  int loads = 0;
};

// Ten free special cards in five pairs of a rank (the pins), four plain ones.
std::string Pins(int levelNumber, int reserves) {
  // Cards i and i+1 share rank i/2; the second card of each pair is 13 higher, for example values
  // 0 and 13, then 2 and 15 for cards 4 and 5. Cards 0 to 9 are special and lie at x = 100 + 60i.
  // The tests below expect a stock of 4 after such a load.
  std::vector<TestCard> cards;
  for (int i = 0; i < 14; ++i) {
    const int rank = i / 2;
    cards.push_back({i, 0, 100.0f + 60.0f * static_cast<float>(i), 300.0f, rank + 13 * (i % 2), i < 10, {}, {}});
  }
  return LevelXml(cards, 4, reserves, 0, "", levelNumber);
}

// The hand-made first level of FixturePacks.h: six cards, three special, a stock of six.
TEST(gcBoard, APackLevelLoadsDealsAndFliesIn) {
  Fixture f("pair");
  pugi::xml_document* document = QOR::Repository->AcquireXml("Pack01 level01.xml");
  ASSERT_NE(document, nullptr);
  // The shipped level is loaded from its level element and released right after; the board must
  // not need the document afterwards.
  EXPECT_TRUE(f.board->LoadLevel(document->child("level"), f.world.player));
  QOR::Repository->ReleaseByData(document);
  EXPECT_TRUE(f.board->IsBusy()) << "the cards fly in";
  BoardTestWorld::Settle(*f.board);
  EXPECT_EQ(f.log->ids, (std::vector<int>{QOR::kEventLevelLoaded, QOR::kEventCardsFlownInFirst, QOR::kEventCardsFlownIn}));
  EXPECT_EQ(f.board->GetReadCards().size(), 6u);
  EXPECT_EQ(f.board->GetSpecialCount(), 3);
  EXPECT_EQ(f.board->GetDeckPanel().GetStock().Count(), 6);
  EXPECT_EQ(f.board->GetDeckPanel().GetStock().TopCard()->GetValue(), 3);
  for (const gcCard* card : f.board->GetReadCards()) {
    EXPECT_FLOAT_EQ(card->GetTransform().position.x, card->GetLevelRecord().position.x);
    EXPECT_FLOAT_EQ(card->GetTransform().position.y, card->GetLevelRecord().position.y);
    // A card is free exactly when no card lies over it.
    EXPECT_EQ(card->IsFree(), card->GetOver().empty());
  }
}

TEST(gcBoard, ADamagedLevelIsNotPlayedAndAMissingOneIsEmpty) {
  Fixture f("pair");
  // A good level first, so the refused load below is seen to empty the board rather than keep the
  // previous one.
  ASSERT_TRUE(f.Load(Pins(3, 0)));
  // A value the sheet cannot draw: the reader refuses the level.
  EXPECT_FALSE(f.Load(LevelXml({{0, 0, 300, 300, 99, true, {}, {}}}, 2, 0, 0, "")));
  EXPECT_FALSE(f.board->IsActive());
  EXPECT_TRUE(f.board->GetReadCards().empty());
  EXPECT_TRUE(f.board->GetDeck().GetCards().empty());
  // An inactive board answers a press with 0 and deals nothing.
  EXPECT_EQ(f.board->OnPointerDown(1), 0);
  EXPECT_TRUE(f.board->GetDeckPanel().TakeFromAddDeck().empty());
  // No level element at all: an empty level, played.
  EXPECT_TRUE(f.board->LoadLevel(pugi::xml_node(), f.world.player));
  EXPECT_EQ(f.board->GetSpecialCount(), 0);
  EXPECT_EQ(f.board->GetDeckPanel().GetStock().Count(), 0);
}

TEST(gcBoard, BonusCardsNeverOutnumberThePlainCards) {
  struct Case {
    int base, specials, bonus;
  };
  const Case cases[] = {
      {3, 3, 5},  // six cards, three plain: five asked, three given
      {3, 0, 2},  // plenty of plain cards
      {2, 2, 4},  // three cards, one plain
      {1, 1, 3},  // one card, and it is special
      {4, 2, 0},
  };
  for (const Case& c : cases) {
    // Bonus cards are placed through JCRandom, so the limit is checked for several seeds.
    for (uint32_t seed : {0u, 7u, 12345u}) {
      SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.specials) + " " + std::to_string(c.bonus) +
                   " seed " + std::to_string(seed));
      Fixture f("pair");
      QOR::JCRandom::Instance().SetSeed(seed);
      ASSERT_TRUE(f.Load(qor_test::PyramidLevel(c.base, c.specials, 0, 0, c.bonus)));
      int bonus = 0;
      int plain = 0;
      for (const gcCard* card : f.board->GetReadCards()) {
        EXPECT_FALSE(card->IsBonus() && card->IsSpecial());
        bonus += card->IsBonus() ? 1 : 0;
        plain += card->IsSpecial() ? 0 : 1;
      }
      // For example, base 3 with 3 specials gives 3 plain cards, so 5 asked yields 3.
      EXPECT_EQ(bonus, std::min(c.bonus, plain));
    }
  }
}

TEST(gcBoard, ALevelWithoutSpecialCardsIsClearedAtItsFirstCheck) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(LevelXml({{0, 0, 300, 300, 1, false, {}, {}}, {1, 0, 500, 300, 14, false, {}, {}}}, 0, 0, 0, "")));
  EXPECT_EQ(f.log->Count(QOR::kEventLevelCleared), 0);
  // The cleared event is queued, so the count stays 0 until the flush below.
  f.board->CheckWin();
  f.world.Bus().FlushQueued();
  EXPECT_EQ(f.log->Count(QOR::kEventLevelCleared), 1);
  EXPECT_TRUE(f.board->IsFinished());
  // A finished board does not send the event a second time.
  f.board->CheckWin();
  f.world.Bus().FlushQueued();
  EXPECT_EQ(f.log->Count(QOR::kEventLevelCleared), 1) << "once";
}

TEST(gcBoard, PairWinIsCheckedOnlyWhenBothCardsHaveLanded) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(LevelXml({{0, 0, 300, 300, 1, true, {}, {}}, {1, 0, 500, 300, 14, true, {}, {}}}, 0, 0, 0, "")));
  // The removed pair is in the air: the win is not yet decided and the board is busy.
  ASSERT_TRUE(f.board->GetDeck().RemovePair(f.Card(0), f.Card(1)));
  f.world.Bus().FlushQueued();
  EXPECT_FALSE(f.board->IsFinished());
  EXPECT_TRUE(f.board->IsBusy());
  BoardTestWorld::Settle(*f.board);
  EXPECT_TRUE(f.board->IsFinished());
  EXPECT_EQ(f.log->Count(QOR::kEventLevelCleared), 1);
  // A single throw of two pins, recorded when the pair lands.
  EXPECT_EQ(f.board->GetThrows(), (std::vector<int32_t>{2}));
}

TEST(gcBoard, ChainLevelEndWaitsForTheLastCardsFlight) {
  Fixture f("chain");
  // The current card is the stock's 1; the special card 0 follows it.
  ASSERT_TRUE(f.Load(LevelXml({{0, 0, 300, 300, 0, true, {}, {}}, {1, 0, 500, 300, 20, false, {}, {}}}, 2, 0, 0, "1 30")));
  ASSERT_TRUE(f.board->GetDeck().RemoveChainCard(f.Card(0)));
  // The card set's removal event is flushed while the card still flies to the slot.
  f.world.Bus().FlushQueued();
  // The chain board already counts as finished, but the cleared event waits for the card to reach
  // slot 0.
  EXPECT_TRUE(f.board->IsFinished());
  EXPECT_TRUE(f.board->IsBusy());
  EXPECT_EQ(f.log->Count(QOR::kEventLevelCleared), 0) << "not while a card is in the air";
  BoardTestWorld::Settle(*f.board);
  EXPECT_EQ(f.log->Count(QOR::kEventLevelCleared), 1);
  EXPECT_EQ(f.board->GetDeckPanel().GetSlot(0).TopCard(), f.Card(0));
}

TEST(gcBoard, LoadingALevelWhileCardsFlyForgetsTheirFlights) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 2)));
  // Cards in the air everywhere: a pair to the corners, a deal into the slots.
  ASSERT_TRUE(f.board->GetDeck().RemovePair(f.Card(0), f.Card(1)));
  f.board->GetDeckPanel().TakeFromAddDeck();
  // FrameTime is the global step that Update advances by; one 0.05 s step leaves the pair and the
  // deal mid-flight.
  QOR::FrameTime = 0.05f;
  f.board->Update();
  ASSERT_TRUE(f.board->IsBusy());
  // The next level is loaded at once; the old cards are destroyed.
  ASSERT_TRUE(f.board->LoadLevel(pugi::xml_node(), f.world.player));
  EXPECT_TRUE(f.board->GetFlightGroup().GetCards().empty());
  EXPECT_FALSE(f.board->GetDeckPanel().IsBusy());
  EXPECT_FALSE(QOR::gcGlobals::Instance().IsCardAnimating());
  BoardTestWorld::Settle(*f.board);
  // And again with the shipped level on top of a board in flight.
  ASSERT_TRUE(f.Load(Pins(3, 2)));
  f.board->GetDeckPanel().TakeFromAddDeck();
  // A restart is refused while the stock deal flies, yet a load over it still works.
  EXPECT_FALSE(f.board->Restart());
  ASSERT_TRUE(f.Load(Pins(4, 2)));
  EXPECT_EQ(f.board->GetLevelNumber(), 4);
}

// The follow-up of a hide loads the next level at once, from inside the last
// card's landing: the cards of the old level go while the board updates them.
TEST(gcBoard, ALevelLoadedFromAFlightsFollowUpIsSafe) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 2)));
  f.board->GetDeckPanel().TakeFromAddDeck();
  BoardTestWorld::Settle(*f.board);
  // Hide takes a context pointer and a plain function, so the follow-up is a static function that
  // gets the fixture back through self. It loads the next level from inside the last card's
  // landing.
  struct Next {
    static void Load(void* self) {
      auto* fixture = static_cast<Fixture*>(self);
      pugi::xml_document document;
      document.load_string(Pins(4, 1).c_str());
      fixture->board->LoadLevel(document.child("level"), fixture->world.player);
      ++fixture->loads;
    }
  };
  ASSERT_TRUE(f.board->Hide(&f, &Next::Load));
  BoardTestWorld::Settle(*f.board);
  EXPECT_EQ(f.loads, 1);
  EXPECT_EQ(f.board->GetLevelNumber(), 4);
  // The new level's 14 cards and its stock of 4 are in place after the settle.
  EXPECT_EQ(f.board->GetReadCards().size(), 14u);
  EXPECT_EQ(f.board->GetDeckPanel().GetStock().Count(), 4);
}

TEST(gcBoard, RestartIsRefusedWhileCardsFlyAndDealsTheLevelAgain) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 2)));
  f.RemovePair(0, 1);
  f.board->GetDeckPanel().TakeFromAddDeck();
  // Restart, rethrow and hide are all refused while the dealt cards fly.
  EXPECT_FALSE(f.board->Restart());
  EXPECT_FALSE(f.board->Rethrow());
  EXPECT_FALSE(f.board->Hide(nullptr, nullptr));
  BoardTestWorld::Settle(*f.board);
  // Cleared so that only the restart's events remain.
  f.log->ids.clear();
  ASSERT_TRUE(f.board->Restart());
  BoardTestWorld::Settle(*f.board);
  EXPECT_EQ(f.log->ids, (std::vector<int>{QOR::kEventLevelLoaded, QOR::kEventCardsFlownInFirst, QOR::kEventCardsFlownIn}));
  for (const gcCard* card : f.board->GetReadCards()) EXPECT_FALSE(card->IsRemoved());
  EXPECT_EQ(f.board->GetTableau().size(), 14u);
  EXPECT_EQ(f.board->GetDeckPanel().GetStock().Count(), 4);
  // A restart puts every card back, refills the stock, empties the abyss and forgets the throws.
  EXPECT_EQ(f.board->GetDeckPanel().GetAbyss().Count(), 0);
  EXPECT_TRUE(f.board->GetThrows().empty());
}

// After a restart or a rethrow (both deal the level again) the stock shows
// only the backs of its cards, as after a load.
TEST(gcBoard, TheStockIsFaceDownAfterARedeal) {
  for (const char* edition : {"pair", "chain", "bowling"}) {
    for (const bool rethrow : {false, true}) {
      SCOPED_TRACE(std::string(edition) + (rethrow ? ", rethrow" : ", restart"));
      Fixture f(edition);
      ASSERT_TRUE(f.Load(Pins(3, 2)));
      BoardTestWorld::Settle(*f.board);
      // Checks every entry of the stock, since any card left face up would fail.
      const auto stockFaceDown = [&] {
        const QOR::gcCardPile& stock = f.board->GetDeckPanel().GetStock();
        for (const auto& entry : stock.GetEntries()) EXPECT_FALSE(entry.card->DrawsFace()) << entry.card->GetId();
      };
      stockFaceDown();
      f.board->GetDeckPanel().TakeFromAddDeck();
      BoardTestWorld::Settle(*f.board);
      // In the pair and bowling editions a pair is also removed, so the redeal has a removed pair
      // to bring back; the chain run only deals.
      if (std::string(edition) != "chain") f.RemovePair(0, 1);
      ASSERT_TRUE(rethrow ? f.board->Rethrow() : f.board->Restart());
      BoardTestWorld::Settle(*f.board);
      ASSERT_GT(f.board->GetDeckPanel().GetStock().Count(), 0);
      stockFaceDown();
    }
  }
}

TEST(gcBoard, FrameResults) {
  enum Setup { kStrike, kSpare, kOpen, kTenthThreeStrikes, kTenthTwoStrikes };
  struct Case {
    const char* name;
    const char* edition;
    int level;
    Setup setup;
    int result;
  };
  const Case cases[] = {
      {"all pins on the first pass", "pair", 3, kStrike, 0},
      {"all pins on a later pass", "pair", 3, kSpare, 1},
      {"four then three", "pair", 3, kOpen, 2},
      {"tenth frame, three strikes", "bowling", 10, kTenthThreeStrikes, 2},
      {"tenth frame, two strikes", "bowling", 10, kTenthTwoStrikes, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.edition);
    ASSERT_TRUE(f.Load(Pins(c.level, 3)));
    const auto allPins = [&] {
      for (int i = 0; i < 10; i += 2) f.RemovePair(i, i + 1);
    };
    switch (c.setup) {
      case kStrike:
        allPins();
        break;
      case kSpare:
        // Moving to the next reserve pile before taking any pin makes the clearing happen on a
        // later pass.
        f.board->GetDeckPanel().NextReservePile();
        BoardTestWorld::Settle(*f.board);
        allPins();
        break;
      case kOpen:
        f.RemovePair(0, 1);
        f.RemovePair(2, 3);
        // Closes the first throw with 4 pins, cards 0 to 3. The second throw has 3 pins: 4, 5 and
        // 6, because card 10 is plain.
        f.board->RecordThrow();
        f.RemovePair(4, 5);
        f.RemovePair(6, 10);
        f.board->RecordThrow();
        EXPECT_EQ(f.board->GetThrows(), (std::vector<int32_t>{4, 3}));
        break;
      case kTenthThreeStrikes:
      case kTenthTwoStrikes:
        allPins();
        // Three strikes needs two more rethrows after the first clearing, and two strikes needs
        // one; each rethrow deals again before all pins are taken.
        for (int again = c.setup == kTenthThreeStrikes ? 2 : 1; again > 0; --again) {
          ASSERT_TRUE(f.board->Rethrow());
          BoardTestWorld::Settle(*f.board);
          allPins();
        }
        break;
    }
    EXPECT_EQ(f.board->GetFrameResult(), c.result);
  }
}

TEST(gcBoard, UndoneThrowLeavesTheRunningSumWhereItWas) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 3)));
  f.RemovePair(0, 1);
  f.board->RecordThrow();
  // One pair gives 2. Popping the throw takes it off the total, and since the cards stay removed
  // the next RecordThrow counts those pins again.
  EXPECT_EQ(f.board->GetThrowTotal(), 2);
  EXPECT_TRUE(f.board->PopThrow());
  EXPECT_EQ(f.board->GetThrowTotal(), 0);
  f.board->RecordThrow();
  EXPECT_EQ(f.board->GetThrows(), (std::vector<int32_t>{2})) << "the popped pins count again";
  EXPECT_TRUE(f.board->PopThrow());
  // With no throw left, PopThrow reports false.
  EXPECT_FALSE(f.board->PopThrow());
}

TEST(gcBoard, RemainingSpecialsGoInPairsWithAPlainCardForAnOddOne) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 0)));
  f.RemovePair(0, 1);
  f.RemovePair(2, 3);
  ASSERT_TRUE(f.board->GetDeck().RemovePair(f.Card(4), f.Card(10)));  // seven pins left
  BoardTestWorld::Settle(*f.board);
  f.board->RemoveRemainingSpecials();
  BoardTestWorld::Settle(*f.board);
  EXPECT_EQ(f.board->GetRemovedSpecialCount(), 10);
  EXPECT_TRUE(f.Card(11)->IsRemoved()) << "the first plain card still there joins the odd pin";
  EXPECT_FALSE(f.Card(12)->IsRemoved());
  EXPECT_TRUE(f.board->IsFinished());
}

TEST(gcBoard, PointerFindsCardsAndTellsWhenItHitsNothing) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 0)));
  gcCard* card = f.Card(3);
  const QOR::JS_VECTOR2 at = card->GetLevelRecord().position;
  f.world.PointAt(at.x, at.y);
  f.board->OnPointerMove();
  EXPECT_TRUE(card->IsHovered());
  EXPECT_EQ(f.board->OnPointerDown(1), -109);
  EXPECT_TRUE(card->IsSelected());
  // With input blocked, the press on card 5 takes no card and counts as hitting nothing.
  f.board->SetInputBlocked(true);
  f.world.PointAt(f.Card(5)->GetPosition().x, f.Card(5)->GetPosition().y);
  f.board->OnPointerMove();
  EXPECT_EQ(f.board->OnPointerDown(1), 1) << "blocked: no card is taken";
  EXPECT_FALSE(card->IsSelected()) << "a click on nothing clears the selection";
  // Counted without a flush.
  EXPECT_EQ(f.log->Count(QOR::kEventClickHitNothing), 1);
  // Inactive, the board answers a press with 0, as it does for a refused level.
  f.board->SetActive(false);
  EXPECT_EQ(f.board->OnPointerDown(1), 0);
}

// The drawing order the cards' state gives: cards at rest before moving ones,
// then by depth, cards of one depth in the order of the level file.
std::vector<int> OrderOfState(const gcBoard& board) {
  // Sorts a copy of the tableau with DrawsBefore in both directions. Ties fall back to the card's
  // index in the read cards, the order of the level file.
  std::vector<const gcCard*> cards(board.GetTableau().begin(), board.GetTableau().end());
  const std::vector<gcCard*>& file = board.GetReadCards();
  const auto place = [&](const gcCard* card) { return std::find(file.begin(), file.end(), card) - file.begin(); };
  std::sort(cards.begin(), cards.end(), [&](const gcCard* a, const gcCard* b) {
    if (gcCard::DrawsBefore(a, b)) return true;
    if (gcCard::DrawsBefore(b, a)) return false;
    return place(a) < place(b);
  });
  std::vector<int> ids;
  for (const gcCard* card : cards) ids.push_back(card->GetId());
  return ids;
}

// The order the board keeps now, with no sorting of its own.
std::vector<int> DrawnOrder(const gcBoard& board) {
  std::vector<int> ids;
  for (const gcCard* card : board.GetTableau()) ids.push_back(card->GetId());
  return ids;
}

// The board sorts its tableau only when a card's depth or flight changed: a
// card that takes off is drawn over the cards at rest in the frame it takes
// off, and among them again in the frame it lands.
TEST(gcBoard, EveryFrameOfAFlightDrawsTheCardsInTheOrderOfTheirState) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 0)));
  f.RemovePair(2, 3);
  // The undo lays the pair back at its depth; its flight home starts at a
  // later frame, after its delay.
  ASSERT_TRUE(f.board->GetDeck().RestorePair(f.Card(2), f.Card(3)));
  f.world.Bus().FlushQueued();
  EXPECT_EQ(DrawnOrder(*f.board), OrderOfState(*f.board));
  int framesInFlight = 0;
  // At least one frame runs even if the board is idle, and at most 200 frames of 0.02 s each.
  for (int frame = 0; frame < 200 && (f.board->IsBusy() || frame == 0); ++frame) {
    QOR::FrameTime = 0.02f;
    f.board->Update();
    f.world.Bus().FlushQueued();
    ASSERT_EQ(DrawnOrder(*f.board), OrderOfState(*f.board)) << "frame " << frame;
    if (f.Card(2)->IsMoving() || f.Card(3)->IsMoving()) {
      ++framesInFlight;
      // The last tableau entry is drawn on top, so a moving card must be there.
      EXPECT_TRUE(f.board->GetTableau().back()->IsMoving()) << "a flying card is drawn over the cards at rest";
    }
  }
  // Reset so that the global frame time does not carry over into later tests.
  QOR::FrameTime = 0.0f;
  EXPECT_GT(framesInFlight, 0);
  EXPECT_FALSE(f.board->IsBusy());
  // Once both cards have landed, the order is the file's again.
  EXPECT_EQ(DrawnOrder(*f.board), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

// A depth changed between two frames (by an event handled after the update)
// is drawn and pointed at in its new order at once, not a frame later.
TEST(gcBoard, ANewDepthIsDrawnAndHoveredInOrderAtOnce) {
  struct Case {
    const char* reader;
    void (*read)(gcBoard&);
  };
  // Each reader must bring the order up to date before it uses it, not on the next update.
  const Case cases[] = {
      {"draw", [](gcBoard& board) { board.Draw(); }},
      {"pointer move", [](gcBoard& board) { board.OnPointerMove(); }},
      {"press", [](gcBoard& board) { board.OnPointerDown(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    Fixture f("pair");
    // Card 1 lies on card 0, half over it.
    ASSERT_TRUE(f.Load(LevelXml({{0, 0, 400, 300, 1, true, {}, {1}}, {1, 1, 440, 300, 14, true, {0}, {}}}, 0, 0, 0, "")));
    ASSERT_EQ(DrawnOrder(*f.board), (std::vector<int>{0, 1}));
    // Raising card 0's layer puts it over card 1, and setting it back restores file order.
    f.Card(0)->SetZLayer(2);
    c.read(*f.board);
    EXPECT_EQ(DrawnOrder(*f.board), (std::vector<int>{1, 0}));
    f.Card(0)->SetZLayer(0);
    c.read(*f.board);
    EXPECT_EQ(DrawnOrder(*f.board), (std::vector<int>{0, 1}));
  }
}

TEST(gcBoard, FindMatchForLooksAtFreeCardsInPlayOnly) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(Pins(3, 0)));
  // A removed card has no match, and a null card gives null.
  EXPECT_EQ(f.board->FindMatchFor(f.Card(0)), f.Card(1));
  f.RemovePair(0, 1);
  EXPECT_EQ(f.board->FindMatchFor(f.Card(0)), nullptr);
  EXPECT_EQ(f.board->FindMatchFor(nullptr), nullptr);
}

TEST(gcBoard, ReshuffleFliesOutDealsNewValuesAndComesBack) {
  Fixture f("pair");
  ASSERT_TRUE(f.Load(qor_test::PyramidLevel(4, 2, 4, 0, 0)));
  std::vector<int32_t> before;
  f.board->GetDeck().CollectValues(before, nullptr);
  f.log->ids.clear();
  // The reshuffle arrives as a bus event; the cards fly out and back, so the board is busy until
  // settled.
  f.world.Bus().SendIntVector(QOR::kEventReshuffle, false, nullptr);
  EXPECT_TRUE(f.board->IsBusy());
  BoardTestWorld::Settle(*f.board);
  std::vector<int32_t> after;
  f.board->GetDeck().CollectValues(after, nullptr);
  EXPECT_NE(after, before);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  // The values change places but form the same multiset.
  EXPECT_EQ(after, before) << "the same values, dealt anew";
  // Only the fly-in is reported, with no load events.
  EXPECT_EQ(f.log->ids, (std::vector<int>{QOR::kEventCardsFlownIn}));
  for (const gcCard* card : f.board->GetReadCards()) {
    // Every card ends back at its position in the level file.
    EXPECT_FLOAT_EQ(card->GetTransform().position.x, card->GetLevelRecord().position.x);
  }
}

}  // namespace
