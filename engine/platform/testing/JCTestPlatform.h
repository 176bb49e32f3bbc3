#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/JIPlatform.h"

namespace QOR {

// A backend that needs no display: a fake window with a settable screen size,
// message boxes and opened addresses recorded, events pushed by the test, and
// a time that only moves when the test (or a sleep) moves it. Constructing one
// installs it; destroying it puts the previous backend back.
class JCTestPlatform final : public JIPlatform {
 public:
  struct Window {
    std::string title;
    JS_WINDOW_MODE mode;
    bool alive = true;
    int32_t presents = 0;       // PresentColor calls
    uint32_t lastColor = 0;     // packed ARGB of the last PresentColor
    int32_t modeChanges = 0;    // SetWindowMode calls
    std::thread::id maker;      // the thread that made it
  };
  struct MessageBox {
    std::string caption;
    std::string text;
    void* window = nullptr;  // the window it stood over; null for none
  };

  JCTestPlatform();
  ~JCTestPlatform() override;
  JCTestPlatform(const JCTestPlatform&) = delete;
  JCTestPlatform& operator=(const JCTestPlatform&) = delete;

  // Test controls.
  void SetScreenSize(int32_t width, int32_t height);
  void SetHasDisplay(bool hasDisplay);  // false: no screen size and no window
  // The frame around every decorated window (0 by default).
  void SetWindowFrame(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void PushEvent(const JS_PLATFORM_EVENT& event);
  void SetTimeMs(uint32_t ms) { nowMs_.store(ms); }
  void AdvanceMs(uint32_t ms) { nowMs_.fetch_add(ms); }
  // Every read of the time moves it on by ms afterwards (work takes time); 0: off.
  void SetAutoAdvanceMs(uint32_t ms) { autoAdvanceMs_.store(ms); }
  std::vector<uint32_t> Sleeps() const;  // every SleepMs argument, in order
  void ClearSleeps();
  std::vector<MessageBox> MessageBoxes() const;
  std::vector<std::string> OpenedAddresses() const;
  bool IsCursorVisible() const { return cursorVisible_; }
  int32_t CursorCalls() const { return cursorCalls_; }
  // The windows made so far, oldest first (destroyed ones stay, not alive).
  const std::deque<std::unique_ptr<Window>>& Windows() const { return windows_; }
  Window* LastWindow() const { return windows_.empty() ? nullptr : windows_.back().get(); }

  // The backend.
  bool GetScreenSize(int32_t& width, int32_t& height) override;
  void* CreateWindow(const std::string& titleUtf8, int32_t width, int32_t height) override;
  void DestroyWindow(void* window) override;
  void SetWindowMode(void* window, const JS_WINDOW_MODE& mode) override;
  void SetWindowTitle(void* window, const std::string& titleUtf8) override;
  void GetWindowFrame(void* window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  bool PollEvent(JS_PLATFORM_EVENT& event) override;
  // Records the box. A box over a window from a thread other than the one that
  // made the window is refused as SDL refuses it: the program ends with a
  // message on stderr, so the fault cannot pass unseen.
  int32_t ShowMessageBox(void* window, const std::string& caption, const std::string& text) override;
  void ShowSystemCursor(bool visible) override;
  void PresentColor(void* window, uint32_t argb) override;
  uint32_t NowMs() override { return nowMs_.fetch_add(autoAdvanceMs_.load()); }
  // Records the sleep and moves the time on by it; returns at once.
  void SleepMs(uint32_t ms) override;
  bool OpenWithDesktop(const std::string& fileOrAddress) override;

 private:
  JIPlatform* previous_ = nullptr;
  int32_t screenWidth_ = 1280;
  int32_t screenHeight_ = 1024;
  bool hasDisplay_ = true;
  int32_t frame_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::deque<JS_PLATFORM_EVENT> events_;
  std::deque<std::unique_ptr<Window>> windows_;
  std::atomic<uint32_t> nowMs_{0};
  std::atomic<uint32_t> autoAdvanceMs_{0};
  bool cursorVisible_ = true;
  int32_t cursorCalls_ = 0;
  mutable std::mutex mutex_;  // guards what other threads may touch: sleeps, boxes, addresses
  std::vector<uint32_t> sleeps_;
  std::vector<MessageBox> messageBoxes_;
  std::vector<std::string> openedAddresses_;
};

}  // namespace QOR
