/*
 * Implements the display-free platform. The constructor installs itself as the process's backend
 * and the destructor restores whatever was installed before, so instances have to end in the
 * reverse of the order they began. Windows are Window records owned by the platform and handed out
 * as void*, and every window call acts on such a record. Sleeps, message boxes and opened
 * addresses sit behind one mutex and the time is atomic, while the remaining state has no guard.
 */
#include "engine/platform/testing/JCTestPlatform.h"

#include <cstdio>
#include <cstdlib>

namespace QOR {

// SetPlatformBackend answers the backend it replaced, which is kept for the destructor to put
// back.
JCTestPlatform::JCTestPlatform() { previous_ = SetPlatformBackend(this); }

JCTestPlatform::~JCTestPlatform() { SetPlatformBackend(previous_); }

void JCTestPlatform::SetScreenSize(int32_t width, int32_t height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void JCTestPlatform::SetHasDisplay(bool hasDisplay) { hasDisplay_ = hasDisplay; }

void JCTestPlatform::SetWindowFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  frame_[0] = left;
  frame_[1] = top;
  frame_[2] = right;
  frame_[3] = bottom;
}

void JCTestPlatform::PushEvent(const JS_PLATFORM_EVENT& event) { events_.push_back(event); }

std::vector<uint32_t> JCTestPlatform::Sleeps() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return sleeps_;
}

void JCTestPlatform::ClearSleeps() {
  std::lock_guard<std::mutex> guard(mutex_);
  sleeps_.clear();
}

std::vector<JCTestPlatform::MessageBox> JCTestPlatform::MessageBoxes() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return messageBoxes_;
}

std::vector<std::string> JCTestPlatform::OpenedAddresses() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return openedAddresses_;
}

bool JCTestPlatform::GetScreenSize(int32_t& width, int32_t& height) {
  // Without a display both sizes read 0 and the call answers false, whatever size the test set.
  width = hasDisplay_ ? screenWidth_ : 0;
  height = hasDisplay_ ? screenHeight_ : 0;
  return hasDisplay_;
}

void* JCTestPlatform::CreateWindow(const std::string& titleUtf8, int32_t width, int32_t height) {
  if (!hasDisplay_) return nullptr;
  // Each window lives on the heap and is owned by windows_, so its handle stays valid for the
  // platform's lifetime, even after DestroyWindow.
  auto window = std::make_unique<Window>();
  window->title = titleUtf8;
  window->mode.width = width;
  window->mode.height = height;
  window->maker = std::this_thread::get_id();
  windows_.push_back(std::move(window));
  return windows_.back().get();
}

void JCTestPlatform::DestroyWindow(void* window) {
  // Only marks the record dead. It stays in Windows() so a test can see that it was destroyed.
  if (window) static_cast<Window*>(window)->alive = false;
}

void JCTestPlatform::SetWindowMode(void* window, const JS_WINDOW_MODE& mode) {
  if (!window) return;
  auto* fake = static_cast<Window*>(window);
  fake->mode = mode;
  ++fake->modeChanges;
}

void JCTestPlatform::SetWindowTitle(void* window, const std::string& titleUtf8) {
  if (window) static_cast<Window*>(window)->title = titleUtf8;
}

void JCTestPlatform::GetWindowFrame(void* window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  const auto* fake = static_cast<const Window*>(window);
  // Only a decorated window that is not fullscreen has a frame. Fullscreen, undecorated or null
  // windows report all four edges as 0.
  const bool framed = fake && !fake->mode.fullscreen && fake->mode.decorated;
  left = framed ? frame_[0] : 0;
  top = framed ? frame_[1] : 0;
  right = framed ? frame_[2] : 0;
  bottom = framed ? frame_[3] : 0;
}

bool JCTestPlatform::PollEvent(JS_PLATFORM_EVENT& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

int32_t JCTestPlatform::ShowMessageBox(void* window, const std::string& caption, const std::string& text) {
  // A null window skips the thread check, and the check runs before the lock is taken.
  if (window && static_cast<Window*>(window)->maker != std::this_thread::get_id()) {
    std::fprintf(stderr, "JCTestPlatform: message box \"%s\" over a window made by another thread\n", caption.c_str());
    std::abort();
  }
  std::lock_guard<std::mutex> guard(mutex_);
  messageBoxes_.push_back({caption, text, window});
  // Every recorded box answers 1.
  return 1;
}

void JCTestPlatform::ShowSystemCursor(bool visible) {
  cursorVisible_ = visible;
  ++cursorCalls_;
}

void JCTestPlatform::PresentColor(void* window, uint32_t argb) {
  if (!window) return;
  auto* fake = static_cast<Window*>(window);
  ++fake->presents;
  fake->lastColor = argb;
}

void JCTestPlatform::SleepMs(uint32_t ms) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    sleeps_.push_back(ms);
  }
  // The time moves outside the lock because nowMs_ is atomic. A sleep of 16 from time 100 makes
  // the next NowMs read 116.
  nowMs_.fetch_add(ms);
}

bool JCTestPlatform::OpenWithDesktop(const std::string& fileOrAddress) {
  // An empty target is refused and not recorded.
  if (fileOrAddress.empty()) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  openedAddresses_.push_back(fileOrAddress);
  return true;
}

}  // namespace QOR
