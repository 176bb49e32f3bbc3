#include "engine/media/bots/JCBotQueue.h"

#include "engine/media/bots/JCBotList.h"

namespace QOR {

JCBotQueue::~JCBotQueue() = default;

void JCBotQueue::Push(std::unique_ptr<JC_BASE> bot) { bots_.Append(std::move(bot)); }

void JCBotQueue::DeleteAll() { bots_.DeleteAll(); }

bool JCBotQueue::Run() {
  if (bots_.Empty()) return false;
  if (bots_.Walking()) return true;
  // Only the front bot is ever ticked: the walk stops at the first bot that goes
  // on, and every one before it has been taken out.
  JCBotSequence::Walk walk(bots_, JCBotSequence::Walk::Direction::kFrontToBack);
  while (JC_BASE* front = walk.Next()) {
    if (front->OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr) != kBotFinished) break;
    // Found by the walk's index, not by address: a bot that DeleteAll took out is
    // not in the queue any more (it dies when the run ends), and a new bot may not
    // be mistaken for it.
    walk.TakeCurrent().reset();
  }
  return true;
}

}  // namespace QOR
