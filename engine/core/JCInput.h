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
  static constexpr int kTypedTextCapacity = JS_PLATFORM_EVENT::kTextCapacity;
  // The virtual key of a press that types text without a key code of its own
  // (an input method's text): pressed and released at once.
  static constexpr int32_t kOtherCharacterKey = 223;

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

  // One key press made without the window system's text (the engine's own):
  // counts the entry, types the key's character on a standard layout unless it
  // is a control key (letters upper case when the caps-lock entry is set), then
  // calls QOR::KeyDownCallback with the key.
  void OnKeyDown(int32_t key);

  // Handles one platform event: keys, buttons, text and the pointer here,
  // window messages by the window. window may be null. A key press types the
  // text that came with it, under the case rule: letters are upper case when
  // exactly one of caps lock and shift is on and lower case when both are;
  // with neither, the text stays as the window system gave it. Text without a
  // key press is typed by a press and release of kOtherCharacterKey, so it
  // reaches the key-down callback like any typed character.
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
  // The press itself: typed is what it types (zero-terminated, at most
  // kTypedTextCapacity characters taken), ignored for a control key.
  void Press(int32_t key, const char32_t* typed);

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
