#pragma once

// The game globals over the shipped data tree as the title screens see them:
// the edition's settings, the shipped strings and fonts, the screens list
// loaded by the game's default window creator into the globals' window
// manager, a save folder of its own, and a stand-in game controller that
// records what the screens ask of it. Stand-ins for screens that other parts
// of the game build ("options", "shop", ...) can be added by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/fonts/JCFontSet.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace QOR {

// Records the calls of the screens; ShowTitle, CreatePlayer and
// SetCurrentPlayer do what the game controller does with the windows and players.
class RecordingGame : public gcIGame {
 public:
  void ShowTitle(bool first) override {
    calls.push_back(first ? "ShowTitle(first)" : "ShowTitle");
    JCWindowManager* manager = gcGlobals::Instance().GetWindowManager();
    manager->OpenWindow("window_background", false);
    manager->OpenWindow("title", true);
  }
  void SaveAll() { calls.push_back("SaveAll"); }  // the globals' saver
  gPlayer_Solitaire* CreatePlayer(const std::wstring& name) override {
    calls.push_back("CreatePlayer");
    JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
    if (name.empty() || players->FindPlayer(name)) return nullptr;
    auto* player = new gPlayer_Solitaire();
    player->SetName(name);
    if (!players->AddPlayer(player)) return nullptr;
    return player;
  }
  void SetCurrentPlayer(gPlayer_Solitaire* player) override {
    calls.push_back("SetCurrentPlayer");
    gcGlobals::Instance().GetPlayerManager()->SetCurrentPlayer(player);
    gcGlobals::Instance().GetWindowManager()->RefreshWindow("title_top");
  }
  std::vector<std::string> calls;
};

class ScreensTestWorld {
 public:
  static constexpr const char* kScenes = "data/share/main/other scenes.xml";

  // The repository must already be published as the engine's (Repository).
  void SetUp(JCResourceRepository& repository) {
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    ASSERT_EQ(repository.AddMainRepository(), 1);
    for (const char* group : {"data", "data/share/main/other", "data/share/image/gui", "data/share/image/title",
                              "data/share/font", "data/en"}) {
      repository.AddGroup(group);
    }
    RegisterGuiTypes();
    RegisterGameWindowTypes();
    gcGlobals& globals = gcGlobals::Instance();
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    globals.SetDesktopSize([](int32_t& width, int32_t& height) {
      width = 1024;
      height = 768;
    });
    globals.SetGameFactory([this, &globals] {
      auto made = std::make_unique<RecordingGame>();
      game = made.get();
      globals.SetSaver([game = game] { game->SaveAll(); });
      return std::unique_ptr<gcIGame>(std::move(made));
    });
    globals.SetDefaultWindowCreator(&CreateGameWindow);
    ASSERT_TRUE(globals.Init("game.plist"));
    pugi::xml_document* strings = repository.AcquireXml("data/en strings.xml");
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(globals.GetStringTable()->LoadWorkbook(*strings, 0, 0));
    repository.ReleaseByData(strings);
    ASSERT_TRUE(globals.GetFontSet()->Load("data/share/font fonts.xml"));
    manager = globals.GetWindowManager();
    manager->SetListener(this, [](void* world, const std::string& text) {
      static_cast<ScreensTestWorld*>(world)->texts.push_back(text);
    });
    manager->LoadWindows(kScenes);
  }
  void TearDown() {
    gcGlobals& globals = gcGlobals::Instance();
    globals.Shutdown();
    globals.SetGameFactory(nullptr);
    globals.SetDefaultWindowCreator(nullptr);
    globals.SetScreenModeSetter(nullptr);
    globals.SetDesktopSize(nullptr);
    game = nullptr;
    manager = nullptr;
    unsetenv("XDG_DATA_HOME");
  }

  // A plain window of that name (a screen that another part of the game builds).
  JCWindow* AddStandIn(const std::string& name) {
    pugi::xml_document description;
    const std::string xml = "<window _type=\"G_WINDOW_SIMPLE\" _name=\"" + name +
                            "\" _typeOpen=\"SH_FADE\" _typeClose=\"SH_FADE\" layer=\"3\"><GUI/></window>";
    description.load_string(xml.c_str());
    return manager->AddWindow(CreateGameWindow(description));
  }
  // A player made current, as a loaded players file gives one.
  gPlayer_Solitaire* AddPlayer(const std::wstring& name) {
    auto* player = new gPlayer_Solitaire();
    player->SetName(name);
    JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
    EXPECT_TRUE(players->AddPlayer(player));
    players->SetCurrentPlayer(player);
    return player;
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const JCWindow* window : manager->GetOpenWindows()) names.push_back(window->GetName());
    return names;
  }
  bool IsOpen(const std::string& name) const { return manager->FindOpenWindow(name) != nullptr; }

  qor_test::TempFolder home;
  RecordingGame* game = nullptr;  // the globals own it
  JCWindowManager* manager = nullptr;  // the globals'
  std::vector<std::string> texts;
};

}  // namespace QOR
