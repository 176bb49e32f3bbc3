/*
 * Runs each board command through a JCCommandStack and compares BoardState snapshots. Every
 * command must change the board, and its undo must give the exact earlier state back. A Fixture
 * builds a board for one edition (pair, chain or bowling), loads the shared eight-card level and
 * puts a PassOpener on the bus, so that dealing from an empty stock opens the next reserve pass.
 * Refused commands must leave the stack size, the played sounds and the board unchanged. Further
 * cases check joker refunds, deal and pass undo, abyss contents and depth restoration. Seeded
 * random play in each edition is undone move by move back to the starting board.
 */
#include "game/gameplay/sgCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/gListener.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "tests/game/gameplay/BoardTestWorld.h"

namespace {

using QOR::gcBoard;
using QOR::gcCard;
using QOR::JICommandBase;
using qor_test::BoardState;
using qor_test::BoardTestWorld;
using qor_test::LevelXml;
using qor_test::TestCard;

// What the gameplay controller does when the stock is asked for a deal while
// empty (outside bowling): it opens the next reserve pass.
class PassOpener : public QOR::gListener {
 public:
  explicit PassOpener(gcBoard& board) : board_(board) {
    // The handler is set before the listener joins the bus, so the first empty-stock event already
    // reaches OnEmpty.
    SetHandler(QOR::kEventDealFromEmptyStock, QOR::Closure<void()>::Bind<&PassOpener::OnEmpty>(this));
    QOR::gcGlobals::Instance().GetEventBus()->AddListener(this);
  }
  // Counts only the passes that NextReservePile accepted.
  void OnEmpty() { opened += board_.GetDeckPanel().NextReservePile() ? 1 : 0; }
  int opened = 0;

 private:
  gcBoard& board_;
};

// Cards 4 and 5 (ranks 0) cover 0, 1 and 2; 3, 6 and 7 are free. The stock
// deals 1, 14, 27, 40, 16 (ranks 1, 1, 1, 1, 3); card 6 (40) matches them.
const std::vector<TestCard> kCards = {
    {0, 0, 300, 450, 2, true, {}, {4}},      {1, 0, 400, 450, 15, true, {}, {4, 5}},
    {2, 0, 500, 450, 28, false, {}, {5}},    {3, 0, 700, 450, 41, true, {}, {}},
    {4, 1, 350, 390, 0, false, {0, 1}, {}},  {5, 1, 450, 390, 13, false, {1, 2}, {}},
    {6, 1, 800, 390, 40, false, {}, {}},     {7, 0, 150, 390, 26, false, {}, {}},
};
// The level text built from kCards, with the stock order given in the comment above.
const std::string kLevel = LevelXml(kCards, 5, 3, 0, "1 14 27 40 16");

gcCard* Card(gcBoard& board, int id) { return board.GetDeck().FindCard(id); }
gcCard* SlotTop(gcBoard& board, int slot) { return board.GetDeckPanel().GetSlot(slot).TopCard(); }

struct Fixture {
  // Settings load before the level. The opener is made before the level loads, so it is listening
  // by the time any deal runs.
  explicit Fixture(const std::string& edition, const std::string& level = kLevel) : world(edition) {
    board = std::make_unique<gcBoard>(&world.sheet, world.rules);
    EXPECT_TRUE(board->LoadSettings());
    opener = std::make_unique<PassOpener>(*board);
    EXPECT_TRUE(qor_test::LoadLevelText(*board, level, world.player));
  }
  // Runs a command on the stack and lets the board settle.
  bool Run(JICommandBase* command) {
    // Run settles the board after every command, whether or not it was accepted, so snapshots
    // compare cards that have landed.
    const bool ok = stack.Execute(command);
    BoardTestWorld::Settle(*board);
    return ok;
  }
  bool Undo() {
    const bool ok = stack.Undo();
    BoardTestWorld::Settle(*board);
    return ok;
  }
  BoardState State() { return BoardState::Of(*board, world.player); }

  BoardTestWorld world;
  std::unique_ptr<gcBoard> board;
  std::unique_ptr<PassOpener> opener;
  QOR::JCCommandStack stack;
};

using Make = std::function<JICommandBase*(gcBoard&)>;

JICommandBase* Deal(gcBoard& board) { return new QOR::sgCommand_TakeFromAddDeck(&board.GetDeckPanel()); }

struct Case {
  const char* name;
  // These deals run and settle before the snapshot, so the command starts from that board.
  int dealsBefore;  // deals done (and kept) before the command
  Make command;
};

// Pair edition with three slots: the first deal fills them with 1, 14 and 27 and leaves 40 and 16.
// A second deal fills only two slots. A third finds the stock empty and fires the event that makes
// PassOpener open a pass.
TEST(sgCommands, EveryKindDoneAndUndoneInPairModeGivesTheBoardBack) {
  const Case cases[] = {
      {"pair of tableau cards", 0, [](gcBoard& b) { return new QOR::sgCommand_RemovePair(&b.GetDeck(), Card(b, 4), Card(b, 5)); }},
      {"pair of slot cards", 1, [](gcBoard& b) { return new QOR::sgCommand_RemovePair(&b.GetDeck(), SlotTop(b, 0), SlotTop(b, 1)); }},
      {"pair of a tableau and a slot card", 1,
       [](gcBoard& b) { return new QOR::sgCommand_RemovePair(&b.GetDeck(), Card(b, 6), SlotTop(b, 2)); }},
      {"deal into every slot", 0, Deal},
      {"deal of fewer stock cards than slots", 1, Deal},
      {"deal from the empty stock opens a pass", 2, Deal},
      {"joker", 0, [](gcBoard& b) { return new QOR::sgCommand_JokerUse(Card(b, 3)); }},
      {"reshuffle with cards in the slots", 1, [](gcBoard& b) { return new QOR::sgCommand_ShuffleUse(&b); }},
      {"reshuffle on a fresh board", 0, [](gcBoard& b) { return new QOR::sgCommand_ShuffleUse(&b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f("pair");
    for (int i = 0; i < c.dealsBefore; ++i) ASSERT_TRUE(f.Run(Deal(*f.board)));
    const BoardState before = f.State();
    ASSERT_TRUE(f.Run(c.command(*f.board)));
    // Fails a command that changes nothing, which would make the undo check trivial.
    EXPECT_FALSE(f.State() == before) << "the command changed nothing";
    ASSERT_TRUE(f.Undo());
    const BoardState after = f.State();
    EXPECT_TRUE(after == before) << "before:\n" << before.Describe() << "after:\n" << after.Describe();
  }
}

TEST(sgCommands, EveryKindDoneAndUndoneInChainModeGivesTheBoardBack) {
  // The current card is the first stock card (1, rank 1): card 4 (0) follows it.
  const Case cases[] = {
      {"chain card", 0, [](gcBoard& b) { return new QOR::sgCommand_RemoveChain(&b.GetDeck(), Card(b, 4)); }},
      {"deal", 0, Deal},
      {"deal from the empty stock", 4, Deal},
      {"joker on the current card", 0,
       [](gcBoard& b) { return new QOR::sgCommand_JokerUse(b.GetDeck().GetCurrentCard()); }},
      {"reshuffle", 0, [](gcBoard& b) { return new QOR::sgCommand_ShuffleUse(&b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f("chain");
    // The chain edition has a single slot. The first stock card is already current, so four deals
    // empty the remaining four cards of the stock.
    ASSERT_EQ(f.board->GetDeckPanel().GetSlotCount(), 1);
    for (int i = 0; i < c.dealsBefore; ++i) ASSERT_TRUE(f.Run(Deal(*f.board)));
    const BoardState before = f.State();
    ASSERT_TRUE(f.Run(c.command(*f.board)));
    EXPECT_FALSE(f.State() == before) << "the command changed nothing";
    ASSERT_TRUE(f.Undo());
    const BoardState after = f.State();
    EXPECT_TRUE(after == before) << "before:\n" << before.Describe() << "after:\n" << after.Describe();
  }
}

TEST(sgCommands, RefusedMovesLeaveTheBoardAndTheStackAsTheyWere) {
  struct Refusal {
    const char* name;
    std::function<void(Fixture&)> setup;
    Make command;
  };
  // Each setup either drains a counter or uses up the target card first, so that the command is
  // refused.
  const Refusal cases[] = {
      {"joker without jokers", [](Fixture& f) { f.world.player->SetCounter("player_joker_amount", 0); },
       [](gcBoard& b) { return new QOR::sgCommand_JokerUse(Card(b, 3)); }},
      {"joker on a joker", [](Fixture& f) { ASSERT_TRUE(f.Run(new QOR::sgCommand_JokerUse(Card(*f.board, 3)))); },
       [](gcBoard& b) { return new QOR::sgCommand_JokerUse(Card(b, 3)); }},
      {"joker on a removed card",
       [](Fixture& f) {
         ASSERT_TRUE(f.Run(new QOR::sgCommand_RemovePair(&f.board->GetDeck(), Card(*f.board, 4), Card(*f.board, 5))));
       },
       [](gcBoard& b) { return new QOR::sgCommand_JokerUse(Card(b, 4)); }},
      {"reshuffle without reshuffles", [](Fixture& f) { f.world.player->SetCounter("player_shuffle_amount", 0); },
       [](gcBoard& b) { return new QOR::sgCommand_ShuffleUse(&b); }},
      {"pair with a removed card",
       [](Fixture& f) {
         ASSERT_TRUE(f.Run(new QOR::sgCommand_RemovePair(&f.board->GetDeck(), Card(*f.board, 4), Card(*f.board, 5))));
       },
       [](gcBoard& b) { return new QOR::sgCommand_RemovePair(&b.GetDeck(), Card(b, 4), Card(b, 7)); }},
      {"pair of one card", [](Fixture&) {},
       [](gcBoard& b) { return new QOR::sgCommand_RemovePair(&b.GetDeck(), Card(b, 7), Card(b, 7)); }},
      {"pair with no card", [](Fixture&) {},
       [](gcBoard& b) { return new QOR::sgCommand_RemovePair(&b.GetDeck(), Card(b, 7), nullptr); }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f("pair");
    c.setup(f);
    const size_t held = f.stack.Size();
    const size_t sounds = f.world.game->sounds.size();
    const BoardState before = f.State();
    // A refused Execute returns false, and the stack, sounds and state checked next must match
    // those taken beforehand.
    EXPECT_FALSE(f.Run(c.command(*f.board)));
    EXPECT_EQ(f.stack.Size(), held);
    EXPECT_EQ(f.world.game->sounds.size(), sounds) << "a refused command plays nothing";
    EXPECT_TRUE(f.State() == before) << "before:\n" << before.Describe() << "after:\n" << f.State().Describe();
  }
}

TEST(sgCommands, ReshuffleWhileCardsFlyIsRefused) {
  Fixture f("pair");
  // Execute is called directly, without Settle, so the dealt cards are still moving while the
  // reshuffle is attempted.
  ASSERT_TRUE(f.stack.Execute(Deal(*f.board)));
  ASSERT_TRUE(f.board->IsBusy());
  const int shuffles = f.world.player->GetCounter("player_shuffle_amount");
  EXPECT_FALSE(f.stack.Execute(new QOR::sgCommand_ShuffleUse(f.board.get())));
  EXPECT_EQ(f.world.player->GetCounter("player_shuffle_amount"), shuffles);
  // Settles the board before the fixture is destroyed.
  BoardTestWorld::Settle(*f.board);
}

// Counter trace: the joker takes 1 from player_joker_amount and puts player_joker_counter at 1.
// The reshuffle refunds both. Undoing the reshuffle charges the joker again. Undoing the joker
// refunds it, ending at the starting counts with the counter at 0.
TEST(sgCommands, JokerIsRefundedOnceWhateverUndoesItFirst) {
  Fixture f("pair");
  gcCard* card = Card(*f.board, 3);
  const int jokers = f.world.player->GetCounter("player_joker_amount");
  ASSERT_TRUE(f.Run(new QOR::sgCommand_JokerUse(card)));
  EXPECT_EQ(f.world.player->GetCounter("player_joker_amount"), jokers - 1);
  EXPECT_EQ(f.world.player->GetCounter("player_joker_counter"), 1);
  EXPECT_EQ(f.world.game->sounds.back(), "joker_use");
  // The reshuffle deals new values and gives the joker back ...
  ASSERT_TRUE(f.Run(new QOR::sgCommand_ShuffleUse(f.board.get())));
  EXPECT_FALSE(card->IsJoker());
  EXPECT_EQ(f.world.player->GetCounter("player_joker_amount"), jokers);
  EXPECT_EQ(f.world.player->GetCounter("player_joker_counter"), 0);
  // ... its undo lays the joker on the card again, in use again ...
  ASSERT_TRUE(f.Undo());
  EXPECT_TRUE(card->IsJoker());
  EXPECT_EQ(f.world.player->GetCounter("player_joker_amount"), jokers - 1);
  // ... and the joker's own undo gives it back: once in all.
  ASSERT_TRUE(f.Undo());
  EXPECT_FALSE(card->IsJoker());
  EXPECT_EQ(f.world.player->GetCounter("player_joker_amount"), jokers);
  EXPECT_EQ(f.world.player->GetCounter("player_joker_counter"), 0);
}

TEST(sgCommands, UndoingAPairGivesItsJokerBackSoTheJokerUndoStillRefunds) {
  Fixture f("pair");
  gcCard* a = Card(*f.board, 6);
  gcCard* b = Card(*f.board, 7);
  const int jokers = f.world.player->GetCounter("player_joker_amount");
  ASSERT_TRUE(f.Run(new QOR::sgCommand_JokerUse(a)));
  // Removing the pair takes the joker off card 6. Undoing the pair must put it back, so that the
  // joker's own undo still has a joker to refund.
  ASSERT_TRUE(f.Run(new QOR::sgCommand_RemovePair(&f.board->GetDeck(), a, b)));
  EXPECT_FALSE(a->IsJoker());
  ASSERT_TRUE(f.Undo());
  EXPECT_TRUE(a->IsJoker());
  ASSERT_TRUE(f.Undo());
  EXPECT_FALSE(a->IsJoker());
  EXPECT_EQ(f.world.player->GetCounter("player_joker_amount"), jokers);
  EXPECT_EQ(f.world.player->GetCounter("player_joker_counter"), 0);
}

TEST(sgCommands, UndoingADealMovesBackExactlyItsCardsNewestFirst) {
  Fixture f("pair");
  QOR::gcDeckPanel& panel = f.board->GetDeckPanel();
  // After this deal the slots hold 1, 14 and 27, and the stock holds 40 then 16.
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  // Two cards left for three slots: the third slot keeps the card it has.
  auto* second = new QOR::sgCommand_TakeFromAddDeck(&panel);
  ASSERT_TRUE(f.Run(second));
  // GetMoved lists only the two cards this deal moved, and the undo moves back just those.
  ASSERT_EQ(second->GetMoved().size(), 2u);
  EXPECT_EQ(panel.GetSlot(0).Count(), 2);
  EXPECT_EQ(panel.GetSlot(2).Count(), 1);
  gcCard* thirdTop = SlotTop(*f.board, 2);
  ASSERT_TRUE(f.Undo());
  EXPECT_EQ(SlotTop(*f.board, 2), thirdTop);
  EXPECT_EQ(panel.GetSlot(2).Count(), 1);
  ASSERT_EQ(panel.GetStock().Count(), 2);
  // The first card dealt is the stock's top again.
  EXPECT_EQ(panel.GetStock().TopCard()->GetValue(), 40);
}

TEST(sgCommands, ADealPlaysTheDealSoundAndAnEmptyStockDoesNot) {
  Fixture f("pair");
  std::vector<std::string>& sounds = f.world.game->sounds;
  const auto deals = [&] { return std::count(sounds.begin(), sounds.end(), "card_deal"); };
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  EXPECT_EQ(deals(), 1);
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  EXPECT_EQ(deals(), 2);
  // The stock holds five cards, and two deals empty it.
  ASSERT_EQ(f.board->GetDeckPanel().GetStock().Count(), 0);
  // The empty stock deals nothing: its pass or its end has sounds of its own.
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  EXPECT_EQ(deals(), 2);
}

TEST(sgCommands, UndoingAPassPopsItsThrowAndClosesOnlyThatPass) {
  Fixture f("pair");
  QOR::gcDeckPanel& panel = f.board->GetDeckPanel();
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  ASSERT_EQ(panel.GetStock().Count(), 0);
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  EXPECT_EQ(f.opener->opened, 1);
  EXPECT_EQ(panel.GetCurrentReservePile(), 2);
  // 3 cards from the first deal plus 2 from the second make 5. Opening the pass also records one
  // throw.
  EXPECT_EQ(panel.GetStock().Count(), 5) << "the pass gathers every slot card";
  EXPECT_EQ(f.board->GetThrows().size(), 1u);
  ASSERT_TRUE(f.Undo());
  EXPECT_EQ(panel.GetCurrentReservePile(), 1);
  EXPECT_TRUE(f.board->GetThrows().empty());
  EXPECT_EQ(f.board->GetThrowTotal(), 0);
  EXPECT_EQ(panel.GetStock().Count(), 0);
  // Nothing more to take back of the passes: the count never drops below 1.
  panel.UndoNextReservePile();
  EXPECT_EQ(panel.GetCurrentReservePile(), 1);
}

TEST(sgCommands, UndoingAPairReturnsOnlyItsOwnCardsFromTheAbyss) {
  Fixture f("pair");
  QOR::gcDeckPanel& panel = f.board->GetDeckPanel();
  // Ranks 1, 1 and 1 here, so any two of the slot tops make a pair.
  ASSERT_TRUE(f.Run(Deal(*f.board)));  // slots: 1, 14, 27
  gcCard* first = SlotTop(*f.board, 0);
  ASSERT_TRUE(f.Run(new QOR::sgCommand_RemovePair(&f.board->GetDeck(), first, SlotTop(*f.board, 1))));
  // Card 6 (40, rank 1) pairs with slot 2's 27. This second pair adds one card to the abyss,
  // bringing it to 3.
  ASSERT_TRUE(f.Run(new QOR::sgCommand_RemovePair(&f.board->GetDeck(), Card(*f.board, 6), SlotTop(*f.board, 2))));
  EXPECT_EQ(panel.GetAbyss().Count(), 3);
  ASSERT_TRUE(f.Undo());
  EXPECT_EQ(panel.GetAbyss().Count(), 2);
  EXPECT_TRUE(panel.GetAbyss().Contains(first));
  // Only the second pair is undone: slot 0 stays empty, and slot 2 gets its card back.
  EXPECT_EQ(panel.GetSlot(0).Count(), 0);
  EXPECT_EQ(panel.GetSlot(2).Count(), 1);
}

TEST(sgCommands, UndoneRemovalGivesTheCardItsDepthBack) {
  Fixture f("pair");
  gcCard* a = Card(*f.board, 4);
  const int depth = a->GetZLayer();
  ASSERT_TRUE(f.Run(new QOR::sgCommand_RemovePair(&f.board->GetDeck(), a, Card(*f.board, 5))));
  EXPECT_EQ(a->GetZLayer(), 500);
  ASSERT_TRUE(f.Undo());
  EXPECT_EQ(a->GetZLayer(), depth);
  // It draws above the cards it covers again, not above everything.
  const auto& tableau = f.board->GetTableau();
  const auto at = [&](int id) { return std::find(tableau.begin(), tableau.end(), Card(*f.board, id)) - tableau.begin(); };
  EXPECT_GT(at(4), at(0));
  // The tableau is ordered by depth, then by file order. The depth-0 cards 0, 1, 2, 3 and 7 take
  // indices 0 to 4, so card 4, the first at depth 1, comes back at index 5.
  EXPECT_EQ(at(4), 5) << "first of the depth-1 cards (4, 5, 6), as in the file";
  EXPECT_FALSE(Card(*f.board, 0)->IsFree()) << "covered again once the card has landed";
}

TEST(sgCommands, UndoingAReshuffleLaysTheGatheredCardsBackInTheirSlots) {
  Fixture f("pair");
  QOR::gcDeckPanel& panel = f.board->GetDeckPanel();
  // After one deal each slot holds one card and the stock holds 2. The reshuffle gathers the 3
  // slot cards into the stock, making 5.
  ASSERT_TRUE(f.Run(Deal(*f.board)));
  std::vector<gcCard*> tops = {SlotTop(*f.board, 0), SlotTop(*f.board, 1), SlotTop(*f.board, 2)};
  ASSERT_TRUE(f.Run(new QOR::sgCommand_ShuffleUse(f.board.get())));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.GetSlot(i).Count(), 0);
  EXPECT_EQ(panel.GetStock().Count(), 5);
  ASSERT_TRUE(f.Undo());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotTop(*f.board, i), tops[static_cast<size_t>(i)]);
  EXPECT_EQ(panel.GetStock().Count(), 2);
}

// A seeded player: legal moves and undos at random, every undo checked
// against the board before its move, then every move undone.
void PlayAtRandom(const std::string& edition, uint32_t seed, int moves) {
  SCOPED_TRACE(edition + " seed " + std::to_string(seed));
  // Extra jokers and reshuffles let random play reach those commands more often.
  Fixture f(edition, qor_test::PyramidLevel(5, 3, 7, 3, 3));
  f.world.player->SetCounter("player_joker_amount", 4);
  f.world.player->SetCounter("player_shuffle_amount", 3);
  gcBoard& board = *f.board;
  QOR::gcDeck& deck = board.GetDeck();
  // This vector stays parallel to the command stack: one snapshot for each accepted command.
  std::vector<BoardState> before;  // the board before each move on the stack
  int step = 0;
  const auto run = [&](JICommandBase* command) {
    BoardState state = f.State();
    // A snapshot is kept only when the command was accepted, so refusals never push a state that
    // no undo would pop.
    if (f.Run(command)) before.push_back(std::move(state));
  };
  const auto undo = [&]() {
    if (!f.Undo()) return false;
    // A finished level has announced its last throw; that one is no move.
    const bool withThrows = !board.IsFinished();
    BoardState expected = before.back();
    before.pop_back();
    // Once the level has finished, its final throw is not undone, so the throws are left out of
    // both the expected and the found state.
    if (!withThrows) expected.throws.clear();
    const BoardState now = BoardState::Of(board, f.world.player, withThrows);
    EXPECT_TRUE(now == expected) << "undo at step " << step << ", expected:\n"
                                 << expected.Describe() << "found:\n" << now.Describe();
    return true;
  };
  QOR::JCRandom random(seed);
  const bool chain = edition == "chain";
  // Play stops at the move limit, at the end of the level, or at the first failed expectation, so
  // one fault does not cascade.
  for (; step < moves && !board.IsFinished() && !::testing::Test::HasFailure(); ++step) {
    // Every card that may be taken: free tableau cards and the slots' tops.
    std::vector<gcCard*> open;
    for (gcCard* card : board.GetTableau())
      if (card->IsFree() && !card->IsRemoved()) open.push_back(card);
    std::vector<gcCard*> tops;
    board.GetDeckPanel().CollectSlotTopCards(tops);
    // In chain mode slot tops are not open targets; only tableau cards can match the current card.
    if (!chain) open.insert(open.end(), tops.begin(), tops.end());
    // Kinds 0 and 1 undo, 2 and 3 deal, 4 plays a joker, 5 reshuffles, and the rest look for a
    // match.
    const int kind = random.NextInt(0, 10);
    if (kind < 2) {
      undo();
    } else if (kind < 4) {
      run(Deal(board));
    } else if (kind == 4) {
      if (!open.empty()) {
        // In chain mode a joker always goes on the current card; in other editions it goes on a
        // random open card.
        gcCard* target = chain ? deck.GetCurrentCard()
                               : open[static_cast<size_t>(random.NextInt(0, static_cast<int32_t>(open.size())))];
        run(new QOR::sgCommand_JokerUse(target));
      }
    } else if (kind == 5) {
      run(new QOR::sgCommand_ShuffleUse(&board));
    } else if (chain) {
      // Runs the first open card that matches the current card, at most one per step.
      for (gcCard* card : open) {
        if (!deck.IsMatch(deck.GetCurrentCard(), card)) continue;
        run(new QOR::sgCommand_RemoveChain(&deck, card));
        break;
      }
    } else {
      bool done = false;
      // Takes the first matching pair in list order; the nested loops stop once one has run.
      for (size_t i = 0; i < open.size() && !done; ++i)
        for (size_t j = i + 1; j < open.size() && !done; ++j)
          if (deck.IsMatch(open[i], open[j])) {
            run(new QOR::sgCommand_RemovePair(&deck, open[i], open[j]));
            done = true;
          }
    }
  }
  // Undoes until the stack refuses. An empty vector then proves that every accepted command was
  // taken back and checked.
  while (undo()) {
  }
  EXPECT_TRUE(before.empty());
}

TEST(sgCommands, RandomPairPlayUndoneToTheStartGivesTheStartingBoard) {
  // Fixed seeds make every run reproducible.
  for (uint32_t seed = 1; seed <= 24; ++seed) PlayAtRandom("pair", seed, 80);
}

TEST(sgCommands, RandomBowlingPlayUndoneToTheStartGivesTheStartingBoard) {
  for (uint32_t seed = 101; seed <= 108; ++seed) PlayAtRandom("bowling", seed, 80);
}

// What the gameplay controller does with a pair the card set found: it runs
// the removal as a command.
class PairRunner : public QOR::gListener {
 public:
  explicit PairRunner(Fixture& f) : f_(f) {
    SetHandler(QOR::kEventPairFound, QOR::Closure<void(gcCard*, gcCard*)>::Bind<&PairRunner::OnPair>(this));
    QOR::gcGlobals::Instance().GetEventBus()->AddListener(this);
  }
  // Executes on the stack without settling; the test settles the board itself.
  void OnPair(gcCard* a, gcCard* b) { f_.stack.Execute(new QOR::sgCommand_RemovePair(&f_.board->GetDeck(), a, b)); }

 private:
  Fixture& f_;
};

TEST(sgCommands, ClicksOnAPairRemoveItAndAMismatchOnlyMovesTheSelection) {
  Fixture f("pair");
  PairRunner runner(f);
  const auto click = [&](int id) {
    // A click points at the card's position, updates the hover, then presses button 1.
    const QOR::JS_VECTOR2 at = Card(*f.board, id)->GetPosition();
    f.world.PointAt(at.x, at.y);
    f.board->OnPointerMove();
    return f.board->OnPointerDown(1);
  };
  const BoardState start = f.State();
  EXPECT_EQ(click(3), -109);  // 41, rank 2
  EXPECT_EQ(click(7), -109);  // 26, rank 0: no pair
  EXPECT_TRUE(Card(*f.board, 7)->IsSelected());
  EXPECT_FALSE(Card(*f.board, 3)->IsSelected());
  // A mismatch only moves the selection from card 3 to card 7 and pushes no command.
  EXPECT_TRUE(f.stack.IsEmpty());
  EXPECT_EQ(click(4), -109);  // 0, rank 0: the pair (7, 4)
  // Card 4 (rank 0) pairs with the selected card 7, and PairRunner executes one removal on the
  // stack.
  ASSERT_EQ(f.stack.Size(), 1u);
  BoardTestWorld::Settle(*f.board);
  EXPECT_TRUE(Card(*f.board, 7)->IsRemoved());
  EXPECT_TRUE(Card(*f.board, 4)->IsRemoved());
  // Card 0 was covered only by card 4, so removing 4 frees it.
  EXPECT_TRUE(Card(*f.board, 0)->IsFree()) << "uncovered";
  ASSERT_TRUE(f.Undo());
  // One undo of the pair returns the board to its state before any click.
  EXPECT_TRUE(f.State() == start) << "start:\n" << start.Describe() << "now:\n" << f.State().Describe();
}

TEST(sgCommands, RandomChainPlayUndoneToTheStartGivesTheStartingBoard) {
  for (uint32_t seed = 1; seed <= 24; ++seed) PlayAtRandom("chain", seed, 80);
}

}  // namespace
