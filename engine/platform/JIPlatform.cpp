#include "engine/platform/JIPlatform.h"

#include <unistd.h>

#include "engine/platform/JCSdlPlatform.h"

namespace QOR {
namespace {

JIPlatform& DefaultBackend() {
  static JCSdlPlatform backend;
  return backend;
}

JIPlatform* current = nullptr;

}  // namespace

// The main thread is the one whose thread id is the process id.
bool OnMainThread() { return gettid() == getpid(); }

JIPlatform& PlatformBackend() { return current ? *current : DefaultBackend(); }

JIPlatform* SetPlatformBackend(JIPlatform* backend) {
  JIPlatform* previous = current;
  current = backend;
  return previous;
}

}  // namespace QOR
