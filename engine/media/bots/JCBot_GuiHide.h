#pragma once

#include "engine/media/bots/JCBot.h"
#include "engine/media/bots/JIGuiBotTarget.h"

namespace QOR {

// Fades a widget out over the time (seconds) and hides it; a time of 0 hides it
// at its start.
class JCBot_GuiHide : public JCBot {
 public:
  JCBot_GuiHide(JIGuiBotTarget* target, float timeSeconds, float delaySeconds);

 protected:
  void OnStart() override;
  int32_t Step(float dt) override;
  // Hidden at alpha 0; the fade is dropped so the next tick ends the bot.
  void Finish() override;

 private:
  JIGuiBotTarget* target_ = nullptr;  // not owned
  float time_ = 0.0f;
};

}  // namespace QOR
