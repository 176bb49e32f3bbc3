#pragma once

// The HUD on the shipped data tree: the GUI test support (recording device and
// repository) under the game's test world (the pair edition, the recording
// game controller, the shipped string table and fonts), a current player, and
// helpers that send the game's events on the bus.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/gPlist.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {

inline const std::string kHudOther = "data/share/main/other ";

class HudTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    world = std::make_unique<gcTestWorld>([&](QOR::gcTestWorldOptions& o) {
      o.recording = false;
      o.repository = repository.get();
      o.groups = {"data/share/main/other", "data/en", "data/share/fx"};
      o.fonts = true;
      o.packs = false;
      o.player = false;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    game = world->Game();
    gcGlobals::Instance().SetPlayer(&player);
    bus = gcGlobals::Instance().GetEventBus();
    ASSERT_NE(bus, nullptr);
  }
  void TearDown() override {
    gcGlobals::Instance().SetPlayer(nullptr);
    world.reset();
    game = nullptr;
    bus = nullptr;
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

  std::unique_ptr<gcTestWorld> world;
  gPlayer_Solitaire player;
  gPlist levelValues;
  gcRecordingGame* game = nullptr;  // it records the commands the HUD sends and answers store paths
  JCEventBus* bus = nullptr;
};

}  // namespace QOR
