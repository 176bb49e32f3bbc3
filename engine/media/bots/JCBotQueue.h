#pragma once

#include <memory>

#include "engine/core/JC_BASE.h"
#include "engine/media/bots/JCBotSequence.h"

namespace QOR {

// Bots that run one after another: only the front bot is ticked.
class JCBotQueue {
 public:
  JCBotQueue() = default;
  ~JCBotQueue();
  JCBotQueue(const JCBotQueue&) = delete;
  JCBotQueue& operator=(const JCBotQueue&) = delete;

  void Push(std::unique_ptr<JC_BASE> bot);
  // Deletes every bot; during a run they are taken out at once and destroyed
  // when the run ends, never under the running tick.
  void DeleteAll();
  // False when empty. Otherwise ticks the front bot; each one that finishes is
  // deleted and the next is ticked in the same call, until one goes on or none
  // is left. Bots pushed during the run join it after the bots present at its
  // start, but only those pushed while the latter ran, so that a run ends. A run
  // called from inside a run of the same queue ticks nothing (the front bot is
  // the one running) and answers whether the queue holds bots.
  bool Run();
  size_t Size() const { return bots_.Size(); }
  bool Empty() const { return bots_.Empty(); }

 private:
  JCBotSequence bots_;
};

}  // namespace QOR
