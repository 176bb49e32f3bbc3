#include "engine/platform/JCX11Display.h"

// Kept apart from the other platform files: the X11 headers define macros
// (None, Bool, Status, ...) that would clash with the engine's names.
#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

namespace QOR {
namespace {

std::atomic<bool> lost{false};

int OnIOError(Display*) {
  lost.store(true);
  return 0;
}

// Returning (instead of Xlib's exit()) leaves the connection dead and the
// process running: every later Xlib call on it fails at once.
void OnIOErrorExit(Display*, void*) { lost.store(true); }

}  // namespace

void JCX11Display::Watch(void* sdlWindow) {
  if (!sdlWindow) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) != SDL_TRUE) return;
  if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
  XSetIOErrorHandler(OnIOError);
  XSetIOErrorExitHandler(info.info.x11.display, OnIOErrorExit, nullptr);
}

bool JCX11Display::IsLost() { return lost.load(); }

}  // namespace QOR
