#include "engine/platform/testing/JCHiddenGLWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/JIGraphicsDevice.h"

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
  PrepareGLWindow();
  SDL_Window* window = SDL_CreateWindow("hidden", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  window_ = window;
  return true;
}

bool JCHiddenGLWindow::ReadWindowPixel(int x, int y, uint32_t& argb) const {
  if (!window_ || !SDL_GL_GetCurrentContext()) return false;
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  uint32_t pixel = 0;
  glReadPixels(x, height - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  argb = pixel;
  return glGetError() == GL_NO_ERROR;
}

int JCHiddenGLWindow::WindowDepthBits() const {
  if (!window_ || !SDL_GL_GetCurrentContext()) return -1;
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  GLint bits = 0;  // no depth buffer: nothing more may be asked of it
  if (type != GL_NONE) {
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
  return glGetError() == GL_NO_ERROR ? bits : -1;
}

}  // namespace QOR
