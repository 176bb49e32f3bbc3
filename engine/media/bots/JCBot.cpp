#include "engine/media/bots/JCBot.h"

#include <memory>

#include "engine/core/JCCallback.h"
#include "engine/media/bots/JCTimer.h"

namespace QOR {

JCBot::JCBot(float delaySeconds) : delay_(delaySeconds) {
  children_.Add(std::make_unique<JCTimer>(delaySeconds, this, &JCBot::Start));
}

JCBot::~JCBot() = default;

void JCBot::Start(void* bot) {
  auto* self = static_cast<JCBot*>(bot);
  self->running_ = true;
  self->OnStart();
}

int32_t JCBot::OnMessage(int32_t message, float, float, float, void*) {
  if (message == kMsgUpdate) {
    // The tick on which the delay runs out only starts the bot; it steps from the next one.
    const bool wasRunning = running_;
    children_.Update();
    if (!wasRunning) return 0;
    return Step(FrameTime);
  }
  if (message == kMsgFinishNow) {
    if (!running_) {
      // Still waiting: the delay is dropped, so the next tick ends the bot
      // instead of starting it.
      children_.DeleteAll();
      running_ = true;
    }
    Finish();
  }
  return 0;
}

}  // namespace QOR
