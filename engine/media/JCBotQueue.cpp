/*
 * Runs bots one at a time: Push appends, Run ticks the front bot and drops it once it answers
 * -113, and DeleteAll destroys every bot.
 */
#include "engine/media/JCBotQueue.h"

#include "engine/media/JCBotList.h"

namespace QOR {

JCBotQueue::~JCBotQueue() = default;

void JCBotQueue::Push(std::unique_ptr<JC_BASE> bot) {
  if (bot) bots_.push_back(std::move(bot));
}

void JCBotQueue::DeleteAll() {
  // The deque is swapped out before the bots die, so any bot that reaches the queue from its
  // destructor finds it already empty.
  std::deque<std::unique_ptr<JC_BASE>> doomed;
  doomed.swap(bots_);
}

bool JCBotQueue::Run() {
  if (bots_.empty()) return false;
  while (!bots_.empty()) {
    JC_BASE* front = bots_.front().get();
    if (front->OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr) != kBotFinished) break;
    // The front is popped only if it is still the bot just ticked, so a bot that changed the queue
    // during its tick does not cost another bot its place.
    if (!bots_.empty() && bots_.front().get() == front) bots_.pop_front();
  }
  return true;
}

}  // namespace QOR
