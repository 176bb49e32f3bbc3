#include "engine/media/bots/JCBotSequence.h"

#include <algorithm>

namespace QOR {

JCBotSequence::~JCBotSequence() { DeleteAll(); }

void JCBotSequence::Append(std::unique_ptr<JC_BASE> bot) {
  if (bot) bots_.push_back(std::move(bot));
}

std::unique_ptr<JC_BASE> JCBotSequence::TakeAt(size_t index) {
  if (index >= bots_.size()) return nullptr;
  std::unique_ptr<JC_BASE> taken = std::move(bots_[index]);
  bots_.erase(bots_.begin() + static_cast<std::ptrdiff_t>(index));
  for (Walk* walk = innermost_; walk; walk = walk->outer_) walk->Removed(index);
  return taken;
}

size_t JCBotSequence::IndexOf(const JC_BASE* bot) const {
  const auto found = std::find_if(bots_.begin(), bots_.end(), [bot](const auto& held) { return held.get() == bot; });
  return found == bots_.end() ? kNoBot : static_cast<size_t>(found - bots_.begin());
}

void JCBotSequence::DeleteAll() {
  // Bots may touch the sequence while they are destroyed; empty it first.
  std::deque<std::unique_ptr<JC_BASE>> doomed;
  doomed.swap(bots_);
  if (Walking()) {
    // A bot still inside its handler may be among them: they live on until the walks end.
    for (auto& bot : doomed) retired_.push_back(std::move(bot));
    for (Walk* walk = innermost_; walk; walk = walk->outer_) walk->Cleared();
    return;
  }
  doomed.clear();
}

void JCBotSequence::SortByPriority() {
  if (Walking()) return;
  std::stable_sort(bots_.begin(), bots_.end(), [](const auto& a, const auto& b) { return a->priority > b->priority; });
}

JCBotSequence::Walk::Walk(JCBotSequence& sequence, Direction direction)
    : sequence_(sequence), outer_(sequence.innermost_), direction_(direction) {
  if (direction_ == Direction::kFrontToBack) {
    end_ = sequence_.bots_.size();
  } else {
    next_ = sequence_.bots_.size();
  }
  sequence_.innermost_ = this;
}

JCBotSequence::Walk::~Walk() {
  sequence_.innermost_ = outer_;
  if (sequence_.Walking()) return;
  std::deque<std::unique_ptr<JC_BASE>> retired;
  retired.swap(sequence_.retired_);
  retired.clear();
}

JC_BASE* JCBotSequence::Walk::Next() {
  current_ = kNoBot;
  if (direction_ == Direction::kBackToFront) {
    if (next_ == 0) return nullptr;
    current_ = --next_;
    return sequence_.bots_[current_].get();
  }
  if (next_ >= end_ && !addedRound_) {
    // The bots present at the start are done; the ones added since get one round.
    addedRound_ = true;
    end_ = sequence_.bots_.size();
  }
  if (next_ >= end_) return nullptr;
  current_ = next_++;
  return sequence_.bots_[current_].get();
}

std::unique_ptr<JC_BASE> JCBotSequence::Walk::TakeCurrent() {
  if (current_ == kNoBot) return nullptr;
  return sequence_.TakeAt(current_);
}

void JCBotSequence::Walk::Removed(size_t index) {
  if (current_ != kNoBot) {
    if (index == current_) {
      current_ = kNoBot;
    } else if (index < current_) {
      --current_;
    }
  }
  if (index < next_) --next_;  // the bot that was next keeps its turn
  if (direction_ == Direction::kFrontToBack && index < end_) --end_;
}

void JCBotSequence::Walk::Cleared() {
  // Bots added from now on join the added round of a walk from the front, and
  // lie behind a walk from the back.
  current_ = kNoBot;
  next_ = 0;
  end_ = 0;
}

}  // namespace QOR
