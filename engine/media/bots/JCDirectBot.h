#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/JCCallback.h"
#include "engine/core/JC_BASE.h"

namespace QOR {

// The priority of the direct bots: just below the largest float, so they come
// before every tween bot of a list.
inline const float kDirectBotPriority = std::bit_cast<float>(uint32_t{0x7F7FC99Eu});

// Sets what every direct bot shares: its name, its priority and no drawing.
void InitDirectBot(JC_BASE& bot, const char* name);

// The common part of the direct bots (transform, move, colour, sleep): they
// answer the update, finish-now and finish-callback messages alike, and 0 to
// every other message.
class JCDirectBot : public JC_BASE {
 public:
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) final;

 protected:
  JCDirectBot(const char* botName, float delaySeconds);

  // One update: 0 while the bot goes on, kBotFinished when it has ended.
  virtual int32_t Update() = 0;
  // The finish-now message: the bot jumps to its end.
  virtual void FinishNow() = 0;
  // Runs when the start delay runs out during an update.
  virtual void OnDelayOver() {}

  // Counts the start delay down by dt seconds: true while it lasts. On the
  // update where it runs out it becomes 0 and OnDelayOver runs.
  bool DelayLasts(float dt);

  float delay_ = 0.0f;  // seconds before the bot starts
  JCCallback finishCallback_;
};

}  // namespace QOR
