#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/JC_BASE.h"
#include "engine/media/bots/JCBotSequence.h"

namespace QOR {

// Answers of bots beyond 0 (going on).
inline constexpr int32_t kBotFinished = -113;  // the owner deletes the bot
inline constexpr int32_t kBotStopPass = -109;  // the current pass of the list ends

// An ordered list of bots that it owns and ticks, higher priority first.
// A filter mode decides which bots take part in updates and in drawing by
// comparing the bot's byte b with the list's value v: 2 b <= v, 3 b == v,
// 5 b >= v, 6 b != v; any other mode passes every bot.
class JCBotList {
 public:
  JCBotList() = default;
  ~JCBotList();
  JCBotList(const JCBotList&) = delete;
  JCBotList& operator=(const JCBotList&) = delete;

  void Add(std::unique_ptr<JC_BASE> bot);
  // Takes the bot out without deleting it; null when the list does not hold it.
  // During a pass the bot after it is still ticked in that pass.
  [[nodiscard]] std::unique_ptr<JC_BASE> Detach(JC_BASE* bot);
  // Deletes every bot and empties the list; during a pass the bots are taken
  // out at once and destroyed when the pass ends.
  void DeleteAll();

  // Every pass below may meet any change that the bots it visits make to the
  // list, short of deleting the list itself: a bot may clear the list, detach
  // itself or any other bot, or add bots. The pass goes on with the bot that
  // follows the visited one in the list as it now stands and visits no bot
  // twice; bots that DeleteAll takes out during a pass are destroyed when the
  // pass ends, never under a running handler. A pass from the front visits the
  // bots added during it (after those present at its start, and only those
  // added while it visited the latter, so that it ends); a draw visits only the
  // bots present at its start. Update and DrawAll called from inside any pass of
  // the same list do nothing (a nested update could delete the bot whose handler
  // called it); SendToMatching always delivers.

  // One pass: ticks each bot passing the update filter, front to back; -113
  // deletes the bot, -109 ends the pass. After a whole pass with bots out of
  // order, sorts by priority.
  void Update();
  // From the last bot to the first, message 2 to each passing the draw filter;
  // stops at the first -109.
  void DrawAll();
  // Sends the message to every bot, front to back, whose name, last name and id
  // equal those given (null / 0: not tested); answers the last answer (0 when none).
  int32_t SendToMatching(int32_t message, float a, float b, float c, void* d, const char* name,
                         const char* lastName, int32_t id);

  static bool Passes(int32_t mode, uint8_t botValue, uint8_t listValue);

  void SetPaused(bool paused) { paused_ = paused; }
  bool IsPaused() const { return paused_; }
  void SetFilterMode(int32_t mode) { filterMode_ = mode; }
  void SetUpdateValue(uint8_t value) { updateValue_ = value; }
  void SetDrawValue(uint8_t value) { drawValue_ = value; }
  size_t Size() const { return bots_.Size(); }
  bool Empty() const { return bots_.Empty(); }
  JC_BASE* At(size_t index) const { return bots_.At(index); }

 private:
  uint8_t outOfOrder_ = 0;  // bots of a pass with a higher priority than the bot before them
  uint8_t updateValue_ = 1;
  int32_t filterMode_ = 5;
  uint8_t drawValue_ = 1;
  JCBotSequence bots_;
  bool paused_ = false;
};

}  // namespace QOR
