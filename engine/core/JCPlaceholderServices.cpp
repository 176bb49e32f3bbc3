/*
 * Init only remembers the window handle, and each EndFrame has the platform backend fill that
 * window with kClearColor and present it.
 */
#include "engine/core/JCPlaceholderServices.h"

#include "engine/platform/JIPlatform.h"

namespace QOR {

int JCPlaceholderRenderer::Init(void* windowHandle, float, float) {
  window_ = windowHandle;
  return 1;
}

int JCPlaceholderRenderer::SetDisplayMode(int, int, bool, bool) { return 1; }

int JCPlaceholderRenderer::EndFrame() {
  PlatformBackend().PresentColor(window_, kClearColor);
  return 1;
}

}  // namespace QOR
