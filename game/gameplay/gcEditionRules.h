#pragma once

// The rules that differ between the editions of the game (pair, chain,
// bowling), in one place: the gameplay chooses them once when a level starts
// and hands them to the card set, the deck panel, the board, the commands and
// the level's end. They answer from card values and records only, never from
// cards, so that the card set can ask them without knowing more of a card
// than its numbers.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace QOR {

class gPlist;

class gcEditionRules {
 public:
  enum Kind : int32_t { kPair = 0, kChain = 1, kBowling = 2 };

  constexpr explicit gcEditionRules(Kind kind = kPair) : kind_(kind) {}
  // The rules of an edition's description: "chain" true is the chain, else
  // "bowling" true is bowling, else pairs.
  static gcEditionRules ForEdition(const gPlist& edition);
  // The rules of the edition the game runs (its globals' edition).
  static gcEditionRules Selected();
  static const gcEditionRules& Pair();
  static const gcEditionRules& Chain();
  static const gcEditionRules& Bowling();

  Kind GetKind() const { return kind_; }

  // --- the match
  // Pair and bowling: two cards of the same rank are taken together. Chain: a
  // card is taken against the current card, one rank from it (the highest and
  // the lowest follow each other). A joker matches anything.
  bool IsMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) const;
  // True when a click is compared with the current card rather than with a
  // selected one.
  bool TakesAgainstCurrentCard() const { return kind_ == kChain; }
  // The rule of the pairs or of the chain, whatever the edition.
  static bool IsPairMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB);
  static bool IsChainMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB);

  // --- the value queue
  // Takes the next value from the queue (refilled by the caller when empty;
  // `refilled` says it just was). Chain: 0, 1, ..., 51 in order; otherwise
  // the four suits of each rank in a row, stepping with `stride`.
  int32_t TakeNextValue(std::deque<int32_t>& queue, int32_t& stride, bool refilled) const;

  // --- the deal
  // The slots a deal fills: one in the chain, else the player's slots (at least one).
  int32_t SlotCount(int32_t playerSlots) const;
  // Chain: the first slot's top card is the current card, so a level's load
  // deals one at once and every gather of the slots deals the next one.
  bool DealtCardIsCurrent() const { return kind_ == kChain; }
  // Pair and bowling: an empty stock opens the next reserve pass; the
  // chain's empty stock is always its last.
  bool HasReservePasses() const { return kind_ != kChain; }
  // Pair and bowling: the slots' top cards may be taken like free tableau cards.
  bool SlotCardsArePlayable() const { return kind_ != kChain; }
  // Chain: a reshuffle deals the tableau in play anew; otherwise every card.
  bool ReshufflesTableauOnly() const { return kind_ == kChain; }
  // Chain: a joker turns the current card; otherwise it is armed for a card of the player's choice.
  bool JokerTurnsCurrentCard() const { return kind_ == kChain; }

  // --- the end of a level
  // Bowling: a level is a frame of throws (the tenth frame counts its own way).
  bool PlaysFrames() const { return kind_ == kBowling; }
  // Whether another throw follows the throws of this frame (bowling only).
  bool IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) const;
  static bool IsAnotherBowlingThrow(int32_t frame, const std::vector<int32_t>& throws);
  // How a level's throws are written: bowling marks joined by a space,
  // otherwise the sum and the maximum joined by "/".
  const wchar_t* ThrowSeparator() const { return kind_ == kBowling ? L" " : L"/"; }
  std::wstring FormatThrows(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator) const;
  // A closed pack of the chain shows no score: its count is the cleared cards, not points.
  bool ShowsClosedPackScore() const { return kind_ != kChain; }

 private:
  Kind kind_ = kPair;
};

}  // namespace QOR
