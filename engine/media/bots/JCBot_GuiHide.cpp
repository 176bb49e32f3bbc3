/*
 * Fades a GUI target out through a child float tween from alpha 1 to 0 that writes through the
 * target's SetAlphaOf, then hides the target once the bot's child list is empty.
 */
#include "engine/media/bots/JCBot_GuiHide.h"

#include <memory>

#include "engine/media/bots/JCBot_LerpTick.h"

namespace QOR {

JCBot_GuiHide::JCBot_GuiHide(JIGuiBotTarget* target, float timeSeconds, float delaySeconds)
    : JCBot(delaySeconds), target_(target), time_(timeSeconds) {}

void JCBot_GuiHide::OnStart() {
  if (!target_) return;
  // A time of 0 hides at once and adds no child, so the first Step finds no children and ends the
  // bot.
  if (time_ == 0.0f) {
    target_->BotSetAlpha(0.0f);
    target_->BotSetVisible(false);
    return;
  }
  // The fade always starts from fully opaque, whatever the alpha was before.
  target_->BotSetAlpha(1.0f);
  Children().Add(std::make_unique<JCBot_LerpTick<float>>(1.0f, 0.0f, time_, target_, &JIGuiBotTarget::SetAlphaOf));
}

int32_t JCBot_GuiHide::Step(float) {
  if (!Children().Empty()) return 0;
  if (target_) target_->BotSetVisible(false);
  return kBotFinished;
}

void JCBot_GuiHide::Finish() {
  Children().DeleteAll();
  if (!target_) return;
  target_->BotSetAlpha(0.0f);
  target_->BotSetVisible(false);
}

}  // namespace QOR
