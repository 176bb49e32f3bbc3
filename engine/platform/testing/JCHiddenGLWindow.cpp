#include "engine/platform/testing/JCHiddenGLWindow.h"

#include <SDL.h>

namespace QOR {

JCHiddenGLWindow::~JCHiddenGLWindow() {
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

bool JCHiddenGLWindow::Create(int width, int height, std::string& error) {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return false;
  }
  // SDL's video stays up for the rest of the process: quitting it unloads the
  // GL driver, whose remaining allocations would then show as leaks of an
  // unknown library in every sanitized test.
  SDL_Window* window = SDL_CreateWindow("hidden", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  window_ = window;
  return true;
}

}  // namespace QOR
