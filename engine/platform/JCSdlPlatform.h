#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/platform/JIPlatform.h"

namespace QOR {

// The real backend: SDL2 for the window, its events, message boxes and the
// cursor; the steady clock for time; posix_spawnp for the desktop opener.
class JCSdlPlatform final : public JIPlatform {
 public:
  JCSdlPlatform() = default;
  ~JCSdlPlatform() override;  // leaves SDL video up

  bool GetScreenSize(int32_t& width, int32_t& height) override;
  void* CreateWindow(const std::string& titleUtf8, int32_t width, int32_t height) override;
  void DestroyWindow(void* window) override;
  void SetWindowMode(void* window, const JS_WINDOW_MODE& mode) override;
  void SetWindowTitle(void* window, const std::string& titleUtf8) override;
  void GetWindowFrame(void* window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  bool PollEvent(JS_PLATFORM_EVENT& event) override;
  int32_t ShowMessageBox(void* window, const std::string& caption, const std::string& text) override;
  void ShowSystemCursor(bool visible) override;
  void PresentColor(void* window, uint32_t argb) override;
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  bool OpenWithDesktop(const std::string& fileOrAddress) override;

  // The Win32 virtual-key code for an SDL key code; 0 for a key without one. A
  // key that types a character the key table does not know (another layout's
  // punctuation or letters) takes the virtual key of its position (the scan code).
  static int32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode = 0);
  // The SDL key code for a virtual-key code (tests push real SDL events with it); 0 for none.
  static int32_t SdlKeycodeFromVirtualKey(int32_t virtualKey);

  // The characters of a UTF-8 text; malformed bytes are skipped.
  static std::u32string DecodeUtf8(const char* text);

 private:
  // Moves the text SDL typed for a key press (queued right behind it) into the
  // press; what does not fit waits in pendingText_.
  void TakeTextOfPress(JS_PLATFORM_EVENT& event);
  // Makes a Text event of the next waiting character; false when none waits.
  bool TakePendingText(JS_PLATFORM_EVENT& event);

  // Initialises SDL's video once; false when there is no display.
  bool EnsureVideo();

  std::mutex videoMutex_;
  // 0 not tried, 1 ready, -1 failed. Atomic: the pump reads it without the
  // mutex while a message box on another thread may be setting it.
  std::atomic<int> videoState_{0};
  // Typed characters not yet handed out, one per Text event (main thread only).
  std::u32string pendingText_;
};

}  // namespace QOR
