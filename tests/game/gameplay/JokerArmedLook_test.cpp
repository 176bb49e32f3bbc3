// The armed joker shows: in the editions where the joker button arms a joker
// for the next card pressed (pair and bowling), the button keeps its pressed
// cell from the arming until the joker is spent on a card or disarmed by a
// restart or by leaving the level; deals and other moves in between leave it
// armed and shown so. Played on a shipped level with the gameplay's real HUD.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/JCEventBus.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JCWindow.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"

namespace QOR {
namespace {

constexpr int kJokerButton = 1;  // in the tools window of the HUD
constexpr int kPressedCell = 2;

class JokerArmedLook : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    world = std::make_unique<gcTestWorld>([&](gcTestWorldOptions& o) {
      o.edition = GetParam();
      o.fixturePacks = false;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    gameplay = std::make_unique<gcGameplay>(&world->Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
    world->Game()->onCommand = [this](const std::string& command) { gameplay->OnCommand(command); };
    // Past the tutorial: nothing used is given back at a restart.
    world->Player().SetPassedTutorial(true);
    world->Player().SetCounter("player_joker_amount", 3);
    world->Player().SetCounter("player_shuffle_amount", 2);
    ASSERT_TRUE(driver->Load("Pack01 level01.xml", 3, 0, 0));
    JCWindow* tools = gameplay->GetHUDManager()->FindWindow("HUD_tools");
    ASSERT_NE(tools, nullptr);
    joker = dynamic_cast<JC_GUI_BUTTON5*>(tools->GetGuiTree().FindById(kJokerButton));
    ASSERT_NE(joker, nullptr);
    ASSERT_NE(joker->GetQuad(), nullptr);
  }
  void TearDown() override {
    driver.reset();
    gameplay.reset();
    world.reset();
  }

  // The cell of the strip the button's quad shows now.
  int ShownCell() const {
    const JC_MESH& mesh = joker->GetQuad()->mesh;
    if (!mesh.vertices) return -1;
    return static_cast<int>(mesh.vertices[0].u * 5.0f + 0.5f);
  }
  void Command(const std::string& command) {
    gameplay->OnCommand(command);
    driver->Settle();
  }
  // A free card of the tableau, pressed as a click on it lands.
  bool PressAFreeCard() {
    gcBoard& board = *gameplay->GetBoard();
    for (gcCard* card : board.GetTableau()) {
      if (!card->IsFree() || card->IsRemoved() || card->IsJoker()) continue;
      board.GetDeck().ClearSelection();
      board.GetDeck().TryCard(card);
      driver->Settle();
      return true;
    }
    return false;
  }
  int Jokers() { return world->Player().GetCounter("player_joker_amount"); }

  std::unique_ptr<gcTestWorld> world;
  std::unique_ptr<gcGameplay> gameplay;
  std::unique_ptr<gcLevelDriver> driver;
  JC_GUI_BUTTON5* joker = nullptr;  // the HUD's
};

TEST_P(JokerArmedLook, ShownFromArmingUntilSpentOrDisarmed) {
  EXPECT_NE(ShownCell(), kPressedCell);

  // Armed: held through a deal, spent on the next card pressed.
  Command("level_use_joker");
  ASSERT_TRUE(gameplay->IsJokerArmed());
  EXPECT_EQ(ShownCell(), kPressedCell) << "the armed joker does not show";
  Command("level_take_from_add_deck");
  EXPECT_TRUE(gameplay->IsJokerArmed());
  EXPECT_EQ(ShownCell(), kPressedCell) << "a deal took the armed look away";
  // Every game value that changes re-applies the HUD's rules: the look stays.
  Command("level_use_shuffle");
  EXPECT_EQ(ShownCell(), kPressedCell);
  ASSERT_TRUE(PressAFreeCard());
  EXPECT_FALSE(gameplay->IsJokerArmed());
  EXPECT_EQ(Jokers(), 2);
  EXPECT_NE(ShownCell(), kPressedCell) << "the spent joker still shows armed";

  // A restart disarms.
  Command("level_use_joker");
  EXPECT_EQ(ShownCell(), kPressedCell);
  Command("level_restart");
  EXPECT_FALSE(gameplay->IsJokerArmed());
  EXPECT_NE(ShownCell(), kPressedCell) << "a restart left the joker showing armed";
  EXPECT_EQ(Jokers(), 2);

  // So does leaving the level.
  Command("level_use_joker");
  EXPECT_EQ(ShownCell(), kPressedCell);
  Command("level_close_levels");
  EXPECT_FALSE(gameplay->IsJokerArmed());
  EXPECT_NE(ShownCell(), kPressedCell) << "leaving the level left the joker showing armed";
  EXPECT_EQ(Jokers(), 2);

  // Without a joker nothing is armed, nor shown so.
  ASSERT_TRUE(driver->Load("Pack01 level01.xml", 3, 0, 0));
  world->Player().SetCounter("player_joker_amount", 0);
  Command("level_use_joker");
  EXPECT_FALSE(gameplay->IsJokerArmed());
  EXPECT_NE(ShownCell(), kPressedCell);
}

INSTANTIATE_TEST_SUITE_P(Editions, JokerArmedLook, ::testing::Values("pair", "bowling"));

}  // namespace
}  // namespace QOR
