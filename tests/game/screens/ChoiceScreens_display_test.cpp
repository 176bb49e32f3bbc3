// The mode, pack, level, purchase, shop, offer wall and trophy screens drawn
// by the real GL device over the shipped tree, as a player reaches them. With
// QOR_SCREENSHOT_DIR set the frames are written there as choice_*.ppm, to be
// looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCTrophyList.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "game/shell/gPackProgress.h"
#include "tests/game/screens/ScreensWorld.h"
#include "tests/gui/GuiDisplayTest.h"

namespace QOR {
namespace {

class ChoiceScreensDisplay : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    ASSERT_EQ(repository->AddMainRepository(), 1);
    world.Start(*repository, std::string(QOR_TEST_SOURCE_DIR) + "/Resources");
    // A player some way into the game: Pack01 played, Pack02 open.
    world.player->OpenPack("Pack01", 0);
    world.player->GetLevelInfo("Pack01", 0, 0)->progress = {3, 4};
    world.player->OpenNextLevel("Pack01", 0);
    world.player->GetLevelInfo("Pack01", 1, 0)->progress = {5};
    world.player->OpenNextLevel("Pack01", 0);
    world.player->OpenPack("Pack02", 0);
    world.player->SetCounter("player_money", 420);
    world.player->SetPassedTutorial(true);
  }
  void TearDown() override {
    world.Stop();
    GuiDisplayTest::TearDown();
  }
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      FrameTime = 0.05f;
      JCInAppCatalogue::Instance().Update();
      world.Windows().Update();
      if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->FlushQueued();
    }
  }
  // Draws the open windows; answers the frame and keeps it as choice_<name>.
  std::vector<uint32_t> Shot(const std::string& name) {
    std::vector<uint32_t> frame = DrawFrame([&] { world.Windows().Draw(); });
    Screenshot("choice_" + name, frame);
    return frame;
  }
  // How many pixels differ from black: a drawn screen has plenty.
  static size_t Lit(const std::vector<uint32_t>& frame) {
    size_t lit = 0;
    for (uint32_t pixel : frame) lit += (pixel & 0x00FFFFFFu) != 0;
    return lit;
  }

  qor_test::ScreensWorld world;
};

TEST_F(ChoiceScreensDisplay, EveryScreenFromTheModeToTheTrophies) {
  const size_t full = static_cast<size_t>(kWidth) * kHeight;
  struct Step {
    const char* shot;
    std::vector<const char*> open;
  };
  world.Packs().SetCurrentPackName("Pack01");
  const Step steps[] = {
      {"mode", {"window_background", "mode_select"}},
      {"mode_lock", {"window_background", "mode_select", "mode_select_pack_lock"}},
      {"packs", {"window_background", "packs"}},
      {"pack_lock", {"window_background", "packs", "pack_lock"}},
      {"pack_purchase_confirm", {"window_background", "packs", "pack_purchase_confirm"}},
      {"pack_purchase", {"window_background", "packs", "pack_purchase"}},
      {"levels", {"levels"}},
      {"levels_confirm", {"levels", "levels_confirm_from_begin"}},
      {"shop", {"window_background", "shop"}},
      {"shop_money", {"window_background", "shop_money"}},
      {"shop_freeze", {"window_background", "shop", "shop_freeze"}},
      {"offerwall", {"window_background", "shop", "offerwall"}},
      {"trophy", {"window_background", "trophy"}},
      {"trophy_get", {"window_background", "trophy", "trophy_get"}},
  };
  JCTrophyList& trophies = *gcGlobals::Instance().GetTrophyList();
  trophies.GetTrophies()[0]->SetEarned(true);
  trophies.GetTrophies()[4]->SetEarned(true);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    if (std::string(step.shot) == "trophy_get") {
      world.Window<gcWindow_TrophyGet>("trophy_get")->QueueTrophy(trophies.GetTrophies()[4].get());
    }
    for (const char* name : step.open) ASSERT_NE(world.Windows().OpenWindow(name, false), nullptr) << name;
    Frames(1.0f);
    for (const char* name : step.open) EXPECT_TRUE(world.IsOpen(name)) << name;
    EXPECT_GT(Lit(Shot(step.shot)), full / 4);
    world.Windows().CloseAll(true);
    Frames(0.5f);
  }
}

}  // namespace
}  // namespace QOR
