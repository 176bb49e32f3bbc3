#pragma once

// The game's screens over the shipped data tree: the game's test world set up
// as at start-up (edition, string table, the screens' window list through the
// game's default creator, a player manager), the recording game controller,
// and the pointer driven through the screen window manager as the game
// controller drives it. The renderer is the caller's (recording device or real
// GL).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gOptionsListener.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"

namespace qor_screens_test {

// Hears the option events 0 to 5 as every option listener of the game does.
class RecordingOptions : public QOR::gOptionsListener {
 public:
  RecordingOptions() { QOR::gcGlobals::Instance().GetEventBus()->AddListener(this); }
  void OnSoundsChanged() override { events.push_back(0); }
  void OnMusicChanged() override { events.push_back(1); }
  void OnFullscreenChanged() override { events.push_back(2); }
  void OnCursorChanged() override { events.push_back(3); }
  void OnCardBackChanged() override { events.push_back(4); }
  void OnCardFacesChanged() override { events.push_back(5); }
  std::vector<int> events;
};

// The globals of a started game over the shipped tree (its shipped packs), on
// the game's test world: the screens, the effects, the string table and a 1280
// by 1024 desktop, with the recording game controller. `repository` must be
// the engine's published repository; the groups the screens need are added.
// `editTree` changes the tree's copy before anything reads it.
class ScreensGlobals {
 public:
  // `scenes`: the window list (the pair edition's by default).
  explicit ScreensGlobals(QOR::JCResourceRepository& repository,
                          const std::string& scenes = "data/share/main/other scenes.xml",
                          const std::function<void(QOR::gcTestTree&)>& editTree = {})
      : world_([&](QOR::gcTestWorldOptions& o) {
          o.editTree = editTree;
          o.fixturePacks = false;
          o.recording = false;
          o.repository = &repository;
          o.groups = {"data/share/main/other",
                      "data/share/image/gui",
                      "data/share/image/title",
                      "data/share/image/cards",
                      "data/share/font",
                      "data/share/fx",
                      "data/en"};
          o.desktopWidth = 1280;
          o.desktopHeight = 1024;
          o.effects = true;
          o.screens = true;
          o.scenes = scenes;
          o.player = false;
        }) {
    EXPECT_TRUE(world_.Ok()) << world_.Error();
  }

  QOR::gcRecordingGame& Game() const { return *world_.Game(); }
  QOR::JCWindowManager& Manager() const { return *QOR::gcGlobals::Instance().GetWindowManager(); }
  QOR::JCPlayerManager& Players() const { return *QOR::gcGlobals::Instance().GetPlayerManager(); }
  // A new player, made current when asked.
  QOR::gPlayer_Solitaire* AddPlayer(const std::wstring& name, bool current) {
    QOR::gPlayer_Solitaire* player = world_.AddPlayer(name, current);
    EXPECT_NE(player, nullptr);
    return player;
  }

 private:
  QOR::gcTestWorld world_;
};

// Frames of the screen window manager, and the pointer through it.
class ScreenDriver {
 public:
  explicit ScreenDriver(QOR::JCInput& input) : input_(input) {}
  void Step(float seconds = 0.05f) {
    QOR::FrameTime = seconds;
    QOR::gcGlobals::Instance().GetWindowManager()->Update();
  }
  // Frames for about this long (seconds).
  void Run(float seconds = 1.0f) {
    for (float t = 0.0f; t < seconds; t += 0.05f) Step();
  }
  void Move(int32_t x, int32_t y) {
    QOR::JS_PLATFORM_EVENT event;
    event.kind = QOR::JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    input_.HandleEvent(event, nullptr);
    QOR::gcGlobals::Instance().GetWindowManager()->OnPointerMove();
  }
  // Moves there (twice, as a real pointer does), presses and lets go, a tick apart.
  void Click(int32_t x, int32_t y) {
    Move(x, y);
    Move(x, y);
    Button(QOR::JS_PLATFORM_EVENT::Kind::ButtonDown);
    input_.Update();
    Button(QOR::JS_PLATFORM_EVENT::Kind::ButtonUp);
    input_.Update();
  }
  // Types letters, blanks and backspaces ('\b'), one key press each, as the
  // game hands keys to the windows (a key press reaches them as a press).
  void Type(const std::string& letters) {
    QOR::JCWindowManager* manager = QOR::gcGlobals::Instance().GetWindowManager();
    for (const char c : letters) {
      input_.Update();
      QOR::JS_PLATFORM_EVENT event;
      event.kind = QOR::JS_PLATFORM_EVENT::Kind::KeyDown;
      event.key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      event.text[0] = c == '\b' ? 0 : static_cast<char32_t>(c);
      input_.HandleEvent(event, nullptr);
      manager->OnPointerDown(0);
      event.kind = QOR::JS_PLATFORM_EVENT::Kind::KeyUp;
      input_.HandleEvent(event, nullptr);
      manager->OnPointerUp(0);
    }
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const QOR::JCWindow* window : QOR::gcGlobals::Instance().GetWindowManager()->GetOpenWindows()) {
      names.push_back(window->GetName());
    }
    return names;
  }
  bool IsOpen(const std::string& name) const {
    return QOR::gcGlobals::Instance().GetWindowManager()->FindOpenWindow(name) != nullptr;
  }

 private:
  void Button(QOR::JS_PLATFORM_EVENT::Kind kind) {
    QOR::JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    input_.HandleEvent(event, nullptr);
    QOR::JCWindowManager* manager = QOR::gcGlobals::Instance().GetWindowManager();
    if (kind == QOR::JS_PLATFORM_EVENT::Kind::ButtonDown) {
      manager->OnPointerDown(1);
    } else {
      manager->OnPointerUp(1);
    }
  }
  QOR::JCInput& input_;
};

}  // namespace qor_screens_test
