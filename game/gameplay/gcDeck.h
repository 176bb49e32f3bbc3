#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/JCRandom.h"
#include "game/gameplay/gcCard.h"
#include "game/shell/gcEditionRules.h"
#include "game/shell/gOptionsListener.h"

namespace QOR {

class gcCard;
class gcCardSheet;

// The card set of one level: creates and owns every card (tableau and
// stock), deals their values, plays by the edition's rules it is handed
// (pairs of equal rank, or a chain of neighbouring ranks), the pair selection and the chain's
// current card, removes and restores cards for the undoable commands, and
// reshuffles values. Hears the card-face and card-back options.
class gcDeck : public gOptionsListener {
 public:
  static constexpr int32_t kDealColumns = 13;

  // Joins the game's event bus (when there is one) for events 22 (a restored
  // card has landed) and 25 (a deal into the slots begins). The rules are
  // not owned and must outlive the deck.
  gcDeck(gcCardSheet* sheet, const gcEditionRules& rules);
  ~gcDeck() override;
  gcDeck(const gcDeck&) = delete;
  gcDeck& operator=(const gcDeck&) = delete;

  // A new card with the next value of the queue, owned by the deck. Every
  // card takes one value, also one whose level entry fixes its value.
  gcCard* NewCard();
  // Destroys every card; empties the value queue, the selection and the
  // allowed ids. Called from a card's own flight callback, the cards are
  // taken out at once and destroyed at a later Clear or with the deck, never
  // under the running callback.
  void Clear();

  // The rule of the edition's rules.
  bool TryCard(gcCard* card);
  bool IsMatch(const gcCard* a, const gcCard* b) const;
  // Pair: same rank, or either a joker. Chain: ranks one apart (the highest
  // and the lowest follow each other), or either a joker. Never with null or
  // the same card.
  static bool IsPairMatch(const gcCard* a, const gcCard* b);
  static bool IsChainMatch(const gcCard* a, const gcCard* b);
  // Pair mode: a click on a card (events 27 and 28). True when taken.
  bool TryPairCard(gcCard* card);
  // Chain mode: a click compared with the current card (events 33 and 34).
  bool TryChainCard(gcCard* card);

  void SetCurrentCard(gcCard* card) { current_ = card; }
  gcCard* GetCurrentCard() const { return current_; }
  gcCard* GetSelectedCard() const { return selected_; }
  gcCard* GetSecondCard() const { return second_; }
  // Unmarks the selected card and forgets it.
  void ClearSelection();

  // Only cards whose id is allowed may be taken while the list is not empty.
  // Answers the card with that id (null when none).
  gcCard* AllowCard(int32_t id);
  void ClearAllowedCards() { allowed_.clear(); }
  const std::vector<int32_t>& GetAllowedIds() const { return allowed_; }
  bool IsAllowed(const gcCard* card) const;
  void SetCardValue(gcCard* card, int32_t value);
  // Makes `card` match `named` by rank without a second copy of a value in
  // play: a card of that rank already keeps its value; otherwise it takes the
  // rank in a suit that no other card in play holds, or else in a suit whose
  // holder lies face down, which takes the card's old value in exchange (also
  // over values the level fixes). Answers false when either card is missing.
  bool GiveRankOf(gcCard* card, const gcCard* named);
  // Turns a card into a joker: refused (false) for no card, a removed card or
  // a card that is a joker already, so that a joker used with no current card
  // does nothing.
  bool MakeJoker(gcCard* card);

  // The commands' work. Refused (false) for null, identical or already
  // removed cards, so that a pair is never removed, and scored, twice.
  bool RemovePair(gcCard* a, gcCard* b);
  bool RestorePair(gcCard* a, gcCard* b);
  // Refused with no card, no current card or a removed card.
  bool RemoveChainCard(gcCard* card);
  bool RestoreChainCard(gcCard* card);
  // Every card under this one loses it from its "over" list; a card left
  // with nothing over it turns face up.
  void UncoverBelow(gcCard* card);
  // Event 22: the cards of the restored card's level "under" list are covered again.
  void OnCardRestored(gcCard* card);
  // Event 25: the selection is cleared.
  void OnCardDealt();
  // Called by a card that has been marked removed.
  void OnFlightDone();

  // Values. A null list means every card, in creation order.
  void CollectValues(std::vector<int32_t>& out, const std::vector<gcCard*>* list) const;
  // Shuffles the cards' current values among them (fixed values stay).
  void ShuffleValues(const std::vector<gcCard*>* list);
  // Nothing unless the counts are equal and not zero. A joker among the cards
  // goes back to the player.
  void AssignValues(const std::vector<int32_t>& values, const std::vector<gcCard*>* list);
  // Every card back to its level state, then a shuffle of all values.
  void ResetCards();

  // The value queue: refilled with 0..51 only when empty (true when it was).
  bool RefillValues();
  // The next value by the rules handed: chain 0, 1, ..., 51, 0, ...;
  // otherwise the four suits of each rank in a row: 0, 13, 26, 39, 1, 14, ...
  int32_t NextCardValue();
  size_t GetQueuedValueCount() const { return values_.size(); }

  // The generator of every shuffle. Nothing seeds it, so every run deals the
  // same sequence; a test may seed it and replay a deal.
  static JCRandom& ShuffleRandom();
  static constexpr uint32_t kShuffleStartState = 1;

  const std::vector<gcCard*>& GetCards() const { return cards_; }
  // The first card with the id, or null (ids that name no card are ignored).
  gcCard* FindCard(int32_t id) const;
  const gcEditionRules& GetRules() const { return *rules_; }
  void SetRules(const gcEditionRules& rules) { rules_ = &rules; }
  gcCardSheet* GetSheet() const { return sheet_; }

  void OnCardFacesChanged() override;
  void OnCardBackChanged() override;

 private:
  const gcEditionRules* rules_;  // not owned
  gcCardSheet* sheet_ = nullptr;  // not owned
  std::deque<int32_t> values_;
  std::vector<std::unique_ptr<gcCard>> owned_;
  std::vector<gcCard*> cards_;  // the same cards, in creation order
  std::vector<std::unique_ptr<gcCard>> graveyard_;  // cleared while one of them was running
  std::vector<int32_t> allowed_;
  gcCard* selected_ = nullptr;
  gcCard* second_ = nullptr;
  gcCard* current_ = nullptr;
  int32_t stride_ = kDealColumns;  // the pair dealer's step through the queue
};

}  // namespace QOR
