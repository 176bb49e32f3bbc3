#include "engine/core/JCAppWindow.h"

#include <algorithm>

#include "engine/core/JCCallback.h"

namespace QOR {

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;

JCAppWindow::JCAppWindow() { PlatformBackend().GetScreenSize(ScreenWidth, ScreenHeight); }

JCAppWindow::~JCAppWindow() {
  if (handle_) PlatformBackend().DestroyWindow(handle_);
}

void JCAppWindow::SetSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
}

bool JCAppWindow::Create(const std::string& title) {
  if (handle_) return true;
  handle_ = PlatformBackend().CreateWindow(title, width_, height_);
  if (!handle_) return false;
  SetMode(width_, height_, fullscreen_, letterbox_);
  return true;
}

void JCAppWindow::SetMode(int32_t width, int32_t height, bool fullscreen, bool letterbox) {
  width_ = width;
  height_ = height;
  fullscreen_ = fullscreen;
  letterbox_ = letterbox;

  JS_WINDOW_MODE mode;
  mode.width = width;
  mode.height = height;
  mode.fullscreen = fullscreen;
  mode.x = ScreenWidth / 2 - width / 2;
  mode.y = ScreenHeight / 2 - height / 2;
  mode.decorated = decorated_;
  mode.resizable = resizable_;
  if (handle_) {
    JIPlatform& platform = PlatformBackend();
    platform.SetWindowMode(handle_, mode);
    if (!fullscreen) {
      // The whole window, frame included, is centred on the screen (each
      // halving truncated toward zero). The frame is known only once the
      // windowed style is applied, so the window moves when it has one.
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      platform.GetWindowFrame(handle_, left, top, right, bottom);
      const int32_t x = ScreenWidth / 2 - (width + left + right) / 2 + left;
      const int32_t y = ScreenHeight / 2 - (height + top + bottom) / 2 + top;
      if (x != mode.x || y != mode.y) {
        mode.x = x;
        mode.y = y;
        platform.SetWindowMode(handle_, mode);
      }
    }
  }

  UpdateLetterbox();
}

void JCAppWindow::UpdateLetterbox() {
  // A windowed mode keeps the scale and offsets of the last fullscreen mode.
  if (!fullscreen_ || width_ <= 0 || height_ <= 0) return;
  if (width_ == ScreenWidth && height_ == ScreenHeight) {
    letterboxScale_ = 1.0f;
    letterboxOffsetX_ = 0.0f;
    letterboxOffsetY_ = 0.0f;
    return;
  }
  const float screenWidth = static_cast<float>(ScreenWidth);
  const float screenHeight = static_cast<float>(ScreenHeight);
  letterboxScale_ = std::min(screenWidth / static_cast<float>(width_), screenHeight / static_cast<float>(height_));
  letterboxOffsetX_ = (screenWidth - static_cast<float>(width_) * letterboxScale_) / 2.0f;
  letterboxOffsetY_ = (screenHeight - static_cast<float>(height_) * letterboxScale_) / 2.0f;
}

void JCAppWindow::MapPointer(int32_t& x, int32_t& y) const {
  if (!fullscreen_ || !letterbox_ || letterboxScale_ <= 0.0f) return;
  x = static_cast<int32_t>((static_cast<float>(x) - letterboxOffsetX_) / letterboxScale_);
  y = static_cast<int32_t>((static_cast<float>(y) - letterboxOffsetY_) / letterboxScale_);
}

int32_t JCAppWindow::ShowMessage(const std::string& caption, const std::string& text) {
  return PlatformBackend().ShowMessageBox(handle_, caption, text);
}

void JCAppWindow::SetTitle(const std::string& title) {
  if (handle_) PlatformBackend().SetWindowTitle(handle_, title);
}

void JCAppWindow::SetSystemCursorVisible(bool visible) {
  systemCursorVisible_ = visible;
  PlatformBackend().ShowSystemCursor(visible);
}

int32_t JCAppWindow::WindowProc(const JS_PLATFORM_EVENT& event) {
  // Each slot is called with its own default argument; an empty slot is harmless.
  switch (event.kind) {
    case JS_PLATFORM_EVENT::Kind::Activate:
      JCCallback::Invoke(ActivateCallback, 0);
      return 0;
    case JS_PLATFORM_EVENT::Kind::Deactivate:
      JCCallback::Invoke(DeactivateCallback, 0);
      return 0;
    case JS_PLATFORM_EVENT::Kind::Close:
      // Never destroys the window here, also when the slot is empty.
      JCCallback::Invoke(CloseCallback, 0);
      return 0;
    default:
      return 1;
  }
}

}  // namespace QOR
