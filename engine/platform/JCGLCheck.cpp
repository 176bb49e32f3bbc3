#include "engine/platform/JCGLCheck.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace QOR {
namespace {

// The error a check drained and kept for TakeGLError; GL_NO_ERROR when none.
// Per thread, as a GL context is current on one thread.
thread_local GLenum keptError = GL_NO_ERROR;

const char* NameOf(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_CONTEXT_LOST:
      return "GL_CONTEXT_LOST";
    default:
      return "unknown GL error";
  }
}

}  // namespace

void ReportGLErrors(const char* call, const char* file, int line) {
  // A driver keeps one flag per kind of error at most; a lost context may
  // answer its error on every call, so the drain stops after a few.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    if (keptError == GL_NO_ERROR) keptError = error;
    std::fprintf(stderr, "GL: %s (0x%04X) after %s at %s:%d\n", NameOf(error), static_cast<unsigned>(error), call,
                 file, line);
  }
}

unsigned TakeGLError() {
  const GLenum kept = keptError;
  keptError = GL_NO_ERROR;
  return kept != GL_NO_ERROR ? kept : glGetError();
}

}  // namespace QOR
