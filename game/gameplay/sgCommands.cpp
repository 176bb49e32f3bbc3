#include "game/gameplay/sgCommands.h"

#include "engine/core/JCEventBus.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {


void PlayGameSound(const char* name) {
  if (gcIGame* game = gcGlobals::Instance().GetGame()) game->PlaySound(name);
}

}  // namespace

// --- remove a pair ---------------------------------------------------------

sgCommand_RemovePair::sgCommand_RemovePair(gcDeck* deck, gcCard* a, gcCard* b)
    : JICommandBase("remove_pair"), deck_(deck), a_(a), b_(b) {}

bool sgCommand_RemovePair::Execute() {
  if (!deck_ || !a_ || !b_) return false;
  // A removed card loses its joker mark; the undo gives it back, so that the
  // joker's own undo still finds (and refunds) it.
  jokerA_ = a_->IsJoker();
  jokerB_ = b_->IsJoker();
  return deck_->RemovePair(a_, b_);
}

void sgCommand_RemovePair::Undo() {
  if (!deck_->RestorePair(a_, b_)) return;
  if (jokerA_ && !a_->IsJoker()) a_->MakeJoker();
  if (jokerB_ && !b_->IsJoker()) b_->MakeJoker();
}

// --- remove a chain card ---------------------------------------------------

sgCommand_RemoveChain::sgCommand_RemoveChain(gcDeck* deck, gcCard* card)
    : JICommandBase("remove_pair"), deck_(deck), card_(card) {}

bool sgCommand_RemoveChain::Execute() {
  if (!deck_ || !card_) return false;
  joker_ = card_->IsJoker();
  return deck_->RemoveChainCard(card_);
}

void sgCommand_RemoveChain::Undo() {
  if (!deck_->RestoreChainCard(card_)) return;
  if (joker_ && !card_->IsJoker()) card_->MakeJoker();
}

// --- deal from the stock ---------------------------------------------------

sgCommand_TakeFromAddDeck::sgCommand_TakeFromAddDeck(gcDeckPanel* panel)
    : JICommandBase("take_from_add_deck"), panel_(panel) {}

bool sgCommand_TakeFromAddDeck::Execute() {
  if (!panel_) return false;
  gcBoard* board = panel_->GetBoard();
  const int32_t passBefore = panel_->GetCurrentReservePile();
  const size_t throwsBefore = board ? board->GetThrows().size() : 0;
  if (gcDeck* deck = panel_->GetDeck()) previousCurrent_ = deck->GetCurrentCard();
  moved_ = panel_->TakeFromAddDeck();
  if (!moved_.empty()) PlayGameSound("card_deal");
  if (moved_.empty()) {
    // What the empty stock set off (event 17): a throw on the board and,
    // perhaps, a reserve pass; the undo takes back exactly those.
    openedPass_ = panel_->GetCurrentReservePile() > passBefore;
    recordedThrow_ = board && board->GetThrows().size() > throwsBefore;
  }
  return true;
}

void sgCommand_TakeFromAddDeck::Undo() {
  if (!moved_.empty()) {
    panel_->UndoTake(moved_);
    // Each dealt card became the current one; the one before the deal is again.
    if (gcDeck* deck = panel_->GetDeck()) deck->SetCurrentCard(previousCurrent_);
    SendGameEvent(kEventDealTakenBack, false);
    return;
  }
  if (openedPass_) panel_->UndoNextReservePile();
  if (recordedThrow_) {
    // The bowling display counts the throws too: it hears that this one went.
    if (gcBoard* board = panel_->GetBoard(); board && board->PopThrow()) SendGameEvent(kEventThrowTakenBack, false);
  }
}

// --- joker -----------------------------------------------------------------

sgCommand_JokerUse::sgCommand_JokerUse(gcCard* card) : JICommandBase("joker_use"), card_(card) {}

bool sgCommand_JokerUse::Execute() {
  gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  if (!card_ || !player || card_->IsJoker()) return false;
  // A chain step leaves the card it took as the current one, marked removed in
  // the slot: that card is still the one the next card must follow, so the
  // joker may turn it. Any other removed card is out of play.
  if (card_->IsRemoved()) {
    const gcDeck* deck = card_->GetDeck();
    if (!deck || !deck->GetRules().JokerTurnsCurrentCard() || deck->GetCurrentCard() != card_) return false;
  }
  if (player->GetCounter(counter::kJokerAmount) < 1) return false;
  card_->MakeJoker();
  player->AddCounter(counter::kJokerAmount, -1);
  player->AddCounter(counter::kJokerCounter, 1);
  PlayGameSound("joker_use");
  SendGameEvent(kEventJokerUsed, true);
  return true;
}

void sgCommand_JokerUse::Undo() {
  // A reshuffle gives every joker back when it deals new values: then this
  // use has been refunded already and the card is no joker any more.
  if (!card_->IsJoker()) return;
  card_->ClearJoker();
  if (gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer()) {
    player->AddCounter(counter::kJokerAmount, 1);
    player->AddCounter(counter::kJokerCounter, -1);
  }
}

// --- reshuffle -------------------------------------------------------------

sgCommand_ShuffleUse::sgCommand_ShuffleUse(gcBoard* board) : JICommandBase("shuffle_use"), board_(board) {}

bool sgCommand_ShuffleUse::Execute() {
  gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  // While cards fly the board would not reshuffle: the reshuffle would be paid for nothing.
  if (!board_ || !player || board_->IsBusy()) return false;
  if (player->GetCounter(counter::kShuffleAmount) <= 0) return false;
  player->AddCounter(counter::kShuffleAmount, -1);
  player->AddCounter(counter::kShuffleCounter, 1);
  std::vector<int32_t> values;
  if (board_->GetRules().ReshufflesTableauOnly()) {
    board_->CollectTableauValues(values);
  } else {
    board_->GetDeck().CollectValues(values, nullptr);
  }
  saved_.assign(values.begin(), values.end());
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->SendIntVector(kEventReshuffle, false, nullptr);
  PlayGameSound("reshuffle_use");
  return true;
}

void sgCommand_ShuffleUse::Undo() {
  if (gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer()) {
    player->AddCounter(counter::kShuffleAmount, 1);
    player->AddCounter(counter::kShuffleCounter, -1);
  }
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->SendIntVector(kEventReshuffle, false, &saved_);
}

}  // namespace QOR
