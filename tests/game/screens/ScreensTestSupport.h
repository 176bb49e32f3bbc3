#pragma once

// The game's screens over the shipped data tree: the game globals set up as at
// start-up (edition, string table, the screens' window list through the game's
// default creator, a player manager), a game controller that records what the
// screens ask of it, and the pointer driven through the screen window manager
// as the game controller drives it. The renderer is the caller's (recording
// device or real GL).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gOptionsListener.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace qor_screens_test {

namespace fs = std::filesystem;

// Stands in for the game controller: keeps every command, save, title,
// sound, interstitial and player switch the screens ask for. Players are made
// as the controller makes them: added to the player manager.
class RecordingGame : public QOR::gcIGame {
 public:
  void ExecuteCommand(const std::string& command) override {
    commands.push_back(command);
    if (command == "level_pause") ++pauses;
    if (command == "level_resume") --pauses;
    if (pauses < lowestPauses) lowestPauses = pauses;
  }
  void SaveAll() { ++saves; }  // the globals' saver
  void ShowTitle(bool) override { ++titles; }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  void ShowInterstitial(const std::string& placement) override { interstitials.push_back(placement); }
  QOR::gPlayer_Solitaire* CreatePlayer(const std::wstring& name) override {
    QOR::JCPlayerManager* players = QOR::gcGlobals::Instance().GetPlayerManager();
    if (name.empty() || !players || players->FindPlayer(name)) return nullptr;
    auto* player = new QOR::gPlayer_Solitaire();
    player->SetName(name);
    return players->AddPlayer(player) ? player : nullptr;
  }
  void SetCurrentPlayer(QOR::gPlayer_Solitaire* player) override {
    ++playerSwitches;
    if (QOR::JCPlayerManager* players = QOR::gcGlobals::Instance().GetPlayerManager()) {
      players->SetCurrentPlayer(player);
    }
  }

  std::vector<std::string> commands;
  std::vector<std::string> sounds;
  std::vector<std::string> interstitials;
  int saves = 0;
  int titles = 0;
  int playerSwitches = 0;
  int pauses = 0;  // pauses asked minus resumes asked
  int lowestPauses = 0;
};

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

// The globals of a started game over the shipped tree. `repository` must be
// the engine's published repository; the groups the screens need are added.
class ScreensGlobals {
 public:
  // `scenes`: the window list (the pair edition's by default).
  explicit ScreensGlobals(QOR::JCResourceRepository& repository,
                          const std::string& scenes = "data/share/main/other scenes.xml") {
    home_ = fs::temp_directory_path() / ("qor_screens_" + std::to_string(std::random_device{}()));
    fs::create_directories(home_);
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    repository.AddMainRepository();
    for (const char* group : {"data/share/main/other", "data/share/image/gui", "data/share/image/title",
                              "data/share/image/cards", "data/share/font", "data/share/fx", "data/en"}) {
      repository.AddGroup(group);
    }
    QOR::RegisterGuiTypes();
    QOR::RegisterGameWindowTypes();
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    globals.SetDefaultWindowCreator(&QOR::CreateGameWindow);
    globals.SetGameFactory([&globals] {
      auto game = std::make_unique<RecordingGame>();
      globals.SetSaver([made = game.get()] { made->SaveAll(); });
      return game;
    });
    globals.SetScreenModeSetter([this](int32_t, int32_t, bool fullscreen, bool) { screenModes.push_back(fullscreen); });
    globals.SetDesktopSize([](int32_t& w, int32_t& h) {
      w = 1280;
      h = 1024;
    });
    EXPECT_TRUE(globals.Init("game.plist"));
    pugi::xml_document* strings = repository.AcquireXml("data/en strings.xml");
    EXPECT_NE(strings, nullptr);
    if (strings) {
      globals.GetStringTable()->LoadWorkbook(*strings, 0, 0);
      repository.ReleaseByData(strings);
    }
    // The effects are read before the screens, as the loader reads them.
    if (pugi::xml_document* effects = repository.AcquireXml("data/share/fx fx.xml")) {
      globals.GetFxLibrary()->Load(effects);
      repository.ReleaseByData(effects);
    }
    globals.GetPackList()->Load(std::string(QOR_TEST_SOURCE_DIR) + "/Resources");
    globals.GetWindowManager()->LoadWindows(scenes);
  }
  ~ScreensGlobals() {
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    globals.Shutdown();
    globals.SetGameFactory(nullptr);
    globals.SetDefaultWindowCreator(nullptr);
    globals.SetScreenModeSetter(nullptr);
    globals.SetDesktopSize(nullptr);
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  RecordingGame& Game() const { return *static_cast<RecordingGame*>(QOR::gcGlobals::Instance().GetGame()); }
  QOR::JCWindowManager& Manager() const { return *QOR::gcGlobals::Instance().GetWindowManager(); }
  QOR::JCPlayerManager& Players() const { return *QOR::gcGlobals::Instance().GetPlayerManager(); }
  // A new player, made current when asked.
  QOR::gPlayer_Solitaire* AddPlayer(const std::wstring& name, bool current) {
    auto* player = new QOR::gPlayer_Solitaire();
    player->SetName(name);
    EXPECT_TRUE(Players().AddPlayer(player));
    if (current) Players().SetCurrentPlayer(player);
    return player;
  }

  std::vector<bool> screenModes;

 private:
  fs::path home_;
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
  // Types lower-case letters, one key press each, as the game hands keys to
  // the windows (a key press reaches them as a press).
  void Type(const std::string& letters) {
    QOR::JCWindowManager* manager = QOR::gcGlobals::Instance().GetWindowManager();
    for (const char c : letters) {
      input_.Update();
      QOR::JS_PLATFORM_EVENT event;
      event.kind = QOR::JS_PLATFORM_EVENT::Kind::KeyDown;
      event.key = c - 'a' + 'A';
      event.text[0] = static_cast<char32_t>(c);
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
