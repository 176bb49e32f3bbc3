#pragma once

#include <cstdint>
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
  // Reads one pixel (packed ARGB, y from the top) of the window's own back
  // buffer through the GL context current now, whatever frame buffer is bound
  // for drawing; false when no context is current or the read fails.
  bool ReadWindowPixel(int x, int y, uint32_t& argb) const;
  // The bits of depth of the window's own frame buffer, through the GL context
  // current now; -1 when there is none or the query fails.
  int WindowDepthBits() const;

 private:
  void* window_ = nullptr;
};

}  // namespace QOR
