#pragma once

// The contract every platform backend provides. The engine above this layer
// never sees SDL or POSIX: it asks the backend in use (PlatformBackend) for a
// window, its events, message boxes, the cursor, time and the desktop opener.
//
// Backends:
//   JCSdlPlatform   SDL2 and POSIX; the default.
//   JCTestPlatform  no display: fake window with a settable screen size,
//                   recorded message boxes, synthetic events, injectable time
//                   (engine/platform/testing/, linked by tests only).
//
// Provided by this layer beside the backends (same on every backend):
//   JCLock          recursive lock with a try-lock          (engine/platform/JCLock.h)
//   JCInstanceLock  single-instance lock, one atomic try    (engine/platform/JCInstanceLock.h)
//   threads         std::thread, wrapped by JCThread in the core (exit code 259 while
//                   running; stopped by request and joined, never killed)

#include <cstdint>
#include <string>

namespace QOR {

// One event taken from the platform's queue, already in the engine's terms.
struct JS_PLATFORM_EVENT {
  enum class Kind : uint8_t {
    None,
    KeyDown,      // key: virtual-key code
    KeyUp,        // key: virtual-key code
    ButtonDown,   // key: 1 left, 2 right, 4 middle
    ButtonUp,     // key: 1 left, 2 right, 4 middle
    PointerMove,  // x, y
    Activate,     // the window gained the focus
    Deactivate,   // the window lost the focus
    Close,        // the user asked to close the window, the process was asked to quit
                  // (SIGTERM, SIGINT), or the display went away
    Text,         // text typed without a key press of its own (an input method's, or a
                  // key the window system has no code for): text
  };

  // Most characters one key press types (a dead key followed by a key it does
  // not combine with types two).
  static constexpr int kTextCapacity = 6;

  Kind kind = Kind::None;
  int32_t key = 0;        // Win32 virtual-key code (8 backspace, 13 enter, 27 escape, 37-40 arrows, 'A'..'Z', '0'..'9', ...)
  // For KeyDown and Text: the characters typed, as the window system's text
  // input gives them (layout, shift, dead keys, compose and input methods
  // applied), zero-terminated; empty when the press types nothing (a dead key).
  char32_t text[kTextCapacity + 1] = {};
  bool capsLock = false;  // for KeyDown and Text: caps lock was on
  bool shift = false;     // for KeyDown and Text: a shift key was held
  int32_t x = 0;          // pointer position in client coordinates of the window
  int32_t y = 0;
};

// How a window is shown; the engine's window computes it, the backend applies it.
struct JS_WINDOW_MODE {
  int32_t width = 1024;  // client size
  int32_t height = 768;
  bool fullscreen = false;  // covers the whole desktop (the back buffer is scaled into it)
  int32_t x = 0;            // windowed: client origin on the screen
  int32_t y = 0;
  bool decorated = true;    // windowed: caption and frame
  bool resizable = false;   // windowed: the user may resize it
};

class JIPlatform {
 public:
  virtual ~JIPlatform() = default;

  // Desktop size of the first display; false and 0, 0 when there is no display.
  virtual bool GetScreenSize(int32_t& width, int32_t& height) = 0;

  // Creates the one window with a client of width by height, able to carry an
  // OpenGL 3.3 core context, shown at once. The handle is an SDL_Window* on the
  // SDL backend. Null when no window can be made (no display).
  virtual void* CreateWindow(const std::string& titleUtf8, int32_t width, int32_t height) = 0;
  virtual void DestroyWindow(void* window) = 0;
  virtual void SetWindowMode(void* window, const JS_WINDOW_MODE& mode) = 0;
  virtual void SetWindowTitle(void* window, const std::string& titleUtf8) = 0;
  // The frame the desktop draws around the window's client, in pixels; all 0
  // when the window has none or it cannot be known (no window manager yet).
  virtual void GetWindowFrame(void* window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;

  // Takes one pending event without waiting; false when the queue is empty.
  // Once the display is lost the backend reports one Close and makes no
  // further call into the window system (destroying the window included).
  virtual bool PollEvent(JS_PLATFORM_EVENT& event) = 0;

  // A modal box with an OK button over the window (window may be null); answers 1.
  // With no display, or when QOR_MESSAGE_BOX=print is set (automated runs), the
  // caption and text go to stderr instead and nothing waits for a click.
  // SDL shows a box over a window only on the thread that made the window (the
  // main thread): from any other thread, pass null. The SDL backend drops such
  // a parent itself; the test backend ends the program to show the fault.
  virtual int32_t ShowMessageBox(void* window, const std::string& caption, const std::string& text) = 0;

  virtual void ShowSystemCursor(bool visible) = 0;

  // Fills the window with one colour (packed ARGB) and presents it. Used only
  // while no renderer is registered.
  virtual void PresentColor(void* window, uint32_t argb) = 0;

  // Milliseconds from an arbitrary start on a steady clock; wraps at 2^32.
  virtual uint32_t NowMs() = 0;
  // Suspends the calling thread.
  virtual void SleepMs(uint32_t ms) = 0;

  // Opens a file or an address with the desktop's opener (xdg-open, given the
  // text as one argument, never through a shell). True when the opener started.
  virtual bool OpenWithDesktop(const std::string& fileOrAddress) = 0;
};

// True on the process's main thread (the one that ran main), which makes the
// window and runs the loop. Same on every backend.
bool OnMainThread();

// The backend in use: the SDL/POSIX one unless another was installed.
JIPlatform& PlatformBackend();

// Installs a backend (not owned; it must outlive its use) and answers the one it
// replaces. Null restores the SDL/POSIX backend. Call on the main thread only.
JIPlatform* SetPlatformBackend(JIPlatform* backend);

}  // namespace QOR
