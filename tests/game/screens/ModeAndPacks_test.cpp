/*
 * Tests for the game-mode screen, the pack pages, the purchase and lock notices that a locked pack
 * opens, the parsing of tutorial entries, and the buttons of the notice windows. They run on the
 * ChoiceScreensTest fixture. Each test calls Start with an edition name and seeds the player's
 * pack progress through world.player. It then opens windows by name, clicks widgets, items or
 * screen points, and advances time with Frames. After that it checks which windows are open, the
 * player's difficulty, and what the game controller recorded in world.game. Table-driven tests
 * call TearDown at the end of each case, so the next Start begins from a fresh world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/screens/SG_WINDOW_GAME_MODE.h"
#include "game/screens/SG_WINDOW_TITLE.h"
#include "game/screens/SG_WINDOW_LEVEL.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gcPages_Pack.h"
#include "game/screens/gcScreenSupport.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/screens/gcWindow_PackBuy.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/JCTutorialStep.h"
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

// Pack01 is opened in easy (difficulty 0) with level 0 scored {3, 4} and in hard with level 0
// scored {5}. The expected texts are 3 + 4 = 7 on label 4 and 5 on label 5.
TEST_F(ModeAndPacks, ModeShowsTotalsAndLeadsToThePacksOrTheTitle) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  world.player->GetLevelInfo("Pack01", 0, 0)->progress = {3, 4};
  world.player->OpenPack("Pack01", 1);
  world.player->GetLevelInfo("Pack01", 0, 1)->progress = {5};
  QOR::JCWindow* mode = Open("mode_select");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(LabelText(mode->GetGuiTree(), 4), L"Total of the packs: 7");
  EXPECT_EQ(LabelText(mode->GetGuiTree(), 5), L"Total of the packs: 5");

  // A player who has not passed the tutorial starts it at its first step.
  EXPECT_EQ(QOR::gcGlobals::Instance().GetTutorial()->GetCurrentIndex(), 0);
  // Easy must set difficulty 0 and replace the mode screen with the packs. It pushes no title onto
  // world.game->titles.
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonEasy);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("mode_select"));
  EXPECT_TRUE(world.IsOpen("packs"));
  EXPECT_EQ(world.player->GetDifficulty(), 0);
  EXPECT_EQ(world.game->titles.size(), 0u);

  // Opened again, its labels fill their own format again, not the last text.
  world.Windows().CloseWindow("packs", true);
  mode = Open("mode_select");
  EXPECT_EQ(LabelText(mode->GetGuiTree(), 4), L"Total of the packs: 7");
  // Back closes the mode screen without opening the packs, and the title is requested exactly
  // once.
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonBack);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("mode_select"));
  EXPECT_FALSE(world.IsOpen("packs"));
  EXPECT_EQ(world.game->titles.size(), 1u);
}

// With only Pack01 opened in easy, hard stays locked; opening Pack02 in easy is what unlocks it in
// this data.
TEST_F(ModeAndPacks, HardNeedsTheSecondEasyPackAndItsNoticeClosesOnAnyClick) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  QOR::JCWindow* mode = Open("mode_select");
  // The hard button shows its lock while it is locked.
  ASSERT_NE(mode->GetGuiTree().FindById(SG_WINDOW_GAME_MODE::kHardLock), nullptr);
  EXPECT_TRUE(mode->GetGuiTree().FindById(SG_WINDOW_GAME_MODE::kHardLock)->IsVisible());
  // The locked hard button leaves the mode screen open, stacks the lock notice on it, and keeps
  // the difficulty at 0.
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonHard);
  Frames(0.5f);
  EXPECT_TRUE(world.IsOpen("mode_select"));
  ASSERT_TRUE(world.IsOpen("mode_select_pack_lock"));
  EXPECT_EQ(world.player->GetDifficulty(), 0);
  // A click on any of its widgets.
  ClickWidget(*world.Windows().FindWindow("mode_select_pack_lock"), 5);
  Frames(0.5f);
  EXPECT_FALSE(world.IsOpen("mode_select_pack_lock"));

  // The same mode window is clicked again without reopening it, so the button checks the player's
  // packs at the moment of the click.
  world.player->OpenPack("Pack02", 0);
  ClickWidget(*mode, SG_WINDOW_GAME_MODE::kButtonHard);
  Frames(1.0f);
  EXPECT_EQ(world.player->GetDifficulty(), 1);
  EXPECT_TRUE(world.IsOpen("packs"));
  // Opened again with hard open: no lock.
  world.Windows().CloseWindow("packs", true);
  mode = Open("mode_select");
  EXPECT_FALSE(mode->GetGuiTree().FindById(SG_WINDOW_GAME_MODE::kHardLock)->IsVisible());
}

}  // namespace
}  // namespace qor_test

namespace qor_test {
namespace {

using QOR::gcPagesItem_Pack;
using QOR::gcWindow_Pack;

// Each entry is null for an item that is not a gcPagesItem_Pack; the first pack test asserts
// non-null before using one, while the other tests index into the result directly.
std::vector<gcPagesItem_Pack*> PackItems(gcWindow_Pack& packs) {
  std::vector<gcPagesItem_Pack*> items;
  for (const auto& item : packs.GetPages()->GetItems()) items.push_back(dynamic_cast<gcPagesItem_Pack*>(item.get()));
  return items;
}

class PackPages : public ChoiceScreensTest {};

TEST_F(PackPages, ItemsAreOpenOrLockedByTheProgressOfTheCurrentDifficulty) {
  // One row per setup: the pack names opened in each difficulty, the expected open flag per pack,
  // and the expected text of the score label.
  struct Case {
    const char* edition;
    int difficulty;
    std::vector<const char*> easyPacks;  // open in easy, first level scored {3, 4}
    std::vector<const char*> hardPacks;
    std::vector<bool> open;              // Pack01, Pack02, Pack03
    std::vector<std::wstring> score;     // label 3
  };
  // Every shipped edition sells products, so a pack's score to win is its
  // "score_2_win_mobile": 6 for Pack01, 7 for Pack02 and Pack03.
  const Case cases[] = {
      {"pair", 0, {"Pack01"}, {}, {true, false, false}, {L"7/6", L"0/7", L"0/7"}},
      {"pair", 0, {"Pack01", "Pack02"}, {}, {true, true, false}, {L"7/6", L"7/7", L"0/7"}},
      {"pair", 1, {"Pack01", "Pack02"}, {"Pack01"}, {true, false, false}, {L"7/6", L"0/7", L"0/7"}},
      // A chain edition shows no score on a locked pack.
      {"chain", 0, {"Pack01"}, {}, {true, false, false}, {L"7/6", L"", L""}},
  };
  // Traced case three: the difficulty is 1 and only Pack01 is opened in hard. Pack02 therefore
  // shows locked with 0/7, although it is open and scored in easy.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " difficulty " + std::to_string(c.difficulty) + " easy packs " +
                 std::to_string(c.easyPacks.size()));
    Start(c.edition);
    for (const char* pack : c.easyPacks) {
      world.player->OpenPack(pack, 0);
      // {3, 4} sums to 7, which beats Pack01's 6 and exactly meets Pack02's 7. The expected texts
      // "7/6" and "7/7" follow from this.
      world.player->GetLevelInfo(pack, 0, 0)->progress = {3, 4};
    }
    for (const char* pack : c.hardPacks) {
      world.player->OpenPack(pack, 1);
      world.player->GetLevelInfo(pack, 0, 1)->progress = {3, 4};
    }
    // The difficulty is set before the window opens. The items are then checked against that
    // difficulty's progress only.
    world.player->SetDifficulty(c.difficulty);
    auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
    ASSERT_NE(packs, nullptr);
    Frames(1.0f);  // the show effect has ended
    const std::vector<gcPagesItem_Pack*> items = PackItems(*packs);
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(items[i], nullptr);
      EXPECT_EQ(items[i]->GetIndex(), static_cast<int32_t>(i));
      EXPECT_EQ(items[i]->IsOpen(), c.open[i]);
      // An item's open flag and the enabled state of its widget tree's root must agree, so a
      // locked pack takes no clicks through its root.
      EXPECT_EQ(items[i]->GetPack()->GetRoot()->IsEnabled(), c.open[i]);
      EXPECT_EQ(LabelText(*items[i]->GetPack(), gcPagesItem_Pack::kLabelScore), c.score[i]);
      // A locked pack looks locked: faded, with the lock beside its score.
      const auto* icon =
          dynamic_cast<const QOR::JC_GUI_IMAGE*>(items[i]->GetPack()->FindById(gcPagesItem_Pack::kScoreIcon));
      ASSERT_NE(icon, nullptr);
      // The same score icon widget switches texture between the star for an open pack and the lock
      // for a locked one.
      EXPECT_EQ(icon->GetTextureName(),
                c.open[i] ? "data/share/image/gui icon_star.png" : "data/share/image/gui icon_lock.png");
      const auto* name = QOR::screens::Label(*items[i]->GetPack(), 2);
      ASSERT_NE(name, nullptr);
      if (c.open[i]) {
        // An open pack's name is fully opaque. For a locked one the test only bounds the alpha
        // below 0.75.
        EXPECT_FLOAT_EQ(name->GetAlpha(), 1.0f);
      } else {
        EXPECT_LT(name->GetAlpha(), 0.75f);
      }
    }
    // Widget 2 names easy, widget 3 hard: only the current one shows.
    EXPECT_EQ(packs->GetGuiTree().FindById(2)->IsVisible(), c.difficulty == 0);
    EXPECT_EQ(packs->GetGuiTree().FindById(3)->IsVisible(), c.difficulty == 1);
    // Each case tears its world down before the next Start in the loop.
    TearDown();
  }
}

TEST_F(PackPages, ALockedPackLeadsToItsPurchaseOrItsNotice) {
  struct Case {
    const char* edition;
    bool passedTutorial;
    int pack;             // clicked
    const char* opened;   // the window it opens, or "" for none
  };
  // A locked item's click depends on the edition and on whether the tutorial is passed. The test
  // expects at most one of the two windows to open.
  const Case cases[] = {
      {"free", false, 1, ""},                        // before the tutorial is passed: nothing
      {"free", true, 1, "pack_purchase_confirm"},    // a free edition sells the pack
      {"pair", true, 1, "pack_lock"},                // a paid edition only tells it is locked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + (c.passedTutorial ? " passed" : " not passed"));
    Start(c.edition);
    world.player->OpenPack("Pack01", 0);
    world.player->SetPassedTutorial(c.passedTutorial);
    auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
    ASSERT_NE(packs, nullptr);
    Frames(0.5f);
    // Item 1 is the second pack, so the current pack name must become "Pack0" + (1 + 1) =
    // "Pack02", even when the click opens nothing.
    ClickItem(*PackItems(*packs)[static_cast<size_t>(c.pack)]);
    Frames(0.5f);
    EXPECT_EQ(world.Packs().GetCurrentPackName(), "Pack0" + std::to_string(c.pack + 1));
    // The click sound is recorded in every case, including the one that opens no window.
    ASSERT_FALSE(world.game->sounds.empty());
    EXPECT_EQ(world.game->sounds.back(), "btnclick");
    // Both candidate windows are checked in every case. An unexpected window fails the test as
    // well as a missing one.
    for (const char* name : {"pack_purchase_confirm", "pack_lock"}) {
      EXPECT_EQ(world.IsOpen(name), std::string(c.opened) == name) << name;
    }
    EXPECT_TRUE(world.IsOpen("packs"));
    // A locked pack never leads on to the levels, and the pages stay open under any notice.
    EXPECT_FALSE(world.IsOpen("levels"));
    TearDown();
  }
}

TEST_F(PackPages, TheConfirmBuysRestoresOrCloses) {
  Start("free");
  world.player->OpenPack("Pack01", 0);
  world.player->SetPassedTutorial(true);
  auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
  Frames(0.5f);
  ClickItem(*PackItems(*packs)[1]);
  Frames(0.5f);
  ASSERT_TRUE(world.IsOpen("pack_purchase_confirm"));
  // Button 3 of the confirm must replace it with the purchase window, not open it on top.
  ClickWidget(*world.Windows().FindWindow("pack_purchase_confirm"), 3);
  Frames(0.5f);
  EXPECT_TRUE(world.IsOpen("pack_purchase"));
  EXPECT_FALSE(world.IsOpen("pack_purchase_confirm"));
}

TEST_F(PackPages, ABoughtPackIsOpenOnThePages) {
  Start("free");
  world.player->OpenPack("Pack01", 0);
  world.player->SetPassedTutorial(true);
  auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
  Frames(0.5f);
  const std::vector<gcPagesItem_Pack*> items = PackItems(*packs);
  EXPECT_FALSE(items[1]->IsOpen());
  ClickItem(*items[1]);
  Frames(0.5f);
  ClickWidget(*world.Windows().FindWindow("pack_purchase_confirm"), 3);
  Frames(0.5f);
  ASSERT_TRUE(world.IsOpen("pack_purchase"));
  // Pack02 has two keys: the window keeps its description's pictures and texts.
  EXPECT_EQ(world.Window<QOR::gcWindow_PackBuy>("pack_purchase")->GetThisImage()->GetTextureName(),
            "data/share/image/gui icon_lock.png");
  ClickWidget(*world.Windows().FindWindow("pack_purchase"), 2);  // this pack: "pack02_unlock"
  // Three seconds of frames pass after the purchase button. The window is then closed by hand and
  // the packs refreshed, as the game controller would after a sale.
  Frames(3.0f);
  world.Windows().CloseWindow("pack_purchase", false);
  world.Windows().RefreshWindow("packs");
  Frames(0.5f);
  // The key sells Pack02 and, in this tree, Pack03.
  EXPECT_TRUE(items[1]->IsOpen());
  EXPECT_TRUE(items[2]->IsOpen());
  EXPECT_TRUE(items[1]->GetPack()->GetRoot()->IsEnabled());
}

TEST_F(PackPages, AnOpenPackLeadsToItsLevelsAndBackLeadsToThePacks) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  world.player->OpenPack("Pack02", 0);
  // The background is opened first so the test can check that going to the levels closes it and
  // coming back reopens it.
  world.Windows().OpenWindow("window_background", true);
  auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
  Frames(0.5f);
  // Opening the packs records exactly one interstitial, named "PacksScreen".
  EXPECT_EQ(world.game->interstitials, std::vector<std::string>{"PacksScreen"});
  ClickItem(*PackItems(*packs)[1]);
  // An open pack closes the pages and the background, opens the levels, and leaves no black screen
  // once the two seconds have passed.
  Frames(2.0f);
  EXPECT_EQ(world.Packs().GetCurrentPackName(), "Pack02");
  EXPECT_FALSE(world.IsOpen("packs"));
  EXPECT_FALSE(world.IsOpen("window_background"));
  EXPECT_FALSE(world.IsOpen("window_black_screen"));
  ASSERT_TRUE(world.IsOpen("levels"));
  // Button 1 of the levels goes back, reopening the packs and the background together.
  ClickWidget(*world.Windows().FindWindow("levels"), 1);
  Frames(2.0f);
  EXPECT_FALSE(world.IsOpen("levels"));
  EXPECT_TRUE(world.IsOpen("packs"));
  EXPECT_TRUE(world.IsOpen("window_background"));
  EXPECT_FALSE(world.IsOpen("window_black_screen"));


  // Back from the packs restarts the tutorial from its checkpoint (step 1,
  // the packs' step, after the player reached step 2) and shows the title
  // once they have hidden.
  QOR::JCTutorial& tutorial = *QOR::gcGlobals::Instance().GetTutorial();
  // The tutorial is moved to step 2 by hand so that Back has a later step to return from.
  tutorial.StartStep(2);
  ClickWidget(*packs, gcWindow_Pack::kButtonBack);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("packs"));
  EXPECT_EQ(world.game->titles.size(), 1u);
  EXPECT_EQ(tutorial.GetCurrentIndex(), 1);
}

// The tutorial's steps name widgets as "<window>_<id>"; a window takes only
// its own entries, not those of a window whose name begins with its own.
TEST(TutorialEntries, AWindowTakesOnlyEntriesOfItsWholeName) {
  struct Case {
    const char* entry;
    const char* window;
    bool taken;
    int32_t id;
  };
  // An entry is taken only when the window name is followed by one separator and a whole number.
  // The cases accept "_" and a blank as the separator. "packs", "packs_" and "packs_1x" are
  // refused for lacking a whole number. A number beyond int32_t range, as in the last case, is
  // refused too.
  const Case cases[] = {
      {"packs_1", "packs", true, 1},      {"packs 12", "packs", true, 12},
      {"title_top_3", "title", false, 0}, {"title_3", "title", true, 3},
      {"packs", "packs", false, 0},       {"packs_", "packs", false, 0},
      {"packsX1", "packs", false, 0},     {"packs_1x", "packs", false, 0},
      {"pack_1", "packs", false, 0},      {"packs_99999999999999", "packs", false, 0},
  };
  for (const Case& c : cases) {
    int32_t id = 0;
    EXPECT_EQ(QOR::screens::EntryWidgetId(c.entry, c.window, id), c.taken) << c.entry << " for " << c.window;
    // The id is compared only for taken entries; a refused entry's id is not checked.
    if (c.taken) EXPECT_EQ(id, c.id) << c.entry;
  }
}

// Before the tutorial is passed the pages stay on the first pack; the pager's
// arrows must then stay there too, not show a second page over the first
// page's packs.
TEST_F(PackPages, ThePagerShowsThePageThePacksShow) {
  // With this fixture flag set, the shipped packs fill two pages, as the page-count assertion
  // checks.
  shippedPacks = true;
  for (const bool passed : {false, true}) {
    SCOPED_TRACE(passed ? "tutorial passed" : "tutorial not passed");
    Start("pair");
    world.player->SetPassedTutorial(passed);
    auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
    ASSERT_NE(packs, nullptr);
    Frames(0.5f);
    ASSERT_EQ(packs->GetPages()->GetPageCount(), 2);
    auto* pager = dynamic_cast<QOR::JCGUI_PageNumber*>(packs->GetGuiTree().FindById(20));
    ASSERT_NE(pager, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    // Where gives the screen point of the pager's next button, and Click sends a real pointer
    // click there rather than calling the button.
    Where(&pager->GetNextButton(), x, y);
    Click(x, y);
    Frames(1.5f);
    const int32_t page = passed ? 1 : 0;
    EXPECT_EQ(packs->GetPages()->GetCurrentPage(), page);
    EXPECT_EQ(pager->GetCurrentPage(), page);
    // Before the tutorial is passed, the next button must still be enabled and not in state 4,
    // while both the pages and the pager stay on page 0. After it is passed, they move to page 1
    // and the button is expected disabled or in state 4.
    EXPECT_EQ(pager->GetNextButton().IsEnabled() && pager->GetNextButton().GetState() != 4, !passed);
    TearDown();
  }
}

TEST_F(PackPages, StepEventsDisableAndHideTheNamedWidgetsUntilTheStepCompletes) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  pugi::xml_document steps;
  // "title_top_1" and "packs_top_2" name windows whose names only begin with a shown window's
  // name, so packs widget 2 stays enabled. "mode_select_2" reaches mode_select's widget 2 even
  // though that window is not the one just opened.
  ASSERT_TRUE(steps.load_string(
      "<step open=\"open.packs\"><disable_gui><item value=\"packs_1\"/><item value=\"title_top_1\"/>"
      "<item value=\"packs_top_2\"/><item value=\"mode_select_2\"/></disable_gui>"
      "<hide_gui><item value=\"packs_10\"/></hide_gui></step>"));
  // The step is built from the XML element with index 0 and a null second argument. Its address is
  // then sent as the payload of the step events.
  JCTutorialStep step(0, nullptr, steps.document_element());
  auto* packs = dynamic_cast<gcWindow_Pack*>(Open("packs"));
  auto* mode = world.Windows().FindWindow("mode_select");
  QOR::JCEventBus& bus = *QOR::gcGlobals::Instance().GetEventBus();
  ::JCTutorialStep* payload = &step;
  // Only the started event applies the lists: widget 1 is disabled and widget 10 hidden, and the
  // pages stay on page 0.
  bus.SendStep(QOR::kEventTutorialStepStarted, false, payload);
  EXPECT_FALSE(packs->GetGuiTree().FindById(1)->IsEnabled());
  EXPECT_FALSE(packs->GetGuiTree().FindById(10)->IsVisible());
  EXPECT_TRUE(packs->GetGuiTree().FindById(2)->IsEnabled());  // "packs_top_2" is another window's
  EXPECT_FALSE(mode->GetGuiTree().FindById(2)->IsEnabled());
  EXPECT_EQ(packs->GetPages()->GetCurrentPage(), 0);
  // The completed event puts back both the disabled and the hidden widgets, in both windows.
  bus.SendStep(QOR::kEventTutorialStepCompleted, false, payload);
  EXPECT_TRUE(packs->GetGuiTree().FindById(1)->IsEnabled());
  EXPECT_TRUE(packs->GetGuiTree().FindById(10)->IsVisible());
  EXPECT_TRUE(mode->GetGuiTree().FindById(2)->IsEnabled());
  // A step started again and then ended by the tutorial finishing, with no completed event, must
  // also leave the widgets enabled.
  bus.SendStep(QOR::kEventTutorialStepStarted, false, payload);
  bus.Send(QOR::kEventTutorialFinished, false);
  EXPECT_TRUE(packs->GetGuiTree().FindById(1)->IsEnabled());
}

}  // namespace
}  // namespace qor_test

namespace qor_test {
namespace {

// The clickable buttons of a window's tree, in tree order.
void CollectButtons(const QOR::JC_GUI_OBJECT* widget, std::vector<int32_t>& ids) {
  // A null widget adds nothing. A hidden button is skipped, but its children are still visited, so
  // a visible button under a hidden parent is still collected.
  if (!widget) return;
  if (dynamic_cast<const QOR::JC_GUI_BUTTON5*>(widget) && widget->IsVisible()) ids.push_back(widget->GetId());
  for (const QOR::JC_GUI_OBJECT* child : widget->GetChildren()) CollectButtons(child, ids);
}

class Notices : public ChoiceScreensTest {};

// Every notice, question and message, opened from the screen that opens it in
// play: each of its buttons closes it (or leads on, closing it).
TEST_F(Notices, EachButtonOfEveryNoticeAndQuestionClosesIt) {
  // Each row names the edition, the window under test, and a closure that opens that window the
  // way the game does in play.
  struct Case {
    const char* edition;
    const char* window;
    std::function<void()> open;
  };
  // The packs are set up with Pack01 open and the tutorial passed, then the locked second pack is
  // clicked. The edition decides whether the lock notice or the purchase confirm opens.
  auto packs = [this] {
    world.player->OpenPack("Pack01", 0);
    world.player->SetPassedTutorial(true);
    auto* window = dynamic_cast<gcWindow_Pack*>(Open("packs"));
    ASSERT_NE(window, nullptr);
    Frames(0.5f);
    ClickItem(*PackItems(*window)[1]);  // a locked pack
  };
  // The closure returned here marks a level as running, opens the pause window, and clicks the
  // given button. Buttons 2, 4 and 5 lead to the three confirms listed below.
  auto pause = [this](int32_t button) {
    return [this, button] {
      world.game->levelRunning = true;
      ClickWidget(*Open("gameplay_pause"), button);
    };
  };
  // Opened by name by the game controller after a purchase or a refusal.
  auto byName = [this](const char* name) { return [this, name] { world.Windows().OpenWindow(name, false); }; };
  const Case cases[] = {
      {"pair", "pack_lock", packs},
      {"free", "pack_purchase_confirm", packs},
      {"pair", "mode_select_pack_lock",
       [this] { ClickWidget(*Open("mode_select"), SG_WINDOW_GAME_MODE::kButtonHard); }},
      {"pair", "levels_confirm_from_begin",
       [this] {
         // Hard Pack01 is given two levels, with only level 1 scored {5}. Clicking level 0 then
         // asks whether to start from the beginning.
         world.player->SetDifficulty(1);
         world.player->OpenPack("Pack01", 1);
         QOR::gPackProgress* progress = world.player->FindPackProgress("Pack01", 1);
         progress->levels.assign(2, QOR::gLevelInfo());
         progress->levels[1].progress = {5};
         world.Packs().SetCurrentPackName("Pack01");
         auto* levels = dynamic_cast<QOR::SG_WINDOW_LEVEL*>(Open("levels"));
         ASSERT_NE(levels, nullptr);
         Frames(0.5f);
         ClickItem(*levels->GetLevelPages()->GetItems()[0]);
       }},
      {"pair", "title_exit",
       [this] {
         QOR::JCWindow* title = Open("title");
         Frames(0.6f);  // the bar above it moves in
         ClickWidget(*title, QOR::SG_WINDOW_TITLE::kExitId);
       }},
      {"pair", "gameplay_restart_confirm", pause(2)},
      {"pair", "gameplay_levels_confirm", pause(4)},
      {"pair", "gameplay_menu_confirm", pause(5)},
      {"pair", "purchase_success", byName("purchase_success")},
      {"pair", "money_not_enough", byName("money_not_enough")},
      {"free", "purchase_fail", byName("purchase_fail")},
  };
  // First the window is found in a fresh world, before anything opens it, to list its visible
  // buttons. Then, for each button, the world is rebuilt, the window is opened the game's way, and
  // that one button is clicked.
  for (const Case& c : cases) {
    Start(c.edition);
    const QOR::JCWindow* window = world.Windows().FindWindow(c.window);
    ASSERT_NE(window, nullptr) << c.window;
    std::vector<int32_t> buttons;
    CollectButtons(window->GetGuiTree().GetRoot(), buttons);
    EXPECT_FALSE(buttons.empty()) << c.window << " has no button to close it";
    TearDown();
    for (const int32_t button : buttons) {
      SCOPED_TRACE(std::string(c.window) + " button " + std::to_string(button));
      Start(c.edition);
      c.open();
      Frames(0.5f);
      EXPECT_TRUE(world.IsOpen(c.window)) << "not opened as the game opens it";
      // When the closure fails to open the window, the failure is already reported. The click is
      // skipped, since FindWindow alone would not prove the window is on screen.
      if (!world.IsOpen(c.window)) {
        TearDown();
        continue;
      }
      ClickWidget(*world.Windows().FindWindow(c.window), button);
      Frames(0.5f);
      EXPECT_FALSE(world.IsOpen(c.window));
      TearDown();
    }
  }
}

}  // namespace
}  // namespace qor_test
