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
#include "game/screens/SG_WINDOW_LEVEL.h"
#include "game/screens/SG_WINDOW_SHOP.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gPages_Shop_Item.h"
#include "game/screens/gcPages_Pack.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/screens/gcWindow_Trophy.h"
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
    world.Start("pair", true, repository.get());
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
  // The pointer there, pressed and let go, a few frames apart.
  void ClickAt(int32_t x, int32_t y) {
    PointerEvent(JS_PLATFORM_EVENT::Kind::PointerMove, x, y);
    world.Windows().OnPointerMove();
    world.Windows().OnPointerMove();
    PointerEvent(JS_PLATFORM_EVENT::Kind::ButtonDown, x, y);
    world.Windows().OnPointerDown(1);
    Frames(0.05f);
    input.Update();
    PointerEvent(JS_PLATFORM_EVENT::Kind::ButtonUp, x, y);
    world.Windows().OnPointerUp(1);
    Frames(0.05f);
    input.Update();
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

// A player's road through the screens with the pointer, as the message pump
// delivers it: title, mode, packs, levels, a level asked for, back to the
// packs and the title; the shop bought from and left; the trophies looked at.
TEST_F(ChoiceScreensDisplay, FromTheTitleToALevelAndBackWithThePointer) {
  world.game->showTitleWindows = true;
  int shot = 0;
  auto look = [&](const std::string& what) {
    Frames(1.5f);
    std::vector<uint32_t> frame = Shot("road_" + std::to_string(++shot) + "_" + what);
    EXPECT_GT(Lit(frame), static_cast<size_t>(kWidth) * kHeight / 4) << what;
  };
  auto click = [&](const std::string& window, int32_t id) {
    JCWindow* open = world.Windows().FindOpenWindow(window);
    ASSERT_NE(open, nullptr) << window;
    const JC_GUI_OBJECT* widget = open->GetGuiTree().FindById(id);
    ASSERT_NE(widget, nullptr) << window << " " << id;
    const JS_TRANSFORM3 at = widget->GetTransform()->GetWorld();
    ClickAt(static_cast<int32_t>(at.position.x), static_cast<int32_t>(at.position.y));
  };
  auto clickItem = [&](const JCPagesItem& item) {
    const JS_TRANSFORM3 at = item.GetTree()->GetRoot()->GetTransform()->GetWorld();
    ClickAt(static_cast<int32_t>(at.position.x), static_cast<int32_t>(at.position.y));
  };

  world.game->ShowTitle(true);
  look("title");
  click("title", 1);
  look("mode");
  ASSERT_TRUE(world.IsOpen("mode_select"));
  click("mode_select", 2);
  look("packs");
  ASSERT_TRUE(world.IsOpen("packs"));
  auto* packs = world.Window<gcWindow_Pack>("packs");
  clickItem(*packs->GetPages()->GetItems()[0]);
  look("levels");
  ASSERT_TRUE(world.IsOpen("levels"));
  auto* levels = world.Window<SG_WINDOW_LEVEL>("levels");
  clickItem(*levels->GetLevelPages()->GetItems()[1]);
  Frames(1.0f);
  ASSERT_EQ(world.game->starts.size(), 1u);
  EXPECT_EQ(world.game->starts[0].first, 1);
  // The game controller would play the level now and bring the levels back.
  world.Windows().CloseWindow("window_black_screen", true);
  world.Windows().OpenWindow("levels", false);
  look("levels_again");
  click("levels", SG_WINDOW_LEVEL::kButtonBack);
  look("packs_again");
  ASSERT_TRUE(world.IsOpen("packs"));
  click("packs", gcWindow_Pack::kButtonBack);
  look("title_again");
  ASSERT_TRUE(world.IsOpen("title"));

  click("title", 7);
  look("shop");
  ASSERT_TRUE(world.IsOpen("shop"));
  auto* shop = world.Window<SG_WINDOW_SHOP>("shop");
  for (const auto& item : shop->GetMoneyPages()->GetItems()) {
    auto* offer = dynamic_cast<gPages_Shop_Item*>(item.get());
    if (offer->GetType() != "player_undo_amount") continue;
    const JS_TRANSFORM3 at = offer->GetTree()->FindById(gPages_Shop_Item::kButtonBuy)->GetTransform()->GetWorld();
    // The undo offer is on the second page.
    click("shop", SG_WINDOW_SHOP::kButtonNext);
    Frames(1.5f);
    ClickAt(static_cast<int32_t>(at.position.x - 1024.0f), static_cast<int32_t>(at.position.y));
  }
  look("shop_bought");
  EXPECT_EQ(world.player->GetCounter("player_money"), 370);
  EXPECT_EQ(world.player->GetCounter("player_undo_amount"), 1);
  click("shop", SG_WINDOW_SHOP::kButtonClose);
  look("title_after_shop");
  ASSERT_TRUE(world.IsOpen("title"));

  click("title", 4);
  look("trophies");
  ASSERT_TRUE(world.IsOpen("trophy"));
  EXPECT_FALSE(world.IsOpen("title"));
  click("trophy", gcWindow_Trophy::kButtonClose);
  look("title_after_trophies");
  EXPECT_TRUE(world.IsOpen("title"));
}

}  // namespace
}  // namespace QOR
