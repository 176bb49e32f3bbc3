#pragma once

// PublishRenderer and PublishSound are declared beside their classes, so that
// the renderer and the sound system need nothing of this file; a user of the
// sound system includes engine/media/sound/JCSoundSystem.h itself.
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

class JIAppRenderer;
class JIAppSound;

// Registers this layer's renderer (OpenGL) and sound system (OpenAL) with the
// application, which makes them in Init, owns them, and publishes them through
// PublishMedia. Call before JCApplication::Init.
void RegisterMediaFactories();

// The application's publish function: PublishRenderer and PublishSound at
// once; objects of other kinds (the application's placeholders) publish as null.
void PublishMedia(JIAppRenderer* renderer, JIAppSound* sound);

}  // namespace QOR
