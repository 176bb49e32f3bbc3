#include "engine/media/JCMediaRegistration.h"

#include "engine/core/JIAppServices.h"
#include "engine/media/JCRenderer.h"
#include "engine/media/JCSoundSystem.h"

namespace QOR {

void RegisterMediaFactories() {
  CreateRenderer = CreateJCRenderer;
  CreateSound = CreateJCSoundSystem;
}

}  // namespace QOR
