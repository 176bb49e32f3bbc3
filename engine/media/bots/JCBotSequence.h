#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/core/JC_BASE.h"

namespace QOR {

// An ordered sequence of bots that it owns, walked while the bots it visits
// change it: the one walk behind every pass of a bot list and every run of a
// bot queue. A handler may add bots, take any bot out (itself included), empty
// the sequence, or start another walk of it; the walk then goes on with the bot
// that follows in the sequence as it now stands, visits no bot twice, and never
// keeps a pointer to a bot across a handler. Bots that DeleteAll takes out
// during a walk are destroyed when the outermost walk ends, so no bot is
// destroyed under its own handler by it.
class JCBotSequence {
 public:
  class Walk;
  static constexpr size_t kNoBot = static_cast<size_t>(-1);

  JCBotSequence() = default;
  ~JCBotSequence();
  JCBotSequence(const JCBotSequence&) = delete;
  JCBotSequence& operator=(const JCBotSequence&) = delete;

  void Append(std::unique_ptr<JC_BASE> bot);
  // Removes the bot at the index and hands it over; running walks keep their place.
  [[nodiscard]] std::unique_ptr<JC_BASE> TakeAt(size_t index);
  // The index of the bot, or kNoBot when the sequence does not hold it.
  size_t IndexOf(const JC_BASE* bot) const;
  // Empties the sequence and deletes its bots; during a walk they are deleted
  // when the outermost walk ends.
  void DeleteAll();
  // Stable, higher priority first. Not during a walk, whose indices it would scramble.
  void SortByPriority();

  bool Walking() const { return innermost_ != nullptr; }
  size_t Size() const { return bots_.size(); }
  bool Empty() const { return bots_.empty(); }
  JC_BASE* At(size_t index) const { return index < bots_.size() ? bots_[index].get() : nullptr; }

 private:
  std::deque<std::unique_ptr<JC_BASE>> bots_;
  Walk* innermost_ = nullptr;                     // the walks running, innermost first through Walk::outer_
  std::deque<std::unique_ptr<JC_BASE>> retired_;  // taken out by DeleteAll during a walk
};

// One walk of a sequence, kept on the stack of the pass that runs it (walks of
// one sequence end in the reverse order of their start).
//
// A walk from the front visits the bots present at its start, then, once, the
// bots added while it visited those: bots added during a pass take their first
// step in it (a tween bot's start adds the children that move it; a move loop
// adds its next leg as the last one ends), yet a bot that adds another on every
// visit cannot keep the walk going for ever. A walk from the back visits only
// the bots present at its start: bots added meanwhile lie behind it.
class JCBotSequence::Walk {
 public:
  enum class Direction { kFrontToBack, kBackToFront };

  Walk(JCBotSequence& sequence, Direction direction);
  ~Walk();
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // The next bot to visit, which becomes the current one; null when the walk is over.
  JC_BASE* Next();
  // The bot being visited; null once it has left the sequence.
  JC_BASE* Current() const { return current_ == kNoBot ? nullptr : sequence_.bots_[current_].get(); }
  // Takes the bot being visited out of the sequence; null once it has left it.
  [[nodiscard]] std::unique_ptr<JC_BASE> TakeCurrent();

 private:
  friend class JCBotSequence;

  // Keep naming the same bots when the bot at the index leaves the sequence.
  void Removed(size_t index);
  void Cleared();

  JCBotSequence& sequence_;
  Walk* outer_;
  Direction direction_;
  size_t current_ = kNoBot;  // index of the bot being visited
  // From the front: the index of the next bot. From the back: one past it
  // (the number of bots still ahead).
  size_t next_ = 0;
  size_t end_ = 0;         // from the front: where the current round of bots ends
  bool addedRound_ = false;  // from the front: the round of the bots added during the walk has begun
};

}  // namespace QOR
