#pragma once

// What the game's real binary shows, read through Xlib in process: its window
// found by its process, a picture of its 1024 by 768 frame, and a wait for
// that frame to stand still (no effect running), for the tests that drive the
// binary and must wait for what they need to see rather than for a time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCX11Screen.h"

namespace QOR::test {

// One picture of the game's 1024 by 768 frame, three bytes (red, green, blue)
// a pixel, rows from the top.
struct FramePixels {
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  std::vector<uint8_t> rgb;
  std::string error;  // why there is no picture

  bool Valid() const { return rgb.size() == static_cast<size_t>(kWidth) * kHeight * 3; }
  // The share (0..1) of the pixels of the rectangle whose colour differs from
  // the other picture's by more than `tolerance` in any channel.
  double Differs(const FramePixels& other, int left, int top, int right, int bottom, int tolerance = 24) const {
    if (!Valid() || !other.Valid()) return 1.0;
    const long total = static_cast<long>(right - left) * (bottom - top);
    const long changed = Changed(other, left, top, right, bottom, tolerance, total);
    return total > 0 ? static_cast<double>(changed) / static_cast<double>(total) : 0.0;
  }
  // How many pixels of the rectangle differ as above, counted only until
  // there are more than `enough` (a wait for a still screen reads many
  // pictures and needs no more): rows that are the same byte for byte are
  // passed over whole.
  long Changed(const FramePixels& other, int left, int top, int right, int bottom, int tolerance, long enough) const {
    if (!Valid() || !other.Valid()) return static_cast<long>(right - left) * (bottom - top);
    long changed = 0;
    const size_t bytes = static_cast<size_t>(right - left) * 3;
    for (int y = top; y < bottom && changed <= enough; ++y) {
      const size_t row = (static_cast<size_t>(y) * kWidth + left) * 3;
      const uint8_t* a = rgb.data() + row;
      const uint8_t* b = other.rgb.data() + row;
      if (std::memcmp(a, b, bytes) == 0) continue;
      for (const uint8_t* end = a + bytes; a != end; a += 3, b += 3) {
        for (int c = 0; c < 3; ++c) {
          if (std::abs(int(a[c]) - int(b[c])) > tolerance) {
            ++changed;
            break;
          }
        }
      }
    }
    return changed;
  }
  double Differs(const FramePixels& other) const { return Differs(other, 0, 0, kWidth, kHeight); }
};

// Calls `done` every step until it says yes or the limit passes; its last answer.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds step = std::chrono::milliseconds(100)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(step);
  }
  return done();
}

// The process's window once it is mapped; 0 when it never was within the
// limit or the process ended first (`ended` says whether it has). It is
// looked for every `step`.
inline unsigned long WaitForWindow(const std::string& display, long pid, std::chrono::milliseconds limit,
                                   const std::function<bool()>& ended = [] { return false; },
                                   std::chrono::milliseconds step = std::chrono::milliseconds(100)) {
  unsigned long window = 0;
  WaitUntil([&] { return (window = FindProcessWindow(display, pid)) != 0 || ended(); }, limit, step);
  return window;
}

// The window's frame as it stands where the window lies on the screen; a frame
// that cannot be read is not Valid() and says why in its error.
inline FramePixels TryGrabFrame(const std::string& display, unsigned long window) {
  FramePixels frame;
  int x = 0;
  int y = 0;
  if (!window) {
    frame.error = "the game has no window";
  } else if (!WindowOrigin(display, window, x, y)) {
    frame.error = "the game's window is gone";
  } else {
    GrabScreenRectangle(display, x, y, FramePixels::kWidth, FramePixels::kHeight, frame.rgb, frame.error);
  }
  return frame;
}

// As above, and a frame that cannot be read fails the test, saying why.
inline FramePixels GrabFrame(const std::string& display, unsigned long window) {
  FramePixels frame = TryGrabFrame(display, window);
  if (!frame.Valid()) ADD_FAILURE() << "the game's screen could not be read: " << frame.error;
  return frame;
}

// Whether the window shows a picture yet: more than one colour in its frame
// (a window whose loop has not drawn is one colour).
inline bool FrameDrawn(const std::string& display, unsigned long window) {
  const FramePixels frame = TryGrabFrame(display, window);
  for (size_t at = 3; at < frame.rgb.size(); ++at)
    if (frame.rgb[at] != frame.rgb[at % 3]) return true;
  return false;
}

// At most this many pixels may change between two reads of a frame that
// stands still (a text field's blinking caret).
constexpr long kStillPixels = 200;

// Waits until the window's frame stands still: the same picture (in the
// rectangle, the whole frame by default; but for a caret's blink) over three
// reads in a row and at least half a second. False when it still moved at the
// deadline. The last read goes to `still` when given: the picture that stood
// still, for a caller that waits for the next change.
inline bool SettleFrame(const std::string& display, unsigned long window, std::chrono::milliseconds limit,
                        int left = 0, int top = 0, int right = FramePixels::kWidth,
                        int bottom = FramePixels::kHeight, FramePixels* still = nullptr) {
  const auto end = std::chrono::steady_clock::now() + limit;
  FramePixels last = GrabFrame(display, window);
  if (!last.Valid()) return false;
  int same = 0;
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the rate the screen is read at
    FramePixels now = GrabFrame(display, window);
    if (!now.Valid()) return false;
    // A caret blinks for as long as a text field has the focus: a change of a
    // few pixels (a caret is two by thirty) does not count as movement.
    if (now.rgb == last.rgb || now.Changed(last, left, top, right, bottom, 8, kStillPixels) <= kStillPixels) {
      if (++same >= 3 && std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(500)) {
        if (still) *still = std::move(now);
        return true;
      }
    } else {
      same = 0;
      since = std::chrono::steady_clock::now();
    }
    last = std::move(now);
  }
  return false;
}

}  // namespace QOR::test
