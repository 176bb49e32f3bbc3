#pragma once

namespace QOR {

class JCRenderer;
class JCSoundSystem;
class JIAppRenderer;
class JIAppSound;

// Registers this layer's renderer (OpenGL) and sound system (OpenAL) with the
// application, which makes them in Init, owns them, and publishes them through
// PublishMedia. Call before JCApplication::Init.
void RegisterMediaFactories();

// The one place where a renderer and a sound system become the engine's:
// QOR::Renderer and the repository's texture store, QOR::Sound and the
// repository's sound loader. Null withdraws them. Constructors publish nothing;
// the application does it through the registration, and a test or tool that
// makes its own renderer or sound system calls these itself. A renderer or
// sound system that is destroyed while published withdraws itself.
void PublishRenderer(JCRenderer* renderer);
void PublishSound(JCSoundSystem* sound);

// The application's publish function: both at once; objects of other kinds
// (the application's placeholders) publish as null.
void PublishMedia(JIAppRenderer* renderer, JIAppSound* sound);

}  // namespace QOR
