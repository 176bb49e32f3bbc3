/*
 * Defines the renderer and sound factory globals, both starting null.
 */
#include "engine/core/JIAppServices.h"

namespace QOR {

RendererFactory CreateRenderer = nullptr;
SoundFactory CreateSound = nullptr;

}  // namespace QOR
