#pragma once

// The game globals over the shipped data tree as the title screens see them,
// on the game's test world: the edition's settings, the shipped strings and
// fonts, the screens list loaded by the game's default window creator into the
// globals' window manager, a save folder of its own, and the recording game
// controller (opening the title when asked). Stand-ins for screens that other
// parts of the game build ("options", "shop", ...) can be added by name.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCWindowManager.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"

namespace QOR {

class ScreensTestWorld {
 public:
  static constexpr const char* kScenes = "data/share/main/other scenes.xml";

  // The repository must already be published as the engine's (Repository).
  void SetUp(JCResourceRepository& repository) {
    world = std::make_unique<gcTestWorld>([&](QOR::gcTestWorldOptions& o) {
      o.recording = false;
      o.repository = &repository;
      o.groups = {
          "data",   "data/share/main/other", "data/share/image/gui", "data/share/image/title", "data/share/font",
          "data/en"};
      o.fonts = true;
      o.packs = false;
      o.screens = true;
      o.scenes = kScenes;
      o.player = false;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    // ShowTitle, CreatePlayer and SetCurrentPlayer do what the game
    // controller does with the windows and players.
    game = world->Game();
    game->showTitleWindows = true;
    manager = gcGlobals::Instance().GetWindowManager();
    manager->SetListener(this, [](void* self, const std::string& text) {
      static_cast<ScreensTestWorld*>(self)->texts.push_back(text);
    });
  }
  void TearDown() {
    world.reset();
    game = nullptr;
    manager = nullptr;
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
    gPlayer_Solitaire* player = world->AddPlayer(name);
    EXPECT_NE(player, nullptr);
    return player;
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const JCWindow* window : manager->GetOpenWindows()) names.push_back(window->GetName());
    return names;
  }
  bool IsOpen(const std::string& name) const { return manager->FindOpenWindow(name) != nullptr; }

  std::unique_ptr<gcTestWorld> world;
  gcRecordingGame* game = nullptr;  // the globals own it
  JCWindowManager* manager = nullptr;  // the globals'
  std::vector<std::string> texts;
};

}  // namespace QOR
