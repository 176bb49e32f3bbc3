#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/JIPlatform.h"

namespace QOR {

// The one operating-system window of the program (held in QOR::Window). It
// switches between a centred decorated window and a fullscreen one, keeps the
// letterbox scale and offsets through which pointer positions are mapped back
// into game coordinates, shows message boxes and the system cursor, and turns
// activation, focus and close messages into the application's callbacks.
class JCAppWindow {
 public:
  // Defaults: 1024 by 768, windowed, decorated, not resizable. Reads the screen
  // size into QOR::ScreenWidth and QOR::ScreenHeight.
  JCAppWindow();
  // Destroys the platform window.
  ~JCAppWindow();
  JCAppWindow(const JCAppWindow&) = delete;
  JCAppWindow& operator=(const JCAppWindow&) = delete;

  // Sets the client size used by the next Create.
  void SetSize(int32_t width, int32_t height);

  // Creates the window with the title (UTF-8) at the stored size and applies the
  // stored mode. False, and no window, when the platform cannot make one.
  bool Create(const std::string& title);

  // Stores the four values and applies them: fullscreen covers the screen;
  // windowed centres the window, frame included, on the screen. Then updates
  // the letterbox.
  void SetMode(int32_t width, int32_t height, bool fullscreen, bool letterbox);

  // A modal box with an OK button over the window; answers the box's result.
  int32_t ShowMessage(const std::string& caption, const std::string& text);
  void SetTitle(const std::string& title);
  void SetSystemCursorVisible(bool visible);

  // The native handle (an SDL_Window* on the SDL backend), null before Create.
  void* GetHandle() const { return handle_; }

  // Handles the window messages: activate, deactivate and close. Answers 0 when
  // the message was handled here, 1 when it is not a window message. A close
  // message never destroys the window: what happens is the close callback's business.
  int32_t WindowProc(const JS_PLATFORM_EVENT& event);

  // Maps a client position through the letterbox when fullscreen with the
  // letterbox flag set (truncated toward zero); otherwise leaves it unchanged.
  void MapPointer(int32_t& x, int32_t& y) const;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  bool IsFullscreen() const { return fullscreen_; }
  bool IsLetterbox() const { return letterbox_; }
  bool IsSystemCursorVisible() const { return systemCursorVisible_; }
  float GetLetterboxScale() const { return letterboxScale_; }
  float GetLetterboxOffsetX() const { return letterboxOffsetX_; }
  float GetLetterboxOffsetY() const { return letterboxOffsetY_; }

  // Frame flags used when windowed (applied by the next SetMode).
  void SetDecorated(bool decorated) { decorated_ = decorated; }
  void SetResizable(bool resizable) { resizable_ = resizable; }

 private:
  void UpdateLetterbox();

  void* handle_ = nullptr;
  int32_t width_ = 1024;
  int32_t height_ = 768;
  bool fullscreen_ = false;
  bool decorated_ = true;
  bool resizable_ = false;
  bool systemCursorVisible_ = true;
  float letterboxScale_ = 1.0f;
  float letterboxOffsetX_ = 0.0f;
  float letterboxOffsetY_ = 0.0f;
  bool letterbox_ = false;
};

// The screen size, read by the window's constructor.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;

}  // namespace QOR
