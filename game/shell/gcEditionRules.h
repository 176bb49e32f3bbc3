#pragma once

// The rules that differ between the editions of the game, in one place. Two
// keys of an edition govern them, each on its own: "chain" decides how cards
// are taken (against the current card, one rank from it), what a deal does
// and the order of the value queue; "bowling" decides whether a level is a
// frame of throws, how the throws are written and what a pack's total counts.
// An edition may set either key, both or neither, and every question below is
// answered from the one key that governs it.
//
// The globals hold the rules of the edition the game runs
// (gcGlobals::GetRules); the gameplay takes them when a level starts and hands
// them to the card set, the deck panel, the board, the commands and the
// level's end, and the screens and the pack total ask the globals' own. They
// answer from card values and records only, never from cards, so that
// whoever asks needs to know no more of a card than its numbers.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace QOR {

class gPlist;

class gcEditionRules {
 public:
  // Ranks per suit (the columns of the card sheet): a value's rank is value mod 13.
  static constexpr int32_t kRanks = 13;

  constexpr gcEditionRules() = default;
  constexpr gcEditionRules(bool chain, bool bowling) : chain_(chain), bowling_(bowling) {}
  // The rules of an edition's description: its "chain" and its "bowling",
  // each false when missing.
  static gcEditionRules ForEdition(const gPlist& edition);
  static const gcEditionRules& Pair();
  static const gcEditionRules& Chain();
  static const gcEditionRules& Bowling();

  // The two keys.
  bool IsChain() const { return chain_; }
  bool IsBowling() const { return bowling_; }

  // --- the match (chain)
  // Pairs: two cards of the same rank are taken together. Chain: a card is
  // taken against the current card, one rank from it (the highest and the
  // lowest follow each other). A joker matches anything.
  bool IsMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) const;
  // True when a click is compared with the current card rather than with a
  // selected one.
  bool TakesAgainstCurrentCard() const { return chain_; }
  // The rule of the pairs or of the chain, whatever the edition.
  static bool IsPairMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB);
  static bool IsChainMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB);

  // --- the value queue (chain)
  // Takes the next value from the queue (refilled by the caller when empty;
  // `refilled` says it just was). Chain: 0, 1, ..., 51 in order; otherwise
  // the four suits of each rank in a row, stepping with `stride`.
  int32_t TakeNextValue(std::deque<int32_t>& queue, int32_t& stride, bool refilled) const;

  // --- the deal (chain)
  // The slots a deal fills: one in the chain, else the player's slots (at least one).
  int32_t SlotCount(int32_t playerSlots) const;
  // Chain: the first slot's top card is the current card, so a level's load
  // deals one at once and every gather of the slots deals the next one.
  bool DealtCardIsCurrent() const { return chain_; }
  // Pairs: an empty stock opens the next reserve pass; the chain's empty
  // stock is always its last.
  bool HasReservePasses() const { return !chain_; }
  // Pairs: the slots' top cards may be taken like free tableau cards.
  bool SlotCardsArePlayable() const { return !chain_; }
  // Chain: a reshuffle deals the tableau in play anew; otherwise every card.
  bool ReshufflesTableauOnly() const { return chain_; }
  // Chain: a joker turns the current card; otherwise it is armed for a card of the player's choice.
  bool JokerTurnsCurrentCard() const { return chain_; }
  // A closed pack of the chain shows no score.
  bool ShowsClosedPackScore() const { return !chain_; }

  // --- frames, throws and totals (bowling)
  // Bowling: a level is a frame of throws (the tenth frame counts its own way).
  bool PlaysFrames() const { return bowling_; }
  // Whether another throw follows the throws of this frame (bowling only).
  bool IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) const;
  static bool IsAnotherBowlingThrow(int32_t frame, const std::vector<int32_t>& throws);
  // How a level's throws are written: bowling marks ("X" for ten pins with
  // the frame's first throw, "/" for a throw that makes the frame ten, else
  // the pins of that throw) joined by a space; otherwise the sum and the
  // maximum joined by "/".
  const wchar_t* ThrowSeparator() const { return bowling_ ? L" " : L"/"; }
  std::wstring FormatThrows(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator) const;
  // Bowling: a pack's total is the bowling score of its frames (strikes and
  // spares earn the next throws); otherwise the special cards its levels cleared.
  bool TotalsPackInFrames() const { return bowling_; }

 private:
  bool chain_ = false;
  bool bowling_ = false;
};

}  // namespace QOR
