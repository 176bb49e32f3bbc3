/*
 * Fades a GUI target in through a child float tween from alpha 0 to 1 that writes through
 * SetAlphaOf; the bot ends when its child list is empty.
 */
#include "engine/media/bots/JCBot_GuiShow.h"

#include <memory>

#include "engine/media/bots/JCBot_LerpTick.h"

namespace QOR {

JCBot_GuiShow::JCBot_GuiShow(JIGuiBotTarget* target, float timeSeconds, float delaySeconds)
    : JCBot(delaySeconds), target_(target), time_(timeSeconds) {
  // Hidden from construction on, so the widget stays invisible through the start delay.
  if (target_) {
    target_->BotSetVisible(false);
    target_->BotSetAlpha(0.0f);
  }
}

void JCBot_GuiShow::OnStart() {
  if (!target_) return;
  target_->BotSetVisible(true);
  target_->BotSetAlpha(0.0f);
  Children().Add(std::make_unique<JCBot_LerpTick<float>>(0.0f, 1.0f, time_, target_, &JIGuiBotTarget::SetAlphaOf));
}

// With a null target OnStart adds no child, so the first step ends the bot.
int32_t JCBot_GuiShow::Step(float) { return Children().Empty() ? kBotFinished : 0; }

void JCBot_GuiShow::Finish() {
  Children().DeleteAll();
  if (!target_) return;
  target_->BotSetVisible(true);
  target_->BotSetAlpha(1.0f);
}

}  // namespace QOR
