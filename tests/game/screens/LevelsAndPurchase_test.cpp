/*
 * Tests of the levels screen, its score lines and the pack purchase window, each built through the
 * ChoiceScreensTest world for one edition. Each test sets a pack's progress (records, last level,
 * difficulty) directly on the player, opens a window by name, runs frames and clicks, then reads
 * label text, open windows and the game's recorded starts, sounds and interstitials. Tests that
 * loop over cases call Start at the top of each case and TearDown at its end, so every case begins
 * from a fresh world. The last fixture loads the shipped packs and checks that every level and
 * score line can be reached on a 1024 by 768 screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/gameplay/gcScoreText.h"
#include "game/screens/SG_WINDOW_LEVEL.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gcGameWindows.h"
#include "game/screens/gcScreenSupport.h"
#include "game/screens/gcWindow_PackBuy.h"
#include "game/shell/gPackProgress.h"
#include "tests/game/screens/ChoiceScreensTest.h"

namespace qor_test {
namespace {

using QOR::gLevel_Item;
using QOR::gLevel_Score_Item;
using QOR::gPages_Level;
using QOR::SG_WINDOW_LEVEL;

std::wstring LabelText(const QOR::JCGuiTree* tree, int32_t id) {
  const QOR::JC_GUI_WLABEL* label = tree ? QOR::screens::Label(*tree, id) : nullptr;
  return label ? label->GetText() : L"<none>";
}

// The current pack name has to be set before "levels" opens, because the window fills its pages
// from that pack.
class Levels : public ChoiceScreensTest {
 protected:
  // Opens "levels" on Pack01 as the packs window does.
  SG_WINDOW_LEVEL* OpenLevels() {
    world.Packs().SetCurrentPackName("Pack01");
    return dynamic_cast<SG_WINDOW_LEVEL*>(Open("levels"));
  }
  // Each page item is cast to gLevel_Item, and an item of another type becomes a null entry in the
  // result.
  std::vector<gLevel_Item*> Items(SG_WINDOW_LEVEL& window) {
    std::vector<gLevel_Item*> items;
    for (const auto& item : window.GetLevelPages()->GetItems()) items.push_back(dynamic_cast<gLevel_Item*>(item.get()));
    return items;
  }
  // The right side of a level's score text is its count of special cards, as text.
  static std::wstring Max(const QOR::gPackInfo& pack, int level) {
    return std::to_wstring(pack.GetLevel(level)->GetSpecialCardCount());
  }
};

// Each column of the score lines (level, throws, score) has its heading
// above the first line, below the pack's total.
TEST_F(Levels, TheScoreColumnsHaveHeadings) {
  Start("pair");
  SG_WINDOW_LEVEL* levels = OpenLevels();
  ASSERT_NE(levels, nullptr);
  ASSERT_NE(levels->GetScorePages(), nullptr);
  ASSERT_FALSE(levels->GetScorePages()->GetItems().empty());
  const QOR::JCGuiTree* line = levels->GetScorePages()->GetItems().front()->GetTree();
  ASSERT_NE(line, nullptr);
  const QOR::JC_GUI_OBJECT* total = levels->GetGuiTree().FindById(SG_WINDOW_LEVEL::kLabelTotal);
  ASSERT_NE(total, nullptr);
  // Headings are looked for between this y and the first line's cells; a smaller y lies higher on
  // the screen.
  const float totalY = total->GetTransform()->GetWorld().position.y;
  for (int32_t column = 1; column <= 3; ++column) {
    SCOPED_TRACE(column);
    const QOR::JC_GUI_OBJECT* cell = line->FindById(column);
    ASSERT_NE(cell, nullptr);
    const QOR::JS_TRANSFORM3 at = cell->GetTransform()->GetWorld();
    bool headed = false;
    // A depth-first walk over every widget of the window, which stops at the first visible label
    // with text that heads this column.
    std::vector<const QOR::JC_GUI_OBJECT*> walk = {levels->GetGuiTree().GetRoot()};
    while (!walk.empty() && !headed) {
      const QOR::JC_GUI_OBJECT* widget = walk.back();
      walk.pop_back();
      for (const QOR::JC_GUI_OBJECT* child : widget->GetChildren()) walk.push_back(child);
      const auto* label = dynamic_cast<const QOR::JC_GUI_WLABEL*>(widget);
      if (!label || label->GetText().empty() || !label->IsVisible()) continue;
      const QOR::JS_TRANSFORM3 heading = label->GetTransform()->GetWorld();
      // A heading counts when it sits within 2 units of the cell's x, above the cell and below the
      // total; a label at x 101 for a cell at x 100 passes, one at x 103 fails.
      headed = std::abs(heading.position.x - at.position.x) < 2.0f && heading.position.y < at.position.y &&
               heading.position.y > totalY;
    }
    EXPECT_TRUE(headed) << "no heading above column " << column;
  }
}

TEST_F(Levels, ItemsShowTheirScoreAndLockForTheProfile) {
  struct Case {
    const char* name;
    int difficulty;
    std::vector<std::vector<uint32_t>> records;  // levels with a record
    int lastLevel;
    std::vector<bool> open;
  };
  // Each inner vector holds one level's throws, and open gives the state expected for each of the
  // pack's three levels. In the easy cases a level is open when it has a record; in the hard case
  // with last_level 0, only levels 0 and 1 are open even though level 2 has a record.
  const Case cases[] = {
      {"easy, first level played", 0, {{3, 4}}, 0, {true, false, false}},
      {"easy, two levels", 0, {{3, 4}, {1}}, 0, {true, true, false}},
      {"hard after level 0", 1, {{3, 4}, {1}, {2}}, 0, {true, true, false}},
      // "last_level" -1: every level with a record shows open.
      {"hard, no last level", 1, {{3, 4}, {1}, {2}}, -1, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("pair");
    world.player->SetDifficulty(c.difficulty);
    world.player->OpenPack("Pack01", c.difficulty);
    QOR::gPackProgress* progress = world.player->FindPackProgress("Pack01", c.difficulty);
    // Any levels OpenPack recorded are dropped, so only this case's records exist.
    progress->levels.clear();
    for (const auto& throws : c.records) {
      QOR::gLevelInfo info;
      info.is_open = true;
      info.progress = throws;
      progress->levels.push_back(info);
    }
    progress->last_level = c.lastLevel;
    SG_WINDOW_LEVEL* levels = OpenLevels();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->GetLevelPages(), nullptr);
    const QOR::gPackInfo& pack = *world.Packs().FindPack("Pack01");
    const std::vector<gLevel_Item*> items = Items(*levels);
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(items[i]->IsOpen(), c.open[i]);
      EXPECT_EQ(items[i]->GetTree()->GetRoot()->IsEnabled(), c.open[i]);
      std::wstring score;
      // The expected score is the sum of the throws, a slash and the special card count, e.g. {3,
      // 4} gives "7/" plus that count; a level with no record expects empty text.
      if (i < c.records.size()) {
        uint32_t sum = 0;
        for (uint32_t v : c.records[i]) sum += v;
        score = std::to_wstring(sum) + L"/" + Max(pack, static_cast<int>(i));
      }
      EXPECT_EQ(LabelText(items[i]->GetTree(), gLevel_Item::kLabelScore), score);
      // The pack shows its level numbers, open or not.
      EXPECT_EQ(LabelText(items[i]->GetTree(), gLevel_Item::kLabelNumber), std::to_wstring(i + 1));
    }
    EXPECT_EQ(LabelText(&levels->GetGuiTree(), SG_WINDOW_LEVEL::kLabelPackName), L"First Steps");
    EXPECT_EQ(LabelText(&levels->GetGuiTree(), SG_WINDOW_LEVEL::kLabelTotal), std::to_wstring(progress->GetTotalScore()));
    // A fresh world per case means this single entry comes from the one opening of the levels
    // screen.
    EXPECT_EQ(world.game->interstitials, std::vector<std::string>{"LevelsScreen"});
    TearDown();
  }
}

TEST_F(Levels, AClickStartsOnlyALevelThePlayerMayPlay) {
  struct Case {
    const char* name;
    int difficulty;
    int records;
    int lastLevel;
    int clicked;
    int started;     // -1: none
    bool confirm;    // "levels_confirm_from_begin" opens
  };
  // clicked is the item index and started the level expected to start. In easy, a level with a
  // record starts and one without does nothing; in hard, only last_level + 1 starts, and clicking
  // level 0 when a later level has been played opens the confirm window instead.
  const Case cases[] = {
      {"easy, played level", 0, 2, 0, 1, 1, false},
      {"easy, closed level", 0, 1, 0, 2, -1, false},
      {"hard, the level after the last", 1, 3, 1, 2, 2, false},
      {"hard, another level", 1, 3, 0, 2, -1, false},
      {"hard, the first level with the second played", 1, 3, 1, 0, -1, true},
      {"hard, the first level alone", 1, 1, 0, 0, 0, false},
      // The click compares with "last_level" + 1 even for -1: only level 0 starts.
      {"hard, no last level", 1, 3, -1, 1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("pair");
    world.player->SetDifficulty(c.difficulty);
    world.player->OpenPack("Pack01", c.difficulty);
    QOR::gPackProgress* progress = world.player->FindPackProgress("Pack01", c.difficulty);
    // records gives how many default level entries the pack progress holds.
    progress->levels.assign(static_cast<size_t>(c.records), QOR::gLevelInfo());
    progress->last_level = c.lastLevel;
    SG_WINDOW_LEVEL* levels = OpenLevels();
    // Frames run before the click and again after it, so the start request and any confirm window
    // have time to appear.
    Frames(0.5f);
    ClickItem(*Items(*levels)[static_cast<size_t>(c.clicked)]);
    Frames(1.0f);
    EXPECT_EQ(world.IsOpen("levels_confirm_from_begin"), c.confirm);
    if (c.started < 0) {
      EXPECT_TRUE(world.game->starts.empty());
    } else {
      ASSERT_EQ(world.game->starts.size(), 1u);
      EXPECT_EQ(world.game->starts[0].first, c.started);
      // Every start recorded here carries an empty second value.
      EXPECT_EQ(world.game->starts[0].second, "");
      // The click's sound is the last one heard once the level starts.
      EXPECT_EQ(world.game->sounds.back(), "btnclick");
    }
    TearDown();
  }
}

TEST_F(Levels, FromTheBeginningResetsThePackAndStartsItsFirstLevel) {
  Start("pair");
  world.player->SetDifficulty(1);
  world.player->OpenPack("Pack01", 1);
  QOR::gPackProgress* progress = world.player->FindPackProgress("Pack01", 1);
  progress->levels.assign(3, QOR::gLevelInfo());
  progress->levels[1].progress = {5};
  progress->last_level = 1;
  SG_WINDOW_LEVEL* levels = OpenLevels();
  Frames(0.5f);
  ClickItem(*Items(*levels)[0]);
  Frames(0.5f);
  ASSERT_TRUE(world.IsOpen("levels_confirm_from_begin"));
  // Widget 3 of the confirm window is its accepting button.
  ClickWidget(*world.Windows().FindWindow("levels_confirm_from_begin"), 3);
  Frames(0.5f);
  ASSERT_EQ(world.game->starts.size(), 1u);
  EXPECT_EQ(world.game->starts[0].first, 0);
  // After the reset the progress holds only the first level's entry and no score.
  EXPECT_EQ(progress->levels.size(), 1u);  // reset: only the first level open
  EXPECT_EQ(progress->GetTotalScore(), 0);
}

// The pack keeps its level pages whatever happens to the window that showed them.
TEST_F(Levels, TheLevelPagesStayThePacksWhenTheWindowGoes) {
  Start("pair");
  world.player->OpenPack("Pack01", 0);
  world.Packs().SetCurrentPackName("Pack01");
  // The window is built here from its XML rather than opened through the manager, so the test owns
  // it and can delete it while it is open.
  pugi::xml_document* description = world.Repository().AcquireXml("data/share/main/other levels.xml");
  ASSERT_NE(description, nullptr);
  std::unique_ptr<QOR::JCWindow> window = QOR::CreateGameWindow(*description);
  world.Repository().ReleaseByData(description);
  auto* levels = dynamic_cast<SG_WINDOW_LEVEL*>(window.get());
  ASSERT_NE(levels, nullptr);
  levels->Prepare();
  levels->Open(true);
  // The pages belong to the pack: the window shows the same object the pack returns.
  auto* pages = dynamic_cast<gPages_Level*>(world.Packs().FindPack("Pack01")->GetLevelPages());
  ASSERT_EQ(levels->GetLevelPages(), pages);
  const size_t bots = levels->GetEventBots().Size();
  // Hidden: the pages leave the window's bots.
  levels->Close(true);
  // Ten updates give the hide time to finish; by then the window has dropped its pages and one
  // event bot.
  for (int frame = 0; frame < 10; ++frame) levels->Update();
  EXPECT_EQ(levels->GetLevelPages(), nullptr);
  EXPECT_EQ(levels->GetEventBots().Size(), bots - 1);
  // Shown again and deleted while open: the pack's pages live on.
  levels->Open(true);
  // Deleting the window while it is open must leave the pack's pages in place with their three
  // items.
  window.reset();
  ASSERT_EQ(world.Packs().FindPack("Pack01")->GetLevelPages(), pages);
  EXPECT_EQ(pages->GetItems().size(), 3u);
  // Refresh is called on the pages after their window is gone, so they must still work on their
  // own.
  pages->Refresh();
}

// A score layout that names no file gives a window without score pages; the
// empty key used to reach the configuration guard, which ends the game with a
// message that names nothing.
TEST_F(Levels, AScoreLayoutWithoutAFileGivesNoScorePages) {
  Start("pair");
  pugi::xml_document* shipped = world.Repository().AcquireXml("data/share/main/other levels.xml");
  ASSERT_NE(shipped, nullptr);
  pugi::xml_document description;
  // The test edits a copy, so the repository's document stays as shipped for other windows.
  description.append_copy(shipped->document_element());
  world.Repository().ReleaseByData(shipped);
  pugi::xml_node layout = description.document_element().child("gPagesScore");
  ASSERT_TRUE(layout);
  std::unique_ptr<QOR::JCWindow> withFile = QOR::CreateGameWindow(description);
  ASSERT_NE(dynamic_cast<SG_WINDOW_LEVEL*>(withFile.get()), nullptr);
  // With the file attribute present the same description does give score pages.
  EXPECT_NE(dynamic_cast<SG_WINDOW_LEVEL*>(withFile.get())->GetScorePages(), nullptr);
  // Only the file attribute is removed; the gPagesScore node stays in the description.
  layout.remove_attribute("file");
  std::unique_ptr<QOR::JCWindow> window = QOR::CreateGameWindow(description);
  auto* levels = dynamic_cast<SG_WINDOW_LEVEL*>(window.get());
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->GetScorePages(), nullptr);
}

TEST(LevelScoreText, ThrowsAsTheEditionCountsThem) {
  // The levels screen shows the score text of the level's own formatter:
  // without the bowling edition selected, the sum and the maximum.
  EXPECT_EQ(QOR::FormatBowlingScore({5, 7}, 20, L"/"), L"12/20");
  // With no throws the sum is 0.
  EXPECT_EQ(QOR::FormatBowlingScore({}, 9, L" of "), L"0 of 9");
}

class LevelScores : public ChoiceScreensTest {
 protected:
  // Builds an XML WLABEL with the given id and empty text, so anything it shows afterwards comes
  // from Refresh.
  static std::string Label(int id) {
    return "<WLABEL ID=\"" + std::to_string(id) +
           "\" FONT=\"data/share/font font_small.xml\" FONT_TEXTURE=\"data/share/font font_small.png\" TEXT=\"\"/>";
  }
};

TEST_F(LevelScores, BowlingThrowsAndThePackScoreUpToTheLevel) {
  struct Case {
    std::vector<uint32_t> throws;
    const char* separator;
    std::wstring shown;
  };
  // X marks a strike; with "," as the separator the throws are joined by it.
  const Case cases[] = {
      {{10}, "", L"X"},
      {{3, 4}, ",", L"3,4"},
      {{7, 3}, "", L"7/"},     // two characters: the spare's "/" is the last and stays
      {{3, 7, 5}, "", L"3 5"}, // three: the "/" in the middle becomes a gap
      {{}, "", L""},
  };
  Start("bowling");
  world.player->OpenPack("Pack01", 0);
  QOR::gPackProgress* progress = world.player->FindPackProgress("Pack01", 0);
  const QOR::gPackInfo* pack = world.Packs().FindPack("Pack01");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.separator) + " " + std::to_string(c.throws.size()));
    pugi::xml_document layout;
    // The item holds three labels with ids 1 to 3; the test reads them through the item's level,
    // throws and score constants.
    ASSERT_TRUE(layout.load_string(
        (std::string("<item size=\"300 30\" level=\"1\" spaces=\"") + c.separator +
         "\"><GUI>" + Label(1) + Label(2) + Label(3) + "</GUI></item>")
            .c_str()));
    gLevel_Score_Item item(layout.document_element(), nullptr);
    // A single level entry is set for each case, replacing the previous case's.
    progress->levels.assign(1, QOR::gLevelInfo());
    progress->levels[0].progress = c.throws;
    item.Refresh(progress, pack);
    EXPECT_EQ(LabelText(item.GetTree(), gLevel_Score_Item::kLabelLevel), L"1");
    EXPECT_EQ(LabelText(item.GetTree(), gLevel_Score_Item::kLabelThrows), c.shown);
    // An empty throws text pairs with a score of "0"; otherwise the label shows the progress score
    // of level 0.
    EXPECT_EQ(LabelText(item.GetTree(), gLevel_Score_Item::kLabelScore),
              c.shown.empty() ? L"0" : std::to_wstring(progress->GetScore(0)));
  }
}

TEST_F(LevelScores, ShippedLinesShowTheCountOfItsMaximumOrTheBowlingMarks) {
  // The shipped score lines, as each edition shows them: a count of the
  // level's special cards (three in this pack) in the pair and chain
  // editions, gapped marks in the bowling edition.
  struct Case {
    const char* edition;
    std::vector<uint32_t> throws;
    std::wstring shown;
  };
  // The pair and chain lines read taken over three, so {2, 1} gives "3/3". The bowling lines space
  // their marks, and a spare shows as "/".
  const Case cases[] = {
      {"pair", {1, 1}, L"2/3"},    {"chain", {0}, L"0/3"},       {"chain", {2, 1}, L"3/3"},
      {"bowling", {10}, L"X"},     {"bowling", {7, 2}, L"7 2"},  {"bowling", {3, 7, 5}, L"3 / 5"},
      {"bowling", {7, 3}, L"7 /"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + std::to_string(c.throws.size()));
    Start(c.edition);
    world.player->OpenPack("Pack01", 0);
    QOR::gPackProgress* progress = world.player->FindPackProgress("Pack01", 0);
    ASSERT_NE(progress, nullptr);
    const QOR::gPackInfo* pack = world.Packs().FindPack("Pack01");
    ASSERT_NE(pack, nullptr);
    pugi::xml_document* shipped = world.Repository().AcquireXml("data/share/main/other pages_level_scores.xml");
    ASSERT_NE(shipped, nullptr);
    {
      // The item sits in its own block, so it is gone before the document it was built from is
      // released.
      gLevel_Score_Item item(shipped->document_element().child("item"), nullptr);
      progress->levels.assign(1, QOR::gLevelInfo());
      progress->levels[0].progress = c.throws;
      item.Refresh(progress, pack);
      EXPECT_EQ(LabelText(item.GetTree(), gLevel_Score_Item::kLabelThrows), c.shown);
    }
    world.Repository().ReleaseByData(shipped);
    TearDown();
  }
}

class PackPurchase : public ChoiceScreensTest {};

TEST_F(PackPurchase, FillsItselfFromThePacksKeysAndLetsItsPicturesGoHoweverItCloses) {
  enum class How { kCloseButton, kRestoreButton, kClosedByTheGame };
  // Assigned again in every pass; it keeps a pointer to the window's image so the texture can be
  // checked after the window closes.
  const QOR::JC_GUI_IMAGE* image = nullptr;
  for (How how : {How::kCloseButton, How::kRestoreButton, How::kClosedByTheGame}) {
    SCOPED_TRACE(static_cast<int>(how));
    Start("free");
    world.Packs().SetCurrentPackName("Pack03");
    auto* buy = dynamic_cast<QOR::gcWindow_PackBuy*>(Open("pack_purchase"));
    ASSERT_NE(buy, nullptr);
    image = buy->GetThisImage();
    ASSERT_NE(image, nullptr);
    // Pack03's keys choose the star picture for the pack and the trophy picture for the bundle.
    EXPECT_EQ(image->GetTextureName(), "data/share/image/gui icon_star.png");
    EXPECT_EQ(buy->GetBundleImage()->GetTextureName(), "data/share/image/gui icon_trophy.png");
    EXPECT_GT(Users("data/share/image/gui icon_star.png"), 0);
    EXPECT_GT(Users("data/share/image/gui icon_trophy.png"), 0);
    const QOR::JCGuiTree& tree = buy->GetGuiTree();
    // The labels with ids 3, 6 and 9 show the prices, and each reads "TEST" in this world.
    for (int32_t price : {3, 6, 9}) EXPECT_EQ(LabelText(&tree, price), L"TEST") << price;
    EXPECT_EQ(LabelText(&tree, QOR::gcWindow_PackBuy::kLabelTitle), L"Unlock Pack03");
    EXPECT_EQ(LabelText(&tree, QOR::gcWindow_PackBuy::kLabelBundle), L"Three packs at once");
    switch (how) {
      case How::kCloseButton: ClickWidget(*buy, QOR::gcWindow_PackBuy::kButtonClose); break;
      case How::kRestoreButton: ClickWidget(*buy, QOR::gcWindow_PackBuy::kButtonRestore); break;
      // The game closes the window through the manager without a click, the third way the pictures
      // must be let go.
      case How::kClosedByTheGame: world.Windows().CloseWindow("pack_purchase", false); break;
    }
    Frames(1.0f);
    EXPECT_FALSE(world.IsOpen("pack_purchase"));
    // Whichever way it closed, neither texture has a user left, and the kept image has fallen back
    // to the lock picture.
    EXPECT_EQ(Users("data/share/image/gui icon_star.png"), 0);
    EXPECT_EQ(Users("data/share/image/gui icon_trophy.png"), 0);
    EXPECT_EQ(image->GetTextureName(), "data/share/image/gui icon_lock.png");
    TearDown();
  }
}

TEST_F(PackPurchase, BuysThePackOrTheBundleThroughTheCatalogue) {
  Start("free");
  world.Packs().SetCurrentPackName("Pack03");
  auto* buy = dynamic_cast<QOR::gcWindow_PackBuy*>(Open("pack_purchase"));
  ASSERT_NE(buy, nullptr);
  // Widget 5 starts a purchase; the freeze window shows while it runs and is gone 2.5 seconds
  // later.
  ClickWidget(*buy, 5);
  Frames(0.5f);
  EXPECT_TRUE(world.IsOpen("shop_freeze"));
  Frames(2.5f);
  EXPECT_FALSE(world.IsOpen("shop_freeze"));
  // A pack with fewer keys than the button's index buys nothing.
  world.Packs().SetCurrentPackName("Pack01");
  // Buy is called directly with index 2 after the current pack has become Pack01.
  buy->Buy(2);
  Frames(0.5f);
  EXPECT_FALSE(world.IsOpen("shop_freeze"));
}

}  // namespace
}  // namespace qor_test

namespace qor_test {
namespace {

// The levels screen over the shipped packs.
class ShippedLevels : public ChoiceScreensTest {
 protected:
  // Set in the constructor so that it is already in place when Start loads the world.
  ShippedLevels() { shippedPacks = true; }

  // Where gives the centre of the item's root; half the item's size on each side must fit in 1024
  // by 768, so a 300 by 30 item centred at (150, 15) fits exactly and one at (149, 15) does not.
  static bool OnScreen(const QOR::JCPagesItem& item) {
    int32_t x = 0;
    int32_t y = 0;
    Where(item.GetTree()->GetRoot(), x, y);
    const int32_t w = item.GetSize().x / 2;
    const int32_t h = item.GetSize().y / 2;
    return x - w >= 0 && x + w <= 1024 && y - h >= 0 && y + h <= 768;
  }
};

// Every level of every shipped pack is reached by the pointer alone from the
// levels screen as it opens, and its score line can be read beside it.
TEST_F(ShippedLevels, EveryLevelIsClickedAndEveryScoreLineReadOnTheScreen) {
  for (const char* edition : {"pair", "bowling"}) {
    SCOPED_TRACE(edition);
    Start(edition);
    const int32_t packCount = world.Packs().GetPackCount();
    // Only the first six packs are required, but every pack present is walked, and each must have
    // exactly ten levels.
    ASSERT_GE(packCount, 6);
    for (int32_t p = 0; p < packCount; ++p) {
      const QOR::gPackInfo& pack = *world.Packs().GetPack(p);
      SCOPED_TRACE(pack.GetName());
      ASSERT_EQ(pack.GetLevelCount(), 10);
      // Every level open, each with a record of its own.
      world.player->OpenPack(pack.GetName(), 0);
      QOR::gPackProgress* progress = world.player->FindPackProgress(pack.GetName(), 0);
      progress->levels.assign(10, QOR::gLevelInfo());
      for (uint32_t i = 0; i < 10; ++i) {
        progress->levels[i].is_open = true;
        // Gives each level a record of its own, e.g. level 5 gets {2, 5}.
        progress->levels[i].progress = {i % 4 + 1, 5};
      }
      for (int32_t level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        world.Packs().SetCurrentPackName(pack.GetName());
        auto* levels = dynamic_cast<SG_WINDOW_LEVEL*>(Open("levels"));
        ASSERT_NE(levels, nullptr);
        Frames(0.5f);
        const auto& items = levels->GetLevelPages()->GetItems();
        ASSERT_EQ(items.size(), 10u);
        // The score lines are checked once per pack, when the screen first opens on it.
        if (level == 0) {
          // The ten score lines, each on the screen, apart from the others, and filled.
          const auto& lines = levels->GetScorePages()->GetItems();
          ASSERT_EQ(lines.size(), 10u);
          int32_t lastY = -1000;
          for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("score line " + std::to_string(i + 1));
            EXPECT_TRUE(OnScreen(*lines[i]));
            int32_t x = 0;
            int32_t y = 0;
            Where(lines[i]->GetTree()->GetRoot(), x, y);
            // Each line sits at least its own height below the one before; lastY starts at -1000
            // so the first line always passes.
            EXPECT_GE(y - lastY, lines[i]->GetSize().y);
            lastY = y;
            EXPECT_EQ(LabelText(lines[i]->GetTree(), gLevel_Score_Item::kLabelLevel), std::to_wstring(i + 1));
            EXPECT_NE(LabelText(lines[i]->GetTree(), gLevel_Score_Item::kLabelThrows), L"");
            EXPECT_NE(LabelText(lines[i]->GetTree(), gLevel_Score_Item::kLabelScore), L"");
          }
        }
        ASSERT_TRUE(OnScreen(*items[static_cast<size_t>(level)]));
        // Cleared so that the one start after this click is the only one counted.
        world.game->starts.clear();
        ClickItem(*items[static_cast<size_t>(level)]);
        Frames(1.0f);
        ASSERT_EQ(world.game->starts.size(), 1u);
        EXPECT_EQ(world.game->starts[0].first, level);
        // Starting a level leaves the clicked pack as the current pack.
        EXPECT_EQ(world.Packs().GetCurrentPackName(), pack.GetName());
        // The black screen is closed before the next round reopens the levels screen.
        world.Windows().CloseWindow("window_black_screen", true);
        Frames(0.5f);
      }
    }
    TearDown();
  }
}

}  // namespace
}  // namespace qor_test
