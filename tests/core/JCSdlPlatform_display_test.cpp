// The application on the SDL backend and a real (virtual) display: events pushed into SDL's own
// queue reach the engine's key callbacks as virtual-key codes and buttons.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/platform/JCSdlPlatform.h"
#include "tests/ChildProcess.h"

namespace QOR {
namespace {

std::vector<uint32_t> downs;
std::vector<std::wstring> typedAtDown;  // the typed text as each key-down callback saw it
std::vector<uint32_t> ups;
int closes = 0;

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    downs.clear();
    ups.clear();
    closes = 0;
    typedAtDown.clear();
    KeyDownCallback = JCCallback::Create(
        [](uint32_t k) -> int32_t {
          downs.push_back(k);
          typedAtDown.push_back(InputInstance ? InputInstance->GetTypedText() : L"");
          return 0;
        },
        nullptr, 0);
    KeyUpCallback = JCCallback::Create([](uint32_t k) -> int32_t { ups.push_back(k); return 0; }, nullptr, 0);
    savedClose_ = CloseCallback;
    CloseCallback = JCCallback::Create(
        [](uint32_t) -> int32_t {
          ++closes;
          JCApplication::Instance().settings.running = 0;
          return 0;
        },
        nullptr, 0);
  }
  void TearDown() override {
    delete KeyDownCallback;
    delete KeyUpCallback;
    delete CloseCallback;
    KeyDownCallback = KeyUpCallback = nullptr;
    CloseCallback = savedClose_;
  }

  static void PushKey(uint32_t type, int32_t virtualKey, uint16_t mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = JCSdlPlatform::SdlKeycodeFromVirtualKey(virtualKey);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void PushButton(uint32_t type, uint8_t sdlButton) {
    SDL_Event event{};
    event.type = type;
    event.button.button = sdlButton;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void PushClose(void* window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  JCCallback* savedClose_ = nullptr;
};

TEST_F(SdlDisplayTest, KeysAndButtonsReachTheCallbacksAsVirtualKeys) {
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Keys"));
  ASSERT_NE(window.GetHandle(), nullptr);
  EXPECT_NE(SDL_GetWindowFlags(static_cast<SDL_Window*>(window.GetHandle())) & SDL_WINDOW_OPENGL, 0u);
  JCInput input;
  input.PumpMessages(&window);  // whatever the window's creation queued
  downs.clear();
  ups.clear();

  for (int32_t key : {27, 37, 38, 39, 40}) {
    PushKey(SDL_KEYDOWN, key);
    PushKey(SDL_KEYUP, key);
  }
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
  EXPECT_EQ(input.PumpMessages(&window), 0);

  const std::vector<uint32_t> expected = {27, 37, 38, 39, 40, 1, 2, 4};
  EXPECT_EQ(downs, expected);
  EXPECT_EQ(ups, expected);
  for (uint32_t key : expected) EXPECT_TRUE(input.IsKeyReleased(static_cast<int32_t>(key))) << key;
}

TEST_F(SdlDisplayTest, TypedLettersFollowCapsLock) {
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Text"));
  JCInput input;
  input.PumpMessages(&window);
  PushKey(SDL_KEYDOWN, 'G', KMOD_CAPS);
  PushText("G");
  input.PumpMessages(&window);
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"G");
  input.Update();
  // Caps lock with shift types lower case, whatever the layout made of it.
  PushKey(SDL_KEYDOWN, 'G', KMOD_CAPS | KMOD_LSHIFT);
  PushText("G");
  input.PumpMessages(&window);
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"g");
}

// Regression: typed text was the key's unshifted character and SDL's text
// events were ignored, so dead keys, compose and input methods typed nothing
// (or the wrong character). Each case is the queue SDL fills on X11 and the
// text every key-down callback saw.
struct TextQueueCase {
  const char* name;
  std::vector<std::pair<int32_t, const char*>> queue;  // a key press (0: none) and the text behind it (null: none)
  std::vector<uint32_t> downs;
  std::vector<std::wstring> typed;
};

void PrintTo(const TextQueueCase& c, std::ostream* out) { *out << c.name; }

class SdlTextTest : public SdlDisplayTest, public ::testing::WithParamInterface<TextQueueCase> {};

TEST_P(SdlTextTest, TextOfSdlReachesTheKeyDownCallback) {
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Text"));
  JCInput input;
  input.PumpMessages(&window);
  downs.clear();
  typedAtDown.clear();
  for (const auto& [key, text] : GetParam().queue) {
    if (key != 0) PushKey(SDL_KEYDOWN, key);
    if (text) PushText(text);
  }
  input.PumpMessages(&window);
  EXPECT_EQ(downs, GetParam().downs);
  EXPECT_EQ(typedAtDown, GetParam().typed);
}

constexpr uint32_t kOther = JCInput::kOtherCharacterKey;

INSTANTIATE_TEST_SUITE_P(
    Queues, SdlTextTest,
    ::testing::Values(
        TextQueueCase{"DeadKeyThenE", {{222, nullptr}, {'E', "\xc3\xa9"}}, {222, 'E'}, {L"", L"\u00e9"}},
        TextQueueCase{"ComposeQuoteA", {{222, nullptr}, {'A', "\xc3\xa4"}}, {222, 'A'}, {L"", L"\u00e4"}},
        TextQueueCase{"InputMethodText", {{0, "\xc3\xbc\xe6\x97\xa5"}}, {kOther, kOther}, {L"\u00fc", L"\u65e5"}},
        TextQueueCase{"MoreThanSixCharacters", {{'A', "abcdefgh"}}, {'A', kOther, kOther},
                      {L"abcdef", L"g", L"h"}},
        TextQueueCase{"BadBytesAreSkipped", {{'A', "\xff" "a\xc3"}}, {'A'}, {L"a"}}),
    [](const ::testing::TestParamInfo<TextQueueCase>& info) { return std::string(info.param.name); });

// When the keyboard layout was set: before the program started, as a player's
// session sets it, or while the program runs, as a player switches layouts.
enum class LayoutSet { BeforeStart, WhileRunning };

struct LayoutCase {
  const char* name;
  LayoutSet when;
};

void PrintTo(const LayoutCase& layoutCase, std::ostream* out) { *out << layoutCase.name; }

class RealKeyboardTest : public ::testing::TestWithParam<LayoutCase> {};

// The key-down callbacks the probe program reported, as (key, typed text).
std::vector<std::pair<uint32_t, std::wstring>> ReadReportedKeyDowns(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  std::vector<std::pair<uint32_t, std::wstring>> result;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    uint32_t key = 0;
    fields >> key;
    std::wstring text;
    for (unsigned c = 0; fields >> std::hex >> c;) text += static_cast<wchar_t>(c);
    result.emplace_back(key, text);
  }
  return result;
}

// Regression, with real X key events (xdotool) through SDL's text input: a
// dead key, a compose sequence, and caps lock with shift each type their
// text, and it is there when the key-down callback of its press runs. The
// program typed into is started by the test, so the layout can be in place
// before it starts, as players have it. Its X server is the test's own and,
// like a desktop's, keeps its layout when its last client leaves. (An X
// server that resets then falls back to the plain layout; xdotool presses the
// keys that layout lacks on a spare key code that it maps for the press and
// unmaps after it, so a program that reads the press later finds no key.)
TEST_P(RealKeyboardTest, TextReachesTheKeyDownCallbacks) {
  test::PrivateXServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  // A player's locale is a UTF-8 one; its compose table is the one used.
  const auto environment = test::ChildProcess::Environment(
      {{"DISPLAY", server.Display()}, {"XAUTHORITY", ""}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}});
  const std::vector<std::string> deadKeyLayout = {"setxkbmap", "-layout", "us", "-variant", "intl",
                                                  "-option",   "",        "-option", "compose:rctrl"};
  const bool setBeforeStart = GetParam().when == LayoutSet::BeforeStart;
  if (setBeforeStart) {
    ASSERT_EQ(test::ChildProcess::Run(deadKeyLayout, environment), 0);
  }

  int reportFds[2] = {-1, -1};
  ASSERT_EQ(pipe2(reportFds, O_CLOEXEC), 0);
  test::ChildProcess probe;
  const bool started = probe.Start({QOR_KEYBOARD_PROBE}, environment, "", reportFds[1]);
  close(reportFds[1]);
  if (!started) close(reportFds[0]);
  ASSERT_TRUE(started);
  const std::vector<std::string> findWindow = {"xdotool", "search",  "--sync",  "--onlyvisible", "--pid",
                                               std::to_string(probe.Pid()), "--name", "^Typing$"};
  EXPECT_EQ(test::ChildProcess::Run(findWindow, environment), 0) << "the window never appeared";
  if (!setBeforeStart) {
    EXPECT_EQ(test::ChildProcess::Run(deadKeyLayout, environment), 0);
  }
  // The keys below are the layout's own, so xdotool presses them where they are.
  EXPECT_EQ(test::ChildProcess::Run({"sh", "-c", "setxkbmap -query | grep -q '^variant: *intl$'"}, environment), 0)
      << "the X server does not have the layout";
  std::vector<std::string> focus = findWindow;
  focus.insert(focus.end(), {"windowfocus", "--sync"});
  EXPECT_EQ(test::ChildProcess::Run(focus, environment), 0);
  // Keys pressed on the server's keyboard (XTEST), which sends them to the
  // focused window as a real keyboard does; xdotool sends the keys of a
  // command that names a window as made-up events to that window instead.
  // Escape ends the probe.
  EXPECT_EQ(test::ChildProcess::Run({"xdotool", "key", "dead_acute", "e", "key", "Multi_key", "a", "e", "key",
                                     "Caps_Lock", "shift+b", "Escape"},
                                    environment),
            0);

  const std::optional<int> status = probe.Wait();
  if (!status) probe.Kill();
  const auto reported = ReadReportedKeyDowns(reportFds[0]);
  close(reportFds[0]);
  server.Stop();
  ASSERT_TRUE(status.has_value()) << "the probe still ran";
  ASSERT_TRUE(WIFEXITED(*status)) << "the probe died of signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0) << "the probe saw no Escape";

  std::vector<std::pair<uint32_t, std::wstring>> typed;
  // Control keys type nothing (the text of the tick's last typing press stays).
  for (const auto& [key, text] : reported) {
    if (!JCInput::IsControlKey(static_cast<int32_t>(key)) && !text.empty()) typed.emplace_back(key, text);
  }
  const std::vector<std::pair<uint32_t, std::wstring>> expected = {{'E', L"\u00e9"}, {'E', L"\u00e6"}, {'B', L"b"}};
  EXPECT_EQ(typed, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RealKeyboardTest,
                         ::testing::Values(LayoutCase{"SetBeforeStart", LayoutSet::BeforeStart},
                                           LayoutCase{"ChangedWhileRunning", LayoutSet::WhileRunning}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(SdlDisplayTest, FullscreenCoversTheDesktopAndLetterboxes) {
  JCAppWindow window;
  ASSERT_TRUE(window.Create("Modes"));
  ASSERT_GT(ScreenWidth, 0);
  window.SetMode(1024, 768, true, true);
  auto* sdlWindow = static_cast<SDL_Window*>(window.GetHandle());
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  const float scale = std::min(ScreenWidth / 1024.0f, ScreenHeight / 768.0f);
  EXPECT_FLOAT_EQ(window.GetLetterboxScale(), scale);
  window.SetMode(1024, 768, false, true);
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  int width = 0, height = 0;
  SDL_GetWindowSize(sdlWindow, &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
}

// The program's own path: the placeholder renderer presents the clear colour
// until the window is closed, and closing ends the loop.
TEST_F(SdlDisplayTest, ClosingTheWindowEndsTheLoop) {
  JCApplication& application = JCApplication::Instance();
  application.settings = JCAppSettings{};
  application.Init("Close");
  ASSERT_NE(Window, nullptr);
  ASSERT_NE(Window->GetHandle(), nullptr);
  application.settings.logicRate = 60;
  application.settings.drawRate = 60;
  static void* handle = nullptr;
  static int frames = 0;
  handle = Window->GetHandle();
  frames = 0;
  JCCallback* saved = UpdateCallback;
  UpdateCallback = JCCallback::Create(
      [](uint32_t) -> int32_t {
        if (++frames == 10) PushClose(handle);
        return 0;
      },
      nullptr, 0);
  application.Run();
  EXPECT_EQ(closes, 1);
  EXPECT_GE(frames, 10);
  application.Shutdown();
  EXPECT_EQ(Window, nullptr);
  delete UpdateCallback;
  UpdateCallback = saved;
}

}  // namespace
}  // namespace QOR
