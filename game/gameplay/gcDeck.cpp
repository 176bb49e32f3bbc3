/*
 * Owns every card of a level and runs play on them. NewCard draws each value from a queue that is
 * refilled with 0..51 and ordered by the edition's rules. TryCard sends clicks to pair or chain
 * play, which report through card events. The Remove and Restore methods do the commands' work,
 * and UncoverBelow and the restored-card handler keep the cards' over lists in step. Clear drops
 * every pointer before any card is destroyed.
 */
#include "game/gameplay/gcDeck.h"

#include <algorithm>
#include <utility>

#include "engine/core/JCEventBus.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

// The rules take a value's rank as the sheet takes its column.
static_assert(gcCardSheet::kColumns == gcEditionRules::kRanks);

// A function-local static built with the fixed start state on first call, so every deck draws from
// one shared sequence.
JCRandom& gcDeck::ShuffleRandom() {
  static JCRandom random(kShuffleStartState);
  return random;
}

gcDeck::gcDeck(gcCardSheet* sheet, const gcEditionRules& rules) : rules_(&rules), sheet_(sheet) {
  SetHandler(kEventRestoredCardLanded, gcCardHandler::Bind<&gcDeck::OnCardRestored>(this));
  SetHandler(kEventDealBegins, Closure<void()>::Bind<&gcDeck::OnCardDealt>(this));
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->AddListener(this);
}

gcDeck::~gcDeck() {
  Clear();
  graveyard_.clear();
}

gcCard* gcDeck::NewCard() {
  // The value is drawn before the card exists; owned_ and cards_ get the same card in the same
  // order.
  const int32_t value = NextCardValue();
  auto card = std::make_unique<gcCard>(sheet_, this);
  card->SetValue(value);
  gcCard* made = card.get();
  owned_.push_back(std::move(card));
  cards_.push_back(made);
  return made;
}

void gcDeck::Clear() {
  // Pointers to the cards go before the cards.
  selected_ = nullptr;
  second_ = nullptr;
  current_ = nullptr;
  allowed_.clear();
  values_.clear();
  cards_.clear();
  const auto running = [](const std::unique_ptr<gcCard>& card) { return card->IsUpdating(); };
  // Cards parked by an earlier Clear are destroyed only once none of them reports IsUpdating.
  if (std::none_of(graveyard_.begin(), graveyard_.end(), running)) graveyard_.clear();
  // If any owned card is still updating, Clear may be running inside that card's callback, so
  // every card is parked rather than destroyed; otherwise owned_.clear() below destroys them all.
  if (std::any_of(owned_.begin(), owned_.end(), running)) {
    for (std::unique_ptr<gcCard>& card : owned_) {
      // A card that is gone from the level flies no further and calls no one.
      card->ClearFlights();
      graveyard_.push_back(std::move(card));
    }
  }
  owned_.clear();
}

gcCard* gcDeck::FindCard(int32_t id) const {
  for (gcCard* card : cards_) {
    if (card->GetId() == id) return card;
  }
  return nullptr;
}

bool gcDeck::RefillValues() {
  // Answers true only when it actually refilled; NextCardValue hands this flag to the rules
  // together with the queue and the stride.
  if (!values_.empty()) return false;
  for (int32_t v = 0; v < gcCardSheet::kValueCount; ++v) values_.push_back(v);
  return true;
}

int32_t gcDeck::NextCardValue() {
  const bool refilled = RefillValues();
  return rules_->TakeNextValue(values_, stride_, refilled);
}

bool gcDeck::TryCard(gcCard* card) {
  return rules_->TakesAgainstCurrentCard() ? TryChainCard(card) : TryPairCard(card);
}

bool gcDeck::IsMatch(const gcCard* a, const gcCard* b) const {
  if (!a || !b || a == b) return false;
  return rules_->IsMatch(a->GetValue(), a->IsJoker(), b->GetValue(), b->IsJoker());
}

bool gcDeck::IsPairMatch(const gcCard* a, const gcCard* b) {
  if (!a || !b || a == b) return false;
  return gcEditionRules::IsPairMatch(a->GetValue(), a->IsJoker(), b->GetValue(), b->IsJoker());
}

bool gcDeck::IsChainMatch(const gcCard* a, const gcCard* b) {
  if (!a || !b || a == b) return false;
  return gcEditionRules::IsChainMatch(a->GetValue(), a->IsJoker(), b->GetValue(), b->IsJoker());
}

bool gcDeck::IsAllowed(const gcCard* card) const {
  if (!card) return false;
  return allowed_.empty() || std::find(allowed_.begin(), allowed_.end(), card->GetId()) != allowed_.end();
}

bool gcDeck::TryPairCard(gcCard* card) {
  if (!card || !IsAllowed(card)) return false;
  // A click on a second card marks that card. With no match, the old selection is unmarked and the
  // new card becomes the selection. With a match, the pair-found event goes out and both cards
  // stay marked but are forgotten.
  if (selected_ && selected_ != card) {
    second_ = card;
    card->SetSelected(true);
    if (!IsPairMatch(selected_, second_)) {
      selected_->SetSelected(false);
      selected_ = card;
      second_ = nullptr;
      SendCardEvent(kEventCardSelected, card);
      return true;
    }
    gcCard* first = selected_;
    gcCard* second = second_;
    SendPairEvent(kEventPairFound, first, second);
    // Forgotten, not unmarked: the marks stay until the cards are removed.
    selected_ = nullptr;
    second_ = nullptr;
    return true;
  }
  // A card that is already marked (the selection clicked again, or one card of a found pair)
  // becomes the selection, with no event and no second mark.
  if (card->IsSelected()) {
    selected_ = card;
    return true;
  }
  SendCardEvent(kEventCardSelected, card);
  card->SetSelected(true);
  selected_ = card;
  return true;
}

bool gcDeck::TryChainCard(gcCard* card) {
  if (!card || !current_ || !IsAllowed(card)) return false;
  const bool match = IsChainMatch(current_, card);
  // The compared event goes out for every allowed click, match or not; only a match adds the
  // chain-match event, and current_ is not changed here.
  SendCardEvent(kEventCardCompared, card);
  if (!match) return false;
  SendCardEvent(kEventChainMatch, card);
  return true;
}

void gcDeck::ClearSelection() {
  if (selected_) selected_->SetSelected(false);
  selected_ = nullptr;
}

gcCard* gcDeck::AllowCard(int32_t id) {
  allowed_.push_back(id);
  return FindCard(id);
}

void gcDeck::SetCardValue(gcCard* card, int32_t value) {
  if (card) card->SetValue(value);
}

bool gcDeck::GiveRankOf(gcCard* card, const gcCard* named) {
  if (!card || !named || card == named) return false;
  constexpr int32_t kRanks = gcCardSheet::kColumns;
  constexpr int32_t kSuits = gcCardSheet::kValueCount / kRanks;
  const int32_t rank = named->GetValue() % kRanks;
  if (card->GetValue() % kRanks == rank) return true;
  // Per suit, the other cards in play that hold that value: none is best; a
  // face-down one can trade values unseen; a face-up one only as a last resort.
  gcCard* hidden = nullptr;
  gcCard* shown = nullptr;
  // Example: named value 16 (rank 3) gives the values 3, 16, 29 and 42. If no other live card
  // holds 3, the card takes 3 at once. Otherwise the first suit with no free holder is kept, or
  // else the first free holder that is not named.
  for (int32_t suit = 0; suit < kSuits; ++suit) {
    const int32_t value = rank + suit * kRanks;
    gcCard* holder = nullptr;
    bool faceUp = false;
    for (gcCard* other : cards_) {
      if (other == card || other->IsRemoved() || other->GetValue() != value) continue;
      holder = other;
      faceUp = faceUp || other->IsFree();
    }
    if (!holder) {
      card->OverrideValue(value);
      return true;
    }
    if (!faceUp && !hidden) hidden = holder;
    if (faceUp && !shown && holder != named) shown = holder;
  }
  gcCard* trade = hidden ? hidden : shown;
  if (!trade) {
    card->OverrideValue(named->GetValue());
    return true;
  }
  // A swap: the card takes the holder's value and the holder takes the card's old value, so no
  // value is added or lost between them.
  const int32_t old = card->GetValue();
  card->OverrideValue(trade->GetValue());
  trade->OverrideValue(old);
  return true;
}

bool gcDeck::MakeJoker(gcCard* card) {
  if (!card || card->IsRemoved() || card->IsJoker()) return false;
  card->MakeJoker();
  return true;
}

void gcDeck::UncoverBelow(gcCard* card) {
  if (!card) return;
  const std::vector<int32_t> under = card->GetUnder();
  for (const int32_t id : under) {
    if (gcCard* below = FindCard(id)) below->RemoveOver(card->GetId());
  }
}

bool gcDeck::RemovePair(gcCard* a, gcCard* b) {
  if (!a || !b || a == b || a->IsRemoved() || b->IsRemoved()) return false;
  // The allowed list is dropped and the cards beneath are uncovered; the removed event goes out
  // while neither card is marked removed yet.
  allowed_.clear();
  UncoverBelow(a);
  UncoverBelow(b);
  SendPairEvent(kEventPairRemoved, a, b);
  a->MarkRemoved();
  b->MarkRemoved();
  return true;
}

bool gcDeck::RemoveChainCard(gcCard* card) {
  if (!card || !current_ || card->IsRemoved()) return false;
  allowed_.clear();
  UncoverBelow(card);
  SendCardEvent(kEventChainCardRemoved, card);
  // The removed card becomes the current card, so the next click is compared with it; the event
  // above still saw the previous current card.
  current_ = card;
  card->MarkRemoved();
  return true;
}

bool gcDeck::RestorePair(gcCard* a, gcCard* b) {
  if (!a || !b || a == b) return false;
  ClearSelection();
  a->ClearRemoved();
  b->ClearRemoved();
  SendPairEvent(kEventPairRestored, a, b);
  return true;
}

bool gcDeck::RestoreChainCard(gcCard* card) {
  if (!card) return false;
  card->ClearRemoved();
  SendCardEvent(kEventChainCardRestored, card);
  return true;
}

void gcDeck::OnCardRestored(gcCard* card) {
  if (!card) return;
  // Uses the level record's under list, so each card this one lay on in the level file gets it
  // back in its over list.
  for (const int32_t id : card->GetLevelRecord().under) {
    if (gcCard* below = FindCard(id)) below->AddOver(card->GetId());
  }
}

void gcDeck::OnCardDealt() { ClearSelection(); }

void gcDeck::OnFlightDone() {
  if (rules_->TakesAgainstCurrentCard()) SendGameEvent(kEventChainCardMarkedRemoved, true);
}

void gcDeck::CollectValues(std::vector<int32_t>& out, const std::vector<gcCard*>* list) const {
  const std::vector<gcCard*>& cards = list ? *list : cards_;
  out.clear();
  out.reserve(cards.size());
  // A null entry yields -1, so out[i] stays aligned with the list's i-th card.
  for (const gcCard* card : cards) out.push_back(card ? card->GetValue() : -1);
}

void gcDeck::ShuffleValues(const std::vector<gcCard*>* list) {
  std::vector<int32_t> values;
  CollectValues(values, list);
  JCRandom& random = ShuffleRandom();
  // Walks down from the end, swapping position i-1 with a position drawn by NextInt(0, i).
  for (std::size_t i = values.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(random.NextInt(0, static_cast<int32_t>(i)));
    std::swap(values[i - 1], values[j]);
  }
  AssignValues(values, list);
}

void gcDeck::AssignValues(const std::vector<int32_t>& values, const std::vector<gcCard*>* list) {
  const std::vector<gcCard*>& cards = list ? *list : cards_;
  // An empty list or a count mismatch leaves every card unchanged; a null card skips its value.
  if (values.empty() || values.size() != cards.size()) return;
  gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    gcCard* card = cards[i];
    if (!card) continue;
    // A joker goes back to being a plain card, and the player's joker amount rises by one while
    // the joker counter drops by one.
    if (card->IsJoker()) {
      card->ClearJoker();
      if (player) {
        player->AddCounter(counter::kJokerAmount, 1);
        player->AddCounter(counter::kJokerCounter, -1);
      }
    }
    card->SetValue(values[i]);
  }
}

void gcDeck::ResetCards() {
  for (gcCard* card : cards_) card->ResetToLevel();
  ShuffleValues(nullptr);
}

void gcDeck::OnCardFacesChanged() {
  for (gcCard* card : cards_) card->RefreshQuads();
}

void gcDeck::OnCardBackChanged() {
  for (gcCard* card : cards_) card->RefreshBack();
}

}  // namespace QOR
