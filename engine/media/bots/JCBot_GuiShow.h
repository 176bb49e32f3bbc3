#pragma once

#include "engine/media/bots/JCBot.h"
#include "engine/media/bots/JIGuiBotTarget.h"

namespace QOR {

// Fades a widget in: hidden with alpha 0 from construction, shown at its start,
// alpha from 0 to 1 over the time (seconds).
class JCBot_GuiShow : public JCBot {
 public:
  JCBot_GuiShow(JIGuiBotTarget* target, float timeSeconds, float delaySeconds);

 protected:
  void OnStart() override;
  int32_t Step(float dt) override;
  // Shown at alpha 1; the fade is dropped so the next tick ends the bot.
  void Finish() override;

 private:
  JIGuiBotTarget* target_ = nullptr;  // not owned
  float time_ = 0.0f;
};

}  // namespace QOR
