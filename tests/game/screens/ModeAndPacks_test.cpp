#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/screens/SG_WINDOW_GAME_MODE.h"
#include "game/screens/gcPages_Pack.h"
#include "game/screens/gcScreenSupport.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/shell/gPackProgress.h"
#include "tests/game/screens/ChoiceScreensTest.h"

namespace qor_test {
namespace {

using QOR::gcPagesItem_Pack;
using QOR::gcWindow_Pack;
using QOR::SG_WINDOW_GAME_MODE;

std::wstring LabelText(const QOR::JCGuiTree& tree, int32_t id) {
  const QOR::JC_GUI_WLABEL* label = QOR::screens::Label(tree, id);
  return label ? label->GetText() : L"<none>";
}

class ModeAndPacks : public ChoiceScreensTest {};

TEST_F(ModeAndPacks, ModeShowsTotalsAndLeadsToThePacksOrTheTitle) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  world.player->GetLevelInfo("Pack01", 0, 0)->progress = {3, 4};
  world.player->OpenPack("Pack01", 1);
  world.player->GetLevelInfo("Pack01", 0, 1)->progress = {5};
  QOR::JCWindow* mode = Open("mode_select");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(LabelText(mode->GetGuiTree(), 4), L"Total score: 7");
  EXPECT_EQ(LabelText(mode->GetGuiTree(), 5), L"Total score: 5");

  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonEasy);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("mode_select"));
  EXPECT_TRUE(world.IsOpen("packs"));
  EXPECT_EQ(world.player->GetDifficulty(), 0);
  EXPECT_EQ(world.game->titles, 0);

  // Opened again, its labels fill their own format again, not the last text.
  world.Windows().CloseWindow("packs", true);
  mode = Open("mode_select");
  EXPECT_EQ(LabelText(mode->GetGuiTree(), 4), L"Total score: 7");
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonBack);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("mode_select"));
  EXPECT_FALSE(world.IsOpen("packs"));
  EXPECT_EQ(world.game->titles, 1);
}

TEST_F(ModeAndPacks, HardNeedsTheSecondEasyPackAndItsNoticeClosesOnAnyClick) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  QOR::JCWindow* mode = Open("mode_select");
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonHard);
  Frames(0.5f);
  EXPECT_TRUE(world.IsOpen("mode_select"));
  ASSERT_TRUE(world.IsOpen("mode_select_pack_lock"));
  EXPECT_EQ(world.player->GetDifficulty(), 0);
  // A click on any of its widgets.
  ClickWidget(*world.Windows().FindWindow("mode_select_pack_lock"), 5);
  Frames(0.5f);
  EXPECT_FALSE(world.IsOpen("mode_select_pack_lock"));

  world.player->OpenPack("Pack02", 0);
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonHard);
  Frames(1.0f);
  EXPECT_EQ(world.player->GetDifficulty(), 1);
  EXPECT_TRUE(world.IsOpen("packs"));
}

}  // namespace
}  // namespace qor_test
