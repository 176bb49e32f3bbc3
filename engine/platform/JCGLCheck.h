#pragma once

// Every GL call of the graphics device is made through glCheck(call).
//
// In a debug build (NDEBUG not defined) GL's error flags are drained right
// after the call, and each error is written to stderr as one line with the
// call's text, file and line, so a wrong call shows where it was made and not
// frames later as a missing picture. In a release build glCheck(call) is the
// call alone: nothing is asked of GL and nothing is written.
//
// This header names no GL type and includes no GL header: the file that makes
// the calls includes those itself, so the layers above never see them.

namespace QOR {

// Drains the GL error flags of the context current on this thread and writes
// one line per error to stderr, e.g.
//   GL: GL_INVALID_ENUM (0x0500) after glEnable(0xFFFF) at engine/platform/JCGLDevice.cpp:120
// The first error drained is kept for TakeGLError.
void ReportGLErrors(const char* call, const char* file, int line);

// The first GL error of this thread's context not yet taken (GL_NO_ERROR, 0,
// when none): one a check drained and kept, or else glGetError's. The device
// asks this where it asks whether its calls failed, so a debug build, whose
// checks have already drained GL's flags, gives the same answer as a release one.
unsigned TakeGLError();

// Reports the errors of the call it wraps when it goes, at the end of the
// statement that holds the call (glCheck).
class JCGLCallCheck {
 public:
  JCGLCallCheck(const char* call, const char* file, int line) : call_(call), file_(file), line_(line) {}
  ~JCGLCallCheck() { ReportGLErrors(call_, file_, line_); }
  JCGLCallCheck(const JCGLCallCheck&) = delete;
  JCGLCallCheck& operator=(const JCGLCallCheck&) = delete;

 private:
  const char* call_;
  const char* file_;
  int line_;
};

}  // namespace QOR

// The call's value, if it has one, is glCheck's: GLuint name = glCheck(glCreateProgram());
#ifndef NDEBUG
#define glCheck(...) (::QOR::JCGLCallCheck(#__VA_ARGS__, __FILE__, __LINE__), __VA_ARGS__)
#else
#define glCheck(...) (__VA_ARGS__)
#endif
