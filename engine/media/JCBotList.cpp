#include "engine/media/JCBotList.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace QOR {

JCBotList::~JCBotList() = default;

bool JCBotList::Passes(int32_t mode, uint8_t botValue, uint8_t listValue) {
  switch (mode) {
    case 2: return botValue <= listValue;
    case 3: return botValue == listValue;
    case 5: return botValue >= listValue;
    case 6: return botValue != listValue;
    default: return true;
  }
}

void JCBotList::Add(std::unique_ptr<JC_BASE> bot) {
  if (!bot) return;
  bot->ownerList = this;
  bots_.push_back(std::move(bot));
}

std::unique_ptr<JC_BASE> JCBotList::TakeAt(size_t index) {
  std::unique_ptr<JC_BASE> taken = std::move(bots_[index]);
  bots_.erase(bots_.begin() + static_cast<std::ptrdiff_t>(index));
  if (updating_) {
    if (current_ != kNoBot) {
      if (index == current_) {
        current_ = kNoBot;
      } else if (index < current_) {
        --current_;
      }
    }
    if (index < next_) --next_;  // the bot that was next keeps its turn
  }
  return taken;
}

std::unique_ptr<JC_BASE> JCBotList::Detach(JC_BASE* bot) {
  const auto found = std::find_if(bots_.begin(), bots_.end(), [bot](const auto& held) { return held.get() == bot; });
  if (found == bots_.end()) return nullptr;
  std::unique_ptr<JC_BASE> taken = TakeAt(static_cast<size_t>(found - bots_.begin()));
  taken->ownerList = nullptr;
  return taken;
}

void JCBotList::DeleteAll() {
  // Bots may touch the list while they are destroyed; empty it first.
  std::deque<std::unique_ptr<JC_BASE>> doomed;
  doomed.swap(bots_);
  if (updating_) {
    // The bot being ticked may be among them, still inside its own tick: they
    // live on until the pass ends. Bots added from now on are ticked in this pass.
    for (auto& bot : doomed) retired_.push_back(std::move(bot));
    current_ = kNoBot;
    next_ = 0;
    return;
  }
  doomed.clear();
}

void JCBotList::Update() {
  if (bots_.empty() || paused_ || updating_) return;
  updating_ = true;
  outOfOrder_ = 0;
  // The previous bot's priority is kept by value: that bot may be gone by the time it is compared.
  bool hasPrevious = false;
  float previousPriority = 0.0f;
  bool stopped = false;
  next_ = 0;
  // The size is read again for each bot, so bots added during the pass are ticked
  // in it: a tween bot's start (run by its delay timer inside its child list's
  // pass) adds the children that move it, and a loop adds its next leg while the
  // last one ends; both take their first step in that same tick.
  while (next_ < bots_.size()) {
    current_ = next_;
    next_ = current_ + 1;
    JC_BASE* bot = bots_[current_].get();
    const float priority = bot->priority;
    if (hasPrevious && priority > previousPriority && outOfOrder_ < 255) ++outOfOrder_;
    if (!Passes(filterMode_, bot->updateFlag, updateValue_)) {
      hasPrevious = true;
      previousPriority = priority;
      continue;
    }
    const int32_t answer = bot->OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr);
    // From here on `bot` may be gone: only the list says what is left of it.
    if (answer == kBotStopPass) {
      stopped = true;
      break;
    }
    if (current_ == kNoBot) continue;  // it left the list during its tick; whoever took it owns it
    if (answer == kBotFinished) {
      // Taken out before it is destroyed, so its destructor finds the list whole.
      TakeAt(current_).reset();
      continue;
    }
    hasPrevious = true;
    previousPriority = bots_[current_]->priority;
  }
  current_ = kNoBot;
  next_ = 0;
  updating_ = false;
  if (!stopped && outOfOrder_ >= 1) {
    std::stable_sort(bots_.begin(), bots_.end(),
                     [](const auto& a, const auto& b) { return a->priority > b->priority; });
  }
  outOfOrder_ = 0;
  std::deque<std::unique_ptr<JC_BASE>> retired;
  retired.swap(retired_);
  retired.clear();
}

void JCBotList::DrawAll() {
  for (size_t i = bots_.size(); i > 0; --i) {
    JC_BASE* bot = bots_[i - 1].get();
    if (!Passes(filterMode_, bot->drawFlag, drawValue_)) continue;
    if (bot->OnMessage(kMsgDraw, 0.0f, 0.0f, 0.0f, nullptr) == kBotStopPass) return;
    if (i > bots_.size()) i = bots_.size() + 1;  // a bot drawn may have changed the list
  }
}

int32_t JCBotList::SendToMatching(int32_t message, float a, float b, float c, void* d, const char* name,
                                  const char* lastName, int32_t id) {
  int32_t answer = 0;
  for (size_t i = 0; i < bots_.size(); ++i) {
    JC_BASE* bot = bots_[i].get();
    if (name && bot->name != name) continue;
    if (lastName && bot->lastName != lastName) continue;
    if (id != 0 && bot->id != id) continue;
    answer = bot->OnMessage(message, a, b, c, d);
  }
  return answer;
}

}  // namespace QOR
