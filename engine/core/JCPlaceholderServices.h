#pragma once

#include <cstdint>

#include "engine/core/JIAppServices.h"

namespace QOR {

// Stands in for the renderer while the media layer has registered none: every
// frame begins, and ending it fills the window with the clear colour and presents.
class JCPlaceholderRenderer final : public JIAppRenderer {
 public:
  static constexpr uint32_t kClearColor = 0xFF444444;  // packed ARGB

  int Init(void* windowHandle, float nearPlane, float farPlane) override;
  int SetDisplayMode(int width, int height, bool fullscreen, bool useDesktopSize) override;
  int BeginFrame() override { return 1; }
  int EndFrame() override;

 private:
  void* window_ = nullptr;
};

// Stands in for the sound system while none is registered: reports a working
// device (so no false warning appears) and has no streams to refill.
class JCPlaceholderSound final : public JIAppSound {
 public:
  int Init() override { return 1; }
  void UpdateStreams() override {}
};

}  // namespace QOR
