/*
 * Gives the application factory functions for the OpenGL renderer and the OpenAL sound system,
 * plus the publish function that hands the objects it makes to PublishRenderer and PublishSound.
 */
#include "engine/media/JCMediaRegistration.h"

#include "engine/core/JCApplication.h"
#include "engine/core/JIAppServices.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/sound/JCSoundSystem.h"

namespace QOR {

void RegisterMediaFactories() {
  JSMediaServices services;
  services.makeRenderer = CreateJCRenderer;
  services.makeSound = CreateJCSoundSystem;
  services.publish = PublishMedia;
  JCApplication::Instance().SetMediaServices(services);
}

void PublishMedia(JIAppRenderer* renderer, JIAppSound* sound) {
  PublishRenderer(dynamic_cast<JCRenderer*>(renderer));
  PublishSound(dynamic_cast<JCSoundSystem*>(sound));
}

}  // namespace QOR
