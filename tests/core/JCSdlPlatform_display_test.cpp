// The application on the SDL backend and a real (virtual) display: events pushed into SDL's own
// queue reach the engine's key callbacks as virtual-key codes and buttons.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/platform/JCSdlPlatform.h"

namespace QOR {
namespace {

std::vector<uint32_t> downs;
std::vector<uint32_t> ups;
int closes = 0;

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    downs.clear();
    ups.clear();
    closes = 0;
    KeyDownCallback = JCCallback::Create([](uint32_t k) -> int32_t { downs.push_back(k); return 0; }, nullptr, 0);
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
  input.PumpMessages(&window);
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"G");
  input.Update();
  PushKey(SDL_KEYDOWN, 'G', KMOD_CAPS | KMOD_LSHIFT);
  input.PumpMessages(&window);
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"g");
}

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
