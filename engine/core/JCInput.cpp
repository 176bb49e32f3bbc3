#include "engine/core/JCInput.h"

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCCallback.h"

namespace QOR {

JCInput* InputInstance = nullptr;
int32_t* PointerPosition = nullptr;

namespace {

bool InTable(int32_t key) { return key >= 0 && key < JCInput::kKeyCount; }

// The unshifted character of a virtual key on a standard layout, for presses
// that come without one (synthetic presses); 0 for keys that type nothing.
char32_t UnshiftedCharacter(int32_t key) {
  if (key >= 'A' && key <= 'Z') return static_cast<char32_t>(key - 'A' + 'a');
  if (key >= '0' && key <= '9') return static_cast<char32_t>(key);
  if (key >= 96 && key <= 105) return static_cast<char32_t>('0' + key - 96);
  switch (key) {
    case 9: return U'\t';
    case 32: return U' ';
    case 106: return U'*';
    case 107: return U'+';
    case 109: return U'-';
    case 110: return U'.';
    case 111: return U'/';
    case 186: return U';';
    case 187: return U'=';
    case 188: return U',';
    case 189: return U'-';
    case 190: return U'.';
    case 191: return U'/';
    case 192: return U'`';
    case 219: return U'[';
    case 220: return U'\\';
    case 221: return U']';
    case 222: return U'\'';
    default: return 0;
  }
}

// The upper-case form of a lower-case letter of the Latin, Greek and Cyrillic
// alphabets; any other character unchanged. Locale-free, so the case rule reads
// the same everywhere.
char32_t UpperCaseLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F)) {
    return c - 0x20;  // Latin-1 (not the division sign), Greek, basic Cyrillic
  }
  if (c == 0xFF) return 0x178;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  // Latin Extended-A: upper and lower case side by side, the lower one second.
  const bool lowerOdd = (c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177);
  const bool lowerEven = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((lowerOdd && (c & 1) == 1) || (lowerEven && (c & 1) == 0)) return c - 1;
  return c;
}

// The lower-case form of the upper-case letters UpperCaseLetter makes; any
// other character unchanged.
char32_t LowerCaseLetter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F)) {
    return c + 0x20;  // Latin-1 (not the multiplication sign), Greek, basic Cyrillic
  }
  if (c == 0x178) return 0xFF;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  const bool upperEven = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177);
  const bool upperOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((upperEven && (c & 1) == 0) || (upperOdd && (c & 1) == 1)) return c + 1;
  return c;
}

// The case rule for text the window system typed: exactly one of caps lock
// and shift makes letters upper case, both make them lower case; with neither
// the text keeps its case (a compose sequence or an input method chose it).
void ApplyCaseRule(char32_t* text, bool capsLock, bool shift) {
  if (!capsLock && !shift) return;
  for (; *text; ++text) *text = capsLock != shift ? UpperCaseLetter(*text) : LowerCaseLetter(*text);
}

}  // namespace

JCInput::JCInput() {
  PointerPosition = pointer_;
  InputInstance = this;
}

JCInput::~JCInput() {
  if (PointerPosition == pointer_) PointerPosition = nullptr;
  if (InputInstance == this) InputInstance = nullptr;
}

void JCInput::ClearInstance() { InputInstance = nullptr; }

uint8_t JCInput::KeyState(int32_t key) const { return InTable(key) ? keys_[static_cast<size_t>(key)] : 0; }

bool JCInput::IsControlKey(int32_t key) {
  switch (key) {
    case 8: case 13: case 16: case 17: case 20: case 27:
    case 35: case 36: case 37: case 38: case 39: case 40: case 45: case 46:
      return true;
    default:
      return false;
  }
}

void JCInput::Update() {
  typedText_[0] = 0;
  lastKey_ = 0;
  for (int key = 0; key < kKeyCount; ++key) {
    uint8_t& state = keys_[static_cast<size_t>(key)];
    if (state == 255) {
      state = 0;
    } else if (key != kCapsLock && state != 0) {
      ++state;
      if (state > 125) state = 2;
    }
  }
}

void JCInput::CountPress(int32_t key) {
  if (!InTable(key) || key == kCapsLock) return;
  uint8_t& state = keys_[static_cast<size_t>(key)];
  if (state == 255) {
    // Released and pressed again within one tick: the press is what counts now.
    state = 1;
  } else if (state > 120) {
    state = 2;
  } else {
    ++state;  // 0 becomes 1 (pressed this tick); repeats of a held key count on
  }
}

void JCInput::Release(int32_t key) {
  if (InTable(key) && key != kCapsLock) keys_[static_cast<size_t>(key)] = 255;
}

void JCInput::Press(int32_t key, const char32_t* typed) {
  lastKey_ = key;
  CountPress(key);
  if (!IsControlKey(key)) {
    int count = 0;
    for (; count < kTypedTextCapacity && typed[count]; ++count) typedText_[count] = static_cast<wchar_t>(typed[count]);
    typedText_[count] = 0;
  }
  // After the text: the callback is where the line box reads it.
  JCCallback::Invoke(KeyDownCallback, static_cast<uint32_t>(key));
}

void JCInput::OnKeyDown(int32_t key) {
  // Shift never counts as held here: letters (of any alphabet) follow the
  // caps-lock entry, which is set when exactly one of caps lock and shift is
  // on. Other keys type their unshifted character.
  char32_t typed[2] = {UnshiftedCharacter(key), 0};
  if (KeyState(kCapsLock) != 0) typed[0] = UpperCaseLetter(typed[0]);
  Press(key, typed);
}

void JCInput::HandleEvent(const JS_PLATFORM_EVENT& event, JCAppWindow* window) {
  using Kind = JS_PLATFORM_EVENT::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::Text: {
      keys_[kCapsLock] = (event.capsLock != event.shift) ? 1 : 0;
      char32_t typed[JS_PLATFORM_EVENT::kTextCapacity + 1] = {};
      for (int i = 0; i < JS_PLATFORM_EVENT::kTextCapacity && event.text[i]; ++i) typed[i] = event.text[i];
      ApplyCaseRule(typed, event.capsLock, event.shift);
      if (event.kind == Kind::KeyDown) Press(event.key, typed);
      // Text of its own, or text that came with a control key (which types
      // nothing): typed by a press of the other-character key.
      if (typed[0] && (event.kind == Kind::Text || IsControlKey(event.key))) {
        Press(kOtherCharacterKey, typed);
        Release(kOtherCharacterKey);
        JCCallback::Invoke(KeyUpCallback, static_cast<uint32_t>(kOtherCharacterKey));
      }
      break;
    }
    case Kind::KeyUp:
      Release(event.key);
      JCCallback::Invoke(KeyUpCallback, static_cast<uint32_t>(event.key));
      break;
    case Kind::ButtonDown:
      lastKey_ = event.key;
      CountPress(event.key);
      JCCallback::Invoke(KeyDownCallback, static_cast<uint32_t>(event.key));
      break;
    case Kind::ButtonUp:
      Release(event.key);
      JCCallback::Invoke(KeyUpCallback, static_cast<uint32_t>(event.key));
      break;
    case Kind::PointerMove: {
      int32_t x = event.x;
      int32_t y = event.y;
      if (window) window->MapPointer(x, y);
      previousPointer_[0] = pointer_[0];
      previousPointer_[1] = pointer_[1];
      pointer_[0] = x;
      pointer_[1] = y;
      JCCallback::Invoke(PointerMoveCallback, 0);
      break;
    }
    case Kind::Activate:
    case Kind::Deactivate:
    case Kind::Close:
      if (window) window->WindowProc(event);
      break;
    case Kind::None:
      break;
  }
}

int32_t JCInput::PumpMessages(JCAppWindow* window) {
  JIPlatform& platform = PlatformBackend();
  JS_PLATFORM_EVENT event;
  while (platform.PollEvent(event)) HandleEvent(event, window);
  return 0;
}

}  // namespace QOR
