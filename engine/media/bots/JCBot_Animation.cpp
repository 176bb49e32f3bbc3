/*
 * Drives an animation it does not own: played from time 0 when the bot starts, updated on each
 * tick, and finished once it reports it is no longer playing.
 */
#include "engine/media/bots/JCBot_Animation.h"

#include "engine/media/drawing/G_ANIMATION.h"

namespace QOR {

JCBot_Animation::JCBot_Animation(G_ANIMATION* animation, float delaySeconds)
    : JCBot(delaySeconds), animation_(animation) {}

void JCBot_Animation::OnStart() {
  if (animation_) animation_->Play(0.0f);
}

int32_t JCBot_Animation::Step(float) {
  // Without an animation every tick answers 0, so the bot goes on.
  if (!animation_) return 0;
  animation_->Update();
  return animation_->IsPlaying() ? 0 : kBotFinished;
}

}  // namespace QOR
