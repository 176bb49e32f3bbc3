#include "engine/platform/JIPlatform.h"

#include "engine/platform/JCSdlPlatform.h"

namespace QOR {
namespace {

JIPlatform& DefaultBackend() {
  static JCSdlPlatform backend;
  return backend;
}

JIPlatform* current = nullptr;

}  // namespace

JIPlatform& PlatformBackend() { return current ? *current : DefaultBackend(); }

JIPlatform* SetPlatformBackend(JIPlatform* backend) {
  JIPlatform* previous = current;
  current = backend;
  return previous;
}

}  // namespace QOR
