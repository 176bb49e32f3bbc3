// The in-level windows with the real gameplay behind them: the pause menu
// pauses, resumes, restarts and leaves the level, and a level played to its end shows the score
// banner and then the finish panel, whose next button asks for the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEventBus.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/shell/gPackList.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/screens/SG_WINDOW_PAUSE.h"
#include "game/screens/SG_WINDOW_SHOP.h"
#include "game/screens/gPages_Shop_Item.h"
#include "game/screens/gcGameWindows.h"
#include "game/testing/gcTestWorld.h"
#include "game/shell/gcGlobals.h"

namespace {

using namespace QOR;

class LevelEndScreens : public ::testing::Test {
 protected:
  void SetUp() override { Start("pair"); }
  // The edition's world with the edition's own screens (its "scenes" list).
  void Start(const std::string& edition) {
    world = std::make_unique<gcTestWorld>([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.screens = true;
    });
    ASSERT_TRUE(world->Ok()) << world->Error();
    gameplay = std::make_unique<gcGameplay>(&world->Sheet());
    gameplay->Prepare();
    // The game controller as far as these windows need it: "level_" commands
    // go to the gameplay.
    Router().onCommand = [this](const std::string& command) {
      if (gameplay && command.rfind("level_", 0) == 0) gameplay->OnCommand(command);
    };
    driver = std::make_unique<gcLevelDriver>(*gameplay);
  }
  void TearDown() override {
    Router().onCommand = nullptr;
    driver.reset();
    gameplay.reset();
    world.reset();
  }
  gcRecordingGame& Router() { return *world->Game(); }
  JCWindowManager& Manager() { return *gcGlobals::Instance().GetWindowManager(); }
  // Frames of the screen windows and the level, as the game controller runs them.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      FrameTime = 0.05f;
      Manager().Update();
      gcGlobals::Instance().GetEventBus()->FlushQueued();
      gameplay->Update();
    }
  }
  bool IsOpen(const std::string& name) { return Manager().FindOpenWindow(name) != nullptr; }

  std::unique_ptr<gcTestWorld> world;
  std::unique_ptr<gcGameplay> gameplay;
  std::unique_ptr<gcLevelDriver> driver;
};

TEST_F(LevelEndScreens, PauseMenuPausesResumesRestartsAndLeavesTheLevel) {
  ASSERT_TRUE(driver->Load("Pack01 level01.xml", 1, 0, 0));
  // The level's pause button opens the menu by name.
  gameplay->OnCommand("level_open gameplay_pause");
  Run(1.0f);
  auto* pause = dynamic_cast<SG_WINDOW_PAUSE*>(Manager().FindOpenWindow("gameplay_pause"));
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(gameplay->GetPauseCount(), 1);
  pause->OnButton(SG_WINDOW_PAUSE::kResume);
  Run(1.0f);
  EXPECT_FALSE(IsOpen("gameplay_pause"));
  EXPECT_EQ(gameplay->GetPauseCount(), 0);

  // Restart asked and confirmed: the level starts again unpaused.
  gameplay->OnCommand("level_open gameplay_pause");
  Run(1.0f);
  pause->OnButton(SG_WINDOW_PAUSE::kRestart);
  Run(1.0f);
  JCWindow* question = Manager().FindOpenWindow("gameplay_restart_confirm");
  ASSERT_NE(question, nullptr);
  question->OnButton(3);
  Run(2.0f);
  EXPECT_FALSE(IsOpen("gameplay_pause"));
  EXPECT_EQ(gameplay->GetPauseCount(), 0);
  EXPECT_EQ(Router().commands.back(), "level_restart");

  // Back to the levels, confirmed: the level is left unpaused.
  gameplay->OnCommand("level_open gameplay_pause");
  Run(1.0f);
  pause->OnButton(SG_WINDOW_PAUSE::kLevels);
  Run(1.0f);
  question = Manager().FindOpenWindow("gameplay_levels_confirm");
  ASSERT_NE(question, nullptr);
  question->OnButton(3);
  Run(2.0f);
  EXPECT_FALSE(IsOpen("gameplay_pause"));
  EXPECT_EQ(gameplay->GetPauseCount(), 0);
  EXPECT_EQ(Router().commands.back(), "level_close_levels");
}

TEST_F(LevelEndScreens, ALevelPlayedToItsEndShowsTheBannerThenTheFinishPanelAndGoesOn) {
  ASSERT_TRUE(driver->Load("Pack01 level01.xml", 1, 0, 0));
  for (int deals = 0; deals < 200 && !driver->IsEnded(); ++deals) driver->Play(gcMove{gcMove::kDeal});
  ASSERT_TRUE(driver->IsEnded());
  driver->Settle();
  // The banner first, the panel only when the banner has gone.
  EXPECT_TRUE(IsOpen("gameplay_score"));
  EXPECT_FALSE(IsOpen("gameplay_finish"));
  Run(4.0f);
  EXPECT_FALSE(IsOpen("gameplay_score"));
  auto* finish = dynamic_cast<SG_FINISH_PANEL*>(Manager().FindOpenWindow("gameplay_finish"));
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->GetGuiTree().FindById(SG_FINISH_PANEL::kNext)->IsEnabled());
  // The level's end was heard once, as the panel came.
  const std::vector<std::string>& heard = Router().sounds;
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "level_win") + std::count(heard.begin(), heard.end(), "level_lose"),
            1);
  finish->OnButton(SG_FINISH_PANEL::kNext);
  Run(2.0f);
  EXPECT_FALSE(IsOpen("gameplay_finish"));
  EXPECT_EQ(gameplay->GetPauseCount(), 0);
  // Input came back, and the next level of the pack was asked for.
  const std::vector<std::string>& sent = Router().commands;
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "level_unblock_input");
  EXPECT_EQ(sent.back(), "level_next_level");
  ASSERT_EQ(Router().starts.size(), 1u);
  EXPECT_EQ(Router().starts[0].first, 1);
}

// A level of no pack (a file opened from the command line) has no record and
// no number: its finish panel shows no format unfilled.
TEST_F(LevelEndScreens, ALevelOfNoPackShowsNoRawFormatOnItsFinishPanel) {
  QOR::gPackList* packs = QOR::gcGlobals::Instance().GetPackList();
  ASSERT_NE(packs, nullptr);
  packs->SetCurrentPackName("");
  packs->SetCurrentLevelIndex(-1);
  ASSERT_TRUE(driver->Load("Pack01 level01.xml", 1, -1, -1));
  for (int deals = 0; deals < 200 && !driver->IsEnded(); ++deals) driver->Play(gcMove{gcMove::kDeal});
  ASSERT_TRUE(driver->IsEnded());
  driver->Settle();
  Run(4.0f);
  auto* finish = dynamic_cast<SG_FINISH_PANEL*>(Manager().FindOpenWindow("gameplay_finish"));
  ASSERT_NE(finish, nullptr);
  std::vector<const JC_GUI_OBJECT*> walk = {finish->GetGuiTree().GetRoot()};
  while (!walk.empty()) {
    const JC_GUI_OBJECT* widget = walk.back();
    walk.pop_back();
    for (const JC_GUI_OBJECT* child : widget->GetChildren()) walk.push_back(child);
    const auto* label = dynamic_cast<const JC_GUI_WLABEL*>(widget);
    if (!label || !label->IsVisible()) continue;
    EXPECT_EQ(label->GetText().find(L'%'), std::wstring::npos) << "label " << label->GetId();
  }
}

// The panel plays the sound its settings give the throw word's kind: a won
// level (every special card taken, a strike or a spare) its win, a lost one
// (some left) its loss; whether it came up at once or after the banner.
TEST_F(LevelEndScreens, TheFinishPanelPlaysTheWinOrTheLossOfItsLevel) {
  struct Case {
    const char* name;
    int32_t kind;
    bool behindBanner;
    const char* sound;
  };
  const Case cases[] = {
      {"strike", 0, false, "level_win"},
      {"spare", 1, false, "level_win"},
      {"other", 2, false, "level_lose"},
      {"strike after the banner", 0, true, "level_win"},
      {"other after the banner", 2, true, "level_lose"},
  };
  ASSERT_TRUE(driver->Load("Pack01 level01.xml", 1, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Router().sounds.clear();
    if (c.behindBanner) Manager().QueueWindow("gameplay_score", false);
    // As the gameplay does: the panel asked for, then filled.
    Manager().QueueWindow("gameplay_finish", false);
    auto* finish = dynamic_cast<SG_FINISH_PANEL*>(Manager().FindWindow("gameplay_finish"));
    ASSERT_NE(finish, nullptr);
    finish->ShowThrowWord(c.kind, 4);
    Run(4.0f);
    ASSERT_TRUE(IsOpen("gameplay_finish"));
    const std::vector<std::string>& heard = Router().sounds;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(c.sound)), 1);
    const auto ends = std::count(heard.begin(), heard.end(), "level_win") +
                      std::count(heard.begin(), heard.end(), "level_lose");
    EXPECT_EQ(ends, 1);
    finish->OnButton(SG_FINISH_PANEL::kRestart);
    Run(2.0f);
    ASSERT_FALSE(IsOpen("gameplay_finish"));
  }
}

std::wstring LabelText(JCWindow* window, int32_t id) {
  auto* label = window ? dynamic_cast<JC_GUI_WLABEL*>(window->GetGuiTree().FindById(id)) : nullptr;
  return label ? label->GetText() : L"(no label)";
}

// Each edition's banner and finish panel speak its own words of a won and a
// lost level (the gameplay hands them the throw kind: 0 all special cards with
// the first stock, 1 with a later one, 2 not all of them, with the count of
// special cards taken); a bowling frame's count of pins reads right for one
// pin as for any other count.
TEST_F(LevelEndScreens, EachEditionShowsItsOwnWordsForAWonAndALostLevel) {
  struct Case {
    const char* edition;
    int32_t kind;
    int32_t taken;
    const wchar_t* banner;
    const wchar_t* panel;
  };
  const Case cases[] = {
      {"pair", 0, 10, L"Level complete!", L"Level complete!"},
      {"pair", 1, 10, L"Level complete!", L"Level complete!"},
      {"pair", 2, 7, L"Out of cards", L"Out of cards"},
      {"chain", 0, 10, L"Level complete!", L"Level complete!"},
      {"chain", 2, 7, L"Out of cards", L"Out of cards"},
      {"bowling", 0, 10, L"Strike!", L"Strike!"},
      {"bowling", 1, 10, L"Spare!", L"Spare!"},
      {"bowling", 2, 7, L"Pins down: 7", L"Pins down: 7"},
      {"bowling", 2, 1, L"Pins down: 1", L"Pins down: 1"},
      {"bowling", 2, 0, L"Pins down: 0", L"Pins down: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + std::to_string(c.kind) + " " + std::to_string(c.taken));
    TearDown();
    Start(c.edition);
    auto* banner = dynamic_cast<SG_WINDOW_LEVEL_SCORE*>(Manager().FindWindow("gameplay_score"));
    auto* panel = dynamic_cast<SG_FINISH_PANEL*>(Manager().FindWindow("gameplay_finish"));
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(panel, nullptr);
    // As the gameplay does at a level's end: the word, then the window.
    banner->ShowThrowWord(c.kind, c.taken);
    ASSERT_TRUE(Manager().OpenWindow("gameplay_score", true));
    ASSERT_TRUE(Manager().OpenWindow("gameplay_finish", true));
    panel->ShowThrowWord(c.kind, c.taken);
    EXPECT_EQ(LabelText(banner, 1), c.banner);
    EXPECT_EQ(LabelText(panel, 4), c.panel);
  }
}

// The levels screen heads the count of a level's special cards with the
// edition's word: cleared cards in the pair and chain editions, the frame's
// throws in bowling.
TEST_F(LevelEndScreens, EachEditionHeadsTheLevelsCountWithItsOwnWord) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"pair", L"Cleared"}, {"chain", L"Cleared"}, {"bowling", L"Throws"}};
  for (const auto& [edition, heading] : cases) {
    SCOPED_TRACE(edition);
    TearDown();
    Start(edition);
    EXPECT_EQ(LabelText(Manager().FindWindow("levels"), 6), heading);
  }
}

// Each edition's shop sells only what changes that edition's play: one more
// of the item makes a difference the player can see in a level.
TEST_F(LevelEndScreens, EveryItemAnEditionsShopSellsChangesItsPlay) {
  for (const char* edition : {"pair", "chain", "bowling"}) {
    SCOPED_TRACE(edition);
    TearDown();
    Start(edition);
    ASSERT_TRUE(Manager().OpenWindow("shop", true));
    auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Manager().FindOpenWindow("shop"));
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->GetMoneyPages(), nullptr);
    Manager().CloseAll(true);
    Manager().FinishHideAll(true);
    std::vector<std::string> sold;
    for (const auto& item : shop->GetMoneyPages()->GetItems()) {
      if (const auto* shopItem = dynamic_cast<const gPages_Shop_Item*>(item.get())) sold.push_back(shopItem->GetType());
    }
    ASSERT_FALSE(sold.empty());
    for (const std::string& type : sold) {
      SCOPED_TRACE(type);
      // What a level shows with `have` of the item: a slot more on the deck
      // panel, or a tool that acts.
      const auto play = [&](int32_t have) {
        gPlayer_Solitaire& player = world->Player();
        player.SetCounter("player_joker_amount", 0);
        player.SetCounter("player_shuffle_amount", 0);
        player.SetCounter("player_undo_amount", 0);
        player.SetCounter("player_slots_amount", 2);
        player.SetCounter(type.c_str(), type == "player_slots_amount" ? 2 + have : have);
        EXPECT_TRUE(driver->Load("Pack01 level01.xml", 1, 0, 0));
        player.SetCounter(type.c_str(), type == "player_slots_amount" ? 2 + have : have);
        driver->Play(gcMove{gcMove::kDeal});
        const size_t before = gameplay->GetCommandStack()->Size();
        if (type == "player_joker_amount") gameplay->OnCommand("level_use_joker");
        if (type == "player_shuffle_amount") gameplay->OnCommand("level_use_shuffle");
        if (type == "player_undo_amount") gameplay->OnCommand("level_undo");
        driver->Settle();
        return std::to_string(gameplay->GetBoard()->GetDeckPanel().GetSlotCount()) + " slots, " +
               std::to_string(gameplay->GetCommandStack()->Size() - before) + " commands, " +
               (gameplay->IsJokerArmed() ? "armed" : "not armed");
      };
      EXPECT_NE(play(0), play(1));
    }
  }
}

}  // namespace
