#include "engine/media/JCBotList.h"

#include <algorithm>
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

std::unique_ptr<JC_BASE> JCBotList::Detach(JC_BASE* bot) {
  const auto found = std::find_if(bots_.begin(), bots_.end(), [bot](const auto& held) { return held.get() == bot; });
  if (found == bots_.end()) return nullptr;
  std::unique_ptr<JC_BASE> taken = std::move(*found);
  bots_.erase(found);
  taken->ownerList = nullptr;
  return taken;
}

void JCBotList::DeleteAll() {
  // Bots may touch the list while they are destroyed; empty it first.
  std::deque<std::unique_ptr<JC_BASE>> doomed;
  doomed.swap(bots_);
  doomed.clear();
}

void JCBotList::Update() {
  if (bots_.empty() || paused_) return;
  // The previous bot of the last pass may have been deleted since; each pass starts afresh.
  previous_ = nullptr;
  outOfOrder_ = 0;
  size_t index = 0;
  while (index < bots_.size()) {
    current_ = bots_[index].get();
    if (previous_ && current_->priority > previous_->priority && outOfOrder_ < 255) ++outOfOrder_;
    if (!Passes(filterMode_, current_->updateFlag, updateValue_)) {
      previous_ = current_;
      ++index;
      continue;
    }
    const int32_t answer = current_->OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr);
    if (answer == kBotFinished) {
      // The bot may have moved if others were added or taken out during its tick.
      const auto found = std::find_if(bots_.begin(), bots_.end(),
                                      [this](const auto& held) { return held.get() == current_; });
      if (found != bots_.end()) {
        std::unique_ptr<JC_BASE> doomed = std::move(*found);
        bots_.erase(found);
        doomed.reset();
      }
      current_ = nullptr;
      continue;  // the next bot now sits at this index
    }
    if (answer == kBotStopPass) {
      current_ = nullptr;
      previous_ = nullptr;
      outOfOrder_ = 0;
      return;
    }
    previous_ = current_;
    ++index;
  }
  current_ = nullptr;
  previous_ = nullptr;
  if (outOfOrder_ >= 1) {
    std::stable_sort(bots_.begin(), bots_.end(),
                     [](const auto& a, const auto& b) { return a->priority > b->priority; });
    outOfOrder_ = 0;
  }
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
