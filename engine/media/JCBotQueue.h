#pragma once

#include <deque>
#include <memory>

#include "engine/core/JC_BASE.h"

namespace QOR {

// Bots that run one after another: only the front bot is ticked.
class JCBotQueue {
 public:
  JCBotQueue() = default;
  ~JCBotQueue();
  JCBotQueue(const JCBotQueue&) = delete;
  JCBotQueue& operator=(const JCBotQueue&) = delete;

  void Push(std::unique_ptr<JC_BASE> bot);
  void DeleteAll();
  // False when empty. Otherwise ticks the front bot; each one that finishes is
  // deleted and the next is ticked in the same call, until one goes on or none is left.
  bool Run();
  size_t Size() const { return bots_.size(); }
  bool Empty() const { return bots_.empty(); }

 private:
  std::deque<std::unique_ptr<JC_BASE>> bots_;
};

}  // namespace QOR
