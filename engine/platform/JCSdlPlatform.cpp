#include "engine/platform/JCSdlPlatform.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/platform/JCX11Display.h"
#include "engine/platform/JIGraphicsDevice.h"

extern char** environ;

namespace QOR {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int32_t vk;
};

// Keys that are neither letters nor digits; the first pair of a virtual key is
// the one used to go back from the virtual key to SDL.
constexpr KeyPair kKeyTable[] = {
    {SDLK_BACKSPACE, 8},    {SDLK_TAB, 9},           {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},        {SDLK_RALT, 18},         {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},         {SDLK_HOME, 36},         {SDLK_LEFT, 37},        {SDLK_UP, 38},
    {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},         {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
    {SDLK_KP_0, 96},        {SDLK_KP_1, 97},         {SDLK_KP_2, 98},        {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},       {SDLK_KP_5, 101},        {SDLK_KP_6, 102},       {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},       {SDLK_KP_9, 105},        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},   {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},  {SDLK_F1, 112},
    {SDLK_F2, 113},         {SDLK_F3, 114},          {SDLK_F4, 115},         {SDLK_F5, 116},
    {SDLK_F6, 117},         {SDLK_F7, 118},          {SDLK_F8, 119},         {SDLK_F9, 120},
    {SDLK_F10, 121},        {SDLK_F11, 122},         {SDLK_F12, 123},        {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},     {SDLK_COMMA, 188},       {SDLK_MINUS, 189},      {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Keys of the typing area by their position, for layouts whose characters are
// not the ones of the table above (the digit row of a French layout types
// "&" and accented letters; a German one has "+", "#" and "<" keys). Their virtual key
// follows the position, as on the platform these codes come from.
struct ScancodePair {
  SDL_Scancode scancode;
  int32_t vk;
};

constexpr ScancodePair kPositionTable[] = {
    {SDL_SCANCODE_MINUS, 189},        {SDL_SCANCODE_EQUALS, 187},    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_NONUSHASH, 222},
    {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, 188},        {SDL_SCANCODE_PERIOD, 190},    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// Any other key that types a character.
constexpr int32_t kVirtualKeyOtherCharacter = 223;

// The virtual key of a character key by its position; 0 when the position has none.
int32_t VirtualKeyFromPosition(int32_t scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return '0';
  for (const ScancodePair& pair : kPositionTable) {
    if (pair.scancode == scancode) return pair.vk;
  }
  return 0;
}

SDL_Window* AsWindow(void* window) { return static_cast<SDL_Window*>(window); }

// The window, or null once the display is lost: after that every call into it
// would wait forever for the X server's answer.
SDL_Window* LiveWindow(void* window) { return JCX11Display::IsLost() ? nullptr : AsWindow(window); }

int32_t ButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// SIGTERM and SIGINT ask the game to close, as the window's close button does:
// the handler only counts them, and the next pump reports a close message.
std::atomic<int> quitSignals{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted from a signal handler");

extern "C" void OnQuitSignal(int) { quitSignals.fetch_add(1); }

void InstallQuitSignals() {
  for (int signal : {SIGTERM, SIGINT}) {
    struct sigaction current {};
    // A signal the parent made us ignore (a background job's SIGINT), or one
    // the host handles itself, is left alone.
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the process at once, should the close path itself hang.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

// True once for every close asked of the process from outside the window:
// a quit signal, or the loss of the display (reported once).
bool TakeOutsideClose() {
  static std::atomic<bool> lossReported{false};
  if (quitSignals.exchange(0) > 0) return true;
  return JCX11Display::IsLost() && !lossReported.exchange(true);
}

bool PrintMessageBoxes() {
  const char* mode = std::getenv("QOR_MESSAGE_BOX");
  return mode && std::strcmp(mode, "print") == 0;
}

void PrintMessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

}  // namespace

// SDL's video stays up until the process ends: quitting it at exit unloads the
// display and GL drivers while other static objects may still hold their
// resources (and the leak checker could no longer read their stacks).
JCSdlPlatform::~JCSdlPlatform() = default;

bool JCSdlPlatform::EnsureVideo() {
  std::lock_guard<std::mutex> guard(videoMutex_);
  if (videoState_ == 0) {
    // Closing the window is a message for the game, not a request to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The quit signals are ours: SDL's handlers only queue a message that is
    // never read once the display is gone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignals();
    videoState_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : -1;
    // When no display answers, SDL falls back on drivers that show nothing;
    // the game would then run unseen, holding its single-copy lock, with no
    // way for the player to see or end it. Only an explicit request gets them.
    if (videoState_ == 1 && !SDL_getenv("SDL_VIDEODRIVER")) {
      const char* driver = SDL_GetCurrentVideoDriver();
      if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "No display could be opened (SDL found only its \"%s\" video driver)\n", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoState_ = -1;
      }
    }
    // Typed text comes from SDL's text input (dead keys, compose, input methods).
    if (videoState_ == 1) SDL_StartTextInput();
  }
  return videoState_ == 1;
}

int32_t JCSdlPlatform::VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return sdlKeycode;
  for (const KeyPair& pair : kKeyTable) {
    if (pair.sdl == sdlKeycode) return pair.vk;
  }
  // Every other key that types a character reaches the game, so a name can be
  // typed on any layout.
  if (sdlKeycode > 32 && (sdlKeycode & SDLK_SCANCODE_MASK) == 0) {
    const int32_t byPosition = VirtualKeyFromPosition(sdlScancode);
    return byPosition != 0 ? byPosition : kVirtualKeyOtherCharacter;
  }
  return 0;
}

int32_t JCSdlPlatform::SdlKeycodeFromVirtualKey(int32_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return SDLK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
  for (const KeyPair& pair : kKeyTable) {
    if (pair.vk == virtualKey) return pair.sdl;
  }
  return 0;
}

bool JCSdlPlatform::GetScreenSize(int32_t& width, int32_t& height) {
  width = 0;
  height = 0;
  if (!EnsureVideo()) return false;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

void* JCSdlPlatform::CreateWindow(const std::string& titleUtf8, int32_t width, int32_t height) {
  if (!EnsureVideo() || JCX11Display::IsLost()) return nullptr;
  PrepareGLWindow();
  SDL_Window* window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  // The caller can only say that there is no window; SDL knows why (no GL
  // visual, no GL library, a display that refused it).
  if (!window) std::fprintf(stderr, "The window could not be made: %s\n", SDL_GetError());
  JCX11Display::Watch(window);
  return window;
}

void JCSdlPlatform::DestroyWindow(void* window) {
  // A window of a lost display is left as it is: the process is ending anyway.
  if (SDL_Window* sdlWindow = LiveWindow(window)) SDL_DestroyWindow(sdlWindow);
}

void JCSdlPlatform::SetWindowMode(void* window, const JS_WINDOW_MODE& mode) {
  SDL_Window* sdlWindow = LiveWindow(window);
  if (!sdlWindow) return;
  if (mode.fullscreen) {
    // The fullscreen state is only a request to a window manager; with none
    // running the window would keep its size while SDL reports the desktop's,
    // so the picture would be cropped and the pointer offset. The window is
    // first made to cover the display by itself (borderless, at the
    // display's corner); a window manager then only confirms the state.
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(sdlWindow);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0 && display.w > 0 && display.h > 0) {
      // A window already fullscreen takes no new size: it leaves that state first.
      if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(sdlWindow, 0);
      SDL_SetWindowBordered(sdlWindow, SDL_FALSE);
      SDL_SetWindowSize(sdlWindow, display.w, display.h);
      SDL_SetWindowPosition(sdlWindow, display.x, display.y);
    }
    SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(sdlWindow, 0);
    SDL_SetWindowBordered(sdlWindow, mode.decorated ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(sdlWindow, mode.resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(sdlWindow, mode.width, mode.height);
    SDL_SetWindowPosition(sdlWindow, mode.x, mode.y);
  }
  SDL_ShowWindow(sdlWindow);
}

void JCSdlPlatform::SetWindowTitle(void* window, const std::string& titleUtf8) {
  if (SDL_Window* sdlWindow = LiveWindow(window)) SDL_SetWindowTitle(sdlWindow, titleUtf8.c_str());
}

void JCSdlPlatform::GetWindowFrame(void* window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  int sdlTop = 0, sdlLeft = 0, sdlBottom = 0, sdlRight = 0;
  SDL_Window* sdlWindow = LiveWindow(window);
  if (!sdlWindow || SDL_GetWindowBordersSize(sdlWindow, &sdlTop, &sdlLeft, &sdlBottom, &sdlRight) != 0) {
    sdlTop = sdlLeft = sdlBottom = sdlRight = 0;
  }
  left = sdlLeft;
  top = sdlTop;
  right = sdlRight;
  bottom = sdlBottom;
}

bool JCSdlPlatform::PollEvent(JS_PLATFORM_EVENT& event) {
  if (TakeOutsideClose()) {
    event = JS_PLATFORM_EVENT{};
    event.kind = JS_PLATFORM_EVENT::Kind::Close;
    return true;
  }
  if (TakePendingText(event)) return true;
  if (videoState_ != 1 || JCX11Display::IsLost()) return false;
  SDL_Event sdlEvent{};
  while (SDL_PollEvent(&sdlEvent)) {
    event = JS_PLATFORM_EVENT{};
    switch (sdlEvent.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keysym& keysym = sdlEvent.key.keysym;
        event.key = VirtualKeyFromSdl(keysym.sym, keysym.scancode);
        if (event.key == 0) continue;
        event.kind = sdlEvent.type == SDL_KEYDOWN ? JS_PLATFORM_EVENT::Kind::KeyDown : JS_PLATFORM_EVENT::Kind::KeyUp;
        event.capsLock = (keysym.mod & KMOD_CAPS) != 0;
        event.shift = (keysym.mod & KMOD_SHIFT) != 0;
        if (sdlEvent.type == SDL_KEYDOWN) TakeTextOfPress(event);
        return true;
      }
      case SDL_TEXTINPUT:
        // Text with no key press right before it: an input method's, or a key
        // without a code; each character is typed on its own.
        pendingText_ += DecodeUtf8(sdlEvent.text.text);
        if (TakePendingText(event)) return true;
        continue;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        event.key = ButtonFromSdl(sdlEvent.button.button);
        if (event.key == 0) continue;
        event.kind = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? JS_PLATFORM_EVENT::Kind::ButtonDown
                                                          : JS_PLATFORM_EVENT::Kind::ButtonUp;
        event.x = sdlEvent.button.x;
        event.y = sdlEvent.button.y;
        return true;
      case SDL_MOUSEMOTION:
        event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
        event.x = sdlEvent.motion.x;
        event.y = sdlEvent.motion.y;
        return true;
      case SDL_WINDOWEVENT:
        switch (sdlEvent.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = JS_PLATFORM_EVENT::Kind::Activate; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = JS_PLATFORM_EVENT::Kind::Deactivate; return true;
          case SDL_WINDOWEVENT_CLOSE: event.kind = JS_PLATFORM_EVENT::Kind::Close; return true;
          default: continue;
        }
      case SDL_QUIT:
        event.kind = JS_PLATFORM_EVENT::Kind::Close;
        return true;
      default:
        continue;
    }
  }
  // The display may have gone while the queue was read.
  if (TakeOutsideClose()) {
    event = JS_PLATFORM_EVENT{};
    event.kind = JS_PLATFORM_EVENT::Kind::Close;
    return true;
  }
  return false;
}

void JCSdlPlatform::TakeTextOfPress(JS_PLATFORM_EVENT& event) {
  // SDL queues the text of a key press right behind the press itself. A
  // press that types nothing (a dead key, a key inside a compose sequence)
  // has none behind it.
  SDL_Event next{};
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT) return;
  if (SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return;
  const std::u32string text = DecodeUtf8(next.text.text);
  const size_t count = std::min<size_t>(text.size(), JS_PLATFORM_EVENT::kTextCapacity);
  std::copy_n(text.begin(), count, event.text);
  event.text[count] = 0;
  // More than one press can type is typed after it, character by character.
  pendingText_ += text.substr(count);
}

bool JCSdlPlatform::TakePendingText(JS_PLATFORM_EVENT& event) {
  if (pendingText_.empty()) return false;
  event = JS_PLATFORM_EVENT{};
  event.kind = JS_PLATFORM_EVENT::Kind::Text;
  event.text[0] = pendingText_.front();
  pendingText_.erase(0, 1);
  const SDL_Keymod mod = SDL_GetModState();
  event.capsLock = (mod & KMOD_CAPS) != 0;
  event.shift = (mod & KMOD_SHIFT) != 0;
  return true;
}

std::u32string JCSdlPlatform::DecodeUtf8(const char* text) {
  std::u32string result;
  if (!text) return result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes) {
    const unsigned char lead = *bytes;
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    }
    int taken = length > 0 ? 1 : 0;
    while (taken > 0 && taken < length && (bytes[taken] & 0xC0) == 0x80) {
      c = (c << 6) | (bytes[taken] & 0x3F);
      ++taken;
    }
    // Malformed, overlong, surrogate or out-of-range sequences are skipped
    // byte by byte; the text stays valid and nothing reads past its end.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    const bool valid = length > 0 && taken == length && !overlong && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!valid) {
      ++bytes;
      continue;
    }
    result += c;
    bytes += length;
  }
  return result;
}

int32_t JCSdlPlatform::ShowMessageBox(void* window, const std::string& caption, const std::string& text) {
  // SDL shows a box over a window only on the thread that made it; elsewhere
  // the box stands alone.
  SDL_Window* parent = OnMainThread() ? LiveWindow(window) : nullptr;
  if (PrintMessageBoxes() || !EnsureVideo() ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), parent) != 0) {
    PrintMessageBox(caption, text);
  }
  return 1;
}

void JCSdlPlatform::ShowSystemCursor(bool visible) {
  if (EnsureVideo() && !JCX11Display::IsLost()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void JCSdlPlatform::PresentColor(void* window, uint32_t argb) {
  SDL_Window* sdlWindow = LiveWindow(window);
  if (!sdlWindow) return;
  SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
  if (!surface) return;
  const uint32_t pixel = SDL_MapRGB(surface->format, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                    static_cast<uint8_t>(argb));
  SDL_FillRect(surface, nullptr, pixel);
  SDL_UpdateWindowSurface(sdlWindow);
}

uint32_t JCSdlPlatform::NowMs() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void JCSdlPlatform::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool JCSdlPlatform::OpenWithDesktop(const std::string& fileOrAddress) {
  if (fileOrAddress.empty()) return false;
  // The text is one argument of the opener; no shell ever reads it.
  std::string program = "xdg-open";
  std::string argument = fileOrAddress;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the opener when it ends so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace QOR
