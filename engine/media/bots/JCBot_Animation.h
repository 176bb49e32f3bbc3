#pragma once

#include "engine/media/bots/JCBot.h"

namespace QOR {

class G_ANIMATION;

// Plays an animation once its delay is over and ends when it stops playing.
class JCBot_Animation : public JCBot {
 public:
  JCBot_Animation(G_ANIMATION* animation, float delaySeconds);

 protected:
  void OnStart() override;
  int32_t Step(float dt) override;
  void Finish() override {}

 private:
  G_ANIMATION* animation_ = nullptr;  // not owned; may be null
};

}  // namespace QOR
