#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/JIPlatform.h"

namespace QOR {

class JCAppWindow;

// Keyboard and pointer state, and the message pump that turns the platform's
// events into the key, button and move callbacks.
//
// Key table, indexed by Win32 virtual-key code: 0 up; 1 pressed in this tick;
// 2 to 125 held (counts up each tick, then starts again at 2); 255 released in
// this tick. Entries 1, 2 and 4 are the left, right and middle buttons. Entry 20
// (caps lock) holds 1 when exactly one of caps lock and shift is on, else 0, and
// is never aged.
class JCInput {
 public:
  static constexpr int kKeyCount = 256;
  static constexpr int kCapsLock = 20;
  static constexpr int kTypedTextCapacity = 6;

  // All keys up, no typed text, pointer at 0, 0. Publishes itself in
  // QOR::InputInstance and the pointer in QOR::PointerPosition.
  JCInput();
  ~JCInput();
  JCInput(const JCInput&) = delete;
  JCInput& operator=(const JCInput&) = delete;

  // Sets QOR::InputInstance to null (shutdown).
  static void ClearInstance();

  // Ageing, once per logic tick before the pump: typed text and last key
  // cleared; 255 becomes 0; other non-zero entries (but caps lock) count up.
  void Update();

  // One key press: counts the entry, types its character unless it is a control
  // key, then calls QOR::KeyDownCallback with the key. character: the key's
  // unshifted character, 0 to derive it from the key code.
  void OnKeyDown(int32_t key, char32_t character = 0);

  // Handles one platform event: keys, buttons and the pointer here, window
  // messages by the window. window may be null.
  void HandleEvent(const JS_PLATFORM_EVENT& event, JCAppWindow* window);

  // Handles every pending platform event without waiting; answers 0.
  int32_t PumpMessages(JCAppWindow* window);

  bool IsKeyPressed(int32_t key) const { return KeyState(key) == 1; }
  bool IsKeyReleased(int32_t key) const { return KeyState(key) == 255; }
  uint8_t KeyState(int32_t key) const;

  // Backspace, enter, shift, control, caps lock, escape, end, home, the four arrows, insert, delete.
  static bool IsControlKey(int32_t key);

  // Characters typed by the last key press of this tick (zero-terminated).
  const wchar_t* GetTypedText() const { return typedText_.data(); }
  // The key (or 1, 2, 4) of the last press in this tick; 0 when none.
  int32_t GetLastKey() const { return lastKey_; }
  int32_t GetPointerX() const { return pointer_[0]; }
  int32_t GetPointerY() const { return pointer_[1]; }
  int32_t GetPreviousPointerX() const { return previousPointer_[0]; }
  int32_t GetPreviousPointerY() const { return previousPointer_[1]; }

 private:
  void CountPress(int32_t key);
  void Release(int32_t key);

  std::array<uint8_t, kKeyCount> keys_{};
  std::array<wchar_t, kTypedTextCapacity + 1> typedText_{};
  int32_t lastKey_ = 0;
  int32_t pointer_[2] = {0, 0};  // x, y in game coordinates; QOR::PointerPosition points here
  int32_t previousPointer_[2] = {0, 0};
};

// The input object while it exists (null after shutdown).
extern JCInput* InputInstance;
// The pointer's x; its y follows it. Null while there is no input object.
extern int32_t* PointerPosition;

}  // namespace QOR
