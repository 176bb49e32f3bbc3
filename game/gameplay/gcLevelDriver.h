#pragma once

// Plays a level without a screen, for tests and benchmarks: starts a level of
// the shipped data with a seed, lists the moves a player could make, makes
// one, undoes one, and lets the flights run until no card moves. It acts only
// through what a player's input reaches: a card press goes to the card set's
// TryCard (where a click on an uncovered card lands), the stock, joker,
// reshuffle and undo go to the gameplay as their "level_*" commands.
//
// It can also write the whole state of the level as one line of JSON, with the
// random results each step used, so that a run can be replayed and checked by
// another implementation of the rules.
#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

class gcCard;
class gcGameplay;

struct gcMove {
  enum Kind : int32_t { kPair, kChain, kDeal, kJoker, kShuffle, kUndo };
  Kind kind = kDeal;
  int32_t first = -1;   // card id: a pair's first card, the chain card, the joker's card
  int32_t second = -1;  // card id: a pair's second card
  bool operator==(const gcMove& other) const = default;
};

const char* MoveKindName(gcMove::Kind kind);
std::string DescribeMove(const gcMove& move);

class gcLevelDriver {
 public:
  explicit gcLevelDriver(gcGameplay& gameplay) : gameplay_(gameplay) {}

  // Seeds the generators that a level uses (the shared one of the bonus-card
  // choice and the deal corners, the card set's shuffle, the bonus draw) from
  // `seed`, sets the current pack and level index when given (>= 0), starts
  // the level of the resource key and lets it settle. False when the level
  // could not be loaded.
  bool Load(const std::string& levelKey, uint32_t seed, int32_t packIndex = -1, int32_t levelIndex = -1);

  // Runs frames of `frameSeconds` until no card flies and no event waits
  // (at most `maxFrames`); answers the frames run.
  int32_t Settle(float frameSeconds, int32_t maxFrames = 20000);
  int32_t Settle() { return Settle(frameSeconds_); }
  // The frame length Load and Play settle with (1/60 s unless set): a coarser
  // one plays the same moves in fewer frames.
  void SetFrameSeconds(float frameSeconds) { frameSeconds_ = frameSeconds; }
  // Runs frames of that length for about this long, whatever moves: a
  // player's pause between two moves, in which the multiplier runs down.
  void Wait(float seconds);
  // The seconds of frames run since the level was loaded (its settling
  // included): the clock of a player's pace.
  float GetTime() const { return time_; }

  // The moves a player could make now, in a fixed order: pairs (or chain
  // cards), deal, jokers, reshuffle, undo. Empty once the level has ended.
  std::vector<gcMove> ListMoves() const;
  // Makes the move and settles. False when the move was not taken (nothing changed).
  bool Play(const gcMove& move);
  bool Undo() { return Play(gcMove{gcMove::kUndo}); }

  bool IsEnded() const;
  int32_t GetInt(const char* key) const;      // a level value
  int32_t GetCounter(const char* key) const;  // the current player's counter

  // The state as one JSON object (one line): every pile bottom to top, per
  // card its id, value, fixed value, special, bonus, joker, removed, z layer
  // and over list; the level values; the multiplier; the player's counters;
  // the gauge; the kinds on the command stack; the end result.
  std::string StateJson() const;
  // One line for the step just played: the move, the random results it used
  // (the values by card id when the step dealt values anew, the bonus types
  // drawn) and the state after it. The load is step 0 and also lists the bonus
  // cards chosen.
  std::string StepJson(const gcMove* move);
  const std::vector<std::string>& GetLog() const { return log_; }
  void SetLogging(bool logging) { logging_ = logging; }

  gcGameplay& Gameplay() { return gameplay_; }
  gcCard* FindCard(int32_t id) const;

 private:
  std::vector<gcCard*> PressableCards() const;
  std::string ValuesById() const;

  gcGameplay& gameplay_;
  std::vector<std::string> log_;
  std::vector<int32_t> lastValues_;
  bool logging_ = false;
  float frameSeconds_ = 1.0f / 60.0f;
  float time_ = 0.0f;
};

}  // namespace QOR
