#pragma once

// The HUD on the shipped data tree: the GUI test support (recording device),
// the game's globals initialised from the shipped settings with a game
// controller that records its commands, the shipped string table and fonts, a
// current player, and helpers that send the game's events on the bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCPropertyValue.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/media/fonts/JCFontSet.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/shell/gcManagers.h"
#include "tests/game/shell/ShellTestFolder.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {

inline const std::string kHudOther = "data/share/main/other ";

// Records the commands the HUD sends and answers store paths from a table.
class RecordingGame : public gcIGame {
 public:
  void ExecuteCommand(const std::string& command) override { commands.push_back(command); }
  JCPropertyValue* GetStoreProperty(const std::string& path) override {
    auto found = store.find(path);
    return found == store.end() ? nullptr : &found->second;
  }
  std::vector<std::string> commands;
  std::map<std::string, JCPropertyValue> store;
};

class HudTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    RegisterGuiTypes();
    RegisterWindowTypes();
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    repository->AddMainRepository();
    for (const char* group : {"data/share/main/other", "data/en", "data/share/fx"}) {
      ASSERT_EQ(repository->AddGroup(group), 1) << group;
    }
    gcGlobals& globals = gcGlobals::Instance();
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    globals.SetDesktopSize([](int32_t& w, int32_t& h) {
      w = 1024;
      h = 768;
    });
    globals.SetGameFactory([this] {
      auto made = std::make_unique<RecordingGame>();
      game = made.get();
      return std::unique_ptr<gcIGame>(std::move(made));
    });
    ASSERT_TRUE(globals.Init("game.plist"));
    pugi::xml_document* strings = repository->AcquireXml("data/en strings.xml");
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(globals.GetStringTable()->LoadWorkbook(*strings, 0, 0));
    repository->ReleaseByData(strings);
    ASSERT_TRUE(globals.GetFontSet()->Load("data/share/font fonts.xml"));
    globals.SetPlayer(&player);
    bus = globals.GetEventBus();
    ASSERT_NE(bus, nullptr);
  }
  void TearDown() override {
    gcGlobals& globals = gcGlobals::Instance();
    globals.SetPlayer(nullptr);
    if (globals.GetFontSet()) globals.GetFontSet()->ReleaseTextures();
    globals.Shutdown();
    globals.SetGameFactory(nullptr);
    game = nullptr;
    bus = nullptr;
    unsetenv("XDG_DATA_HOME");
    GuiTest::TearDown();
  }

  // A window made by CreateHudWindow from a description given as text.
  template <class T>
  std::unique_ptr<T> Make(const std::string& xml) {
    pugi::xml_document description;
    EXPECT_TRUE(description.load_string(xml.c_str()));
    std::unique_ptr<JCWindow> window = CreateHudWindow(description);
    auto* typed = dynamic_cast<T*>(window.get());
    EXPECT_NE(typed, nullptr) << xml;
    if (!typed) return nullptr;
    window.release();
    return std::unique_ptr<T>(typed);
  }

  // Event 18 for one key of a dictionary.
  void Changed(const std::string& key, const gPlist& values) {
    bus->SendWithTwoArgs(kEventValueChanged, key.c_str(), &values);
  }
  void ChangedInt(const std::string& key, int32_t value) {
    levelValues.SetInt(key.c_str(), value);
    Changed(key, levelValues);
  }
  void Send(int32_t id) { bus->Send(id, false); }

  // A card on its own, special or not.
  std::unique_ptr<gcCard> Card(bool special) {
    auto card = std::make_unique<gcCard>(nullptr, nullptr);
    gcCardRecord record;
    record.special = special;
    card->SetRecord(record);
    return card;
  }

  // Frames of the window (its update with this frame time, seconds).
  static void Frames(JCWindow& window, int count, float seconds) {
    FrameTime = seconds;
    for (int i = 0; i < count; ++i) window.Update();
  }

  qor_test::TempFolder home;
  gPlayer_Solitaire player;
  gPlist levelValues;
  RecordingGame* game = nullptr;
  JCEventBus* bus = nullptr;
};

}  // namespace QOR
