#include "engine/media/bots/JCBotList.h"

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
  bots_.Append(std::move(bot));
}

std::unique_ptr<JC_BASE> JCBotList::Detach(JC_BASE* bot) {
  std::unique_ptr<JC_BASE> taken = bots_.TakeAt(bots_.IndexOf(bot));
  if (taken) taken->ownerList = nullptr;
  return taken;
}

void JCBotList::DeleteAll() { bots_.DeleteAll(); }

void JCBotList::Update() {
  if (bots_.Empty() || paused_ || bots_.Walking()) return;
  outOfOrder_ = 0;
  // The previous bot's priority is kept by value: that bot may be gone by the time it is compared.
  bool hasPrevious = false;
  float previousPriority = 0.0f;
  bool stopped = false;
  {
    // Bots added during the pass are ticked in it: a tween bot's start (run by
    // its delay timer inside its child list's pass) adds the children that move
    // it, and a loop adds its next leg while the last one ends; both take their
    // first step in that same tick.
    JCBotSequence::Walk walk(bots_, JCBotSequence::Walk::Direction::kFrontToBack);
    while (JC_BASE* bot = walk.Next()) {
      const float priority = bot->priority;
      if (hasPrevious && priority > previousPriority && outOfOrder_ < 255) ++outOfOrder_;
      if (!Passes(filterMode_, bot->updateFlag, updateValue_)) {
        hasPrevious = true;
        previousPriority = priority;
        continue;
      }
      const int32_t answer = bot->OnMessage(kMsgUpdate, 0.0f, 0.0f, 0.0f, nullptr);
      // From here on `bot` may be gone: only the walk says what is left of it.
      if (answer == kBotStopPass) {
        stopped = true;
        break;
      }
      const JC_BASE* ticked = walk.Current();
      if (!ticked) continue;  // it left the list during its tick; whoever took it owns it
      if (answer == kBotFinished) {
        // Taken out before it is destroyed, so its destructor finds the list whole.
        walk.TakeCurrent().reset();
        continue;
      }
      hasPrevious = true;
      previousPriority = ticked->priority;
    }
  }
  if (!stopped && outOfOrder_ >= 1) bots_.SortByPriority();
  outOfOrder_ = 0;
}

void JCBotList::DrawAll() {
  if (bots_.Walking()) return;
  JCBotSequence::Walk walk(bots_, JCBotSequence::Walk::Direction::kBackToFront);
  while (JC_BASE* bot = walk.Next()) {
    if (!Passes(filterMode_, bot->drawFlag, drawValue_)) continue;
    if (bot->OnMessage(kMsgDraw, 0.0f, 0.0f, 0.0f, nullptr) == kBotStopPass) break;
  }
}

int32_t JCBotList::SendToMatching(int32_t message, float a, float b, float c, void* d, const char* name,
                                  const char* lastName, int32_t id) {
  int32_t answer = 0;
  JCBotSequence::Walk walk(bots_, JCBotSequence::Walk::Direction::kFrontToBack);
  while (JC_BASE* bot = walk.Next()) {
    if (name && bot->name != name) continue;
    if (lastName && bot->lastName != lastName) continue;
    if (id != 0 && bot->id != id) continue;
    answer = bot->OnMessage(message, a, b, c, d);
  }
  return answer;
}

}  // namespace QOR
