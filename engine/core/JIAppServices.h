#pragma once

// What the application object needs of the renderer and the sound system. Both
// live in the media layer above; the application creates them through the
// factories that layer registers (QOR::RegisterMediaFactories), so the core
// never includes media headers.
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

using RendererFactory = JIAppRenderer* (*)();
using SoundFactory = JIAppSound* (*)();

// Filled by the media layer's registration; while empty, the application uses
// placeholders that clear the window and report a working sound device.
extern RendererFactory CreateRenderer;
extern SoundFactory CreateSound;

}  // namespace QOR
