#pragma once

#include <string>

namespace QOR {

// A hidden SDL window made for OpenGL, for tests and benchmarks that need a real
// GL device without the game's window. Works under xvfb-run or with
// SDL_VIDEODRIVER=offscreen.
class JCHiddenGLWindow {
 public:
  JCHiddenGLWindow() = default;
  ~JCHiddenGLWindow();
  JCHiddenGLWindow(const JCHiddenGLWindow&) = delete;
  JCHiddenGLWindow& operator=(const JCHiddenGLWindow&) = delete;

  // False with the reason in error.
  bool Create(int width, int height, std::string& error);
  // The SDL_Window* as void*, as the game's window hands it to the renderer.
  void* GetHandle() const { return window_; }

 private:
  void* window_ = nullptr;
};

}  // namespace QOR
