#pragma once

#include <memory>

// What the application object needs of the renderer and the sound system. Both
// live in the media layer above, which registers with the application, in one
// piece, how to make them and how to publish them (QOR::RegisterMediaFactories,
// JCApplication::SetMediaServices); the core never includes media headers.
namespace QOR {

class JIAppRenderer {
 public:
  virtual ~JIAppRenderer() = default;
  // windowHandle is the platform window's native handle (JCAppWindow::GetHandle).
  // farPlane 0: the renderer computes it.
  virtual int Init(void* windowHandle, float nearPlane, float farPlane) = 0;
  virtual int SetDisplayMode(int width, int height, bool fullscreen, bool useDesktopSize) = 0;
  // 1: the frame began and must be ended; anything else skips the frame.
  virtual int BeginFrame() = 0;
  virtual int EndFrame() = 0;
};

class JIAppSound {
 public:
  virtual ~JIAppSound() = default;
  // 1 when a sound device was opened.
  virtual int Init() = 0;
  // Refills every streaming source under the sound lock; called by the sound thread.
  virtual void UpdateStreams() = 0;
};

// The one path by which the engine comes to its renderer and sound system. The
// application makes both with these, owns them, and publishes them (makes them
// the ones the rest of the engine finds) once Init has made them, and withdraws
// them at Shutdown, after every engine thread has stopped and before either is
// deleted. A maker left null, or one that answers null, gives the placeholder:
// a renderer that clears the window, a sound system that reports a device.
struct JSMediaServices {
  std::unique_ptr<JIAppRenderer> (*makeRenderer)() = nullptr;
  std::unique_ptr<JIAppSound> (*makeSound)() = nullptr;
  // Called with the application's two objects, and with two nulls to withdraw them.
  void (*publish)(JIAppRenderer* renderer, JIAppSound* sound) = nullptr;
};

}  // namespace QOR
