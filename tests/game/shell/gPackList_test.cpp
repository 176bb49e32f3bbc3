#include "game/shell/gPackList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCGuiLoader.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "tests/game/FixturePacks.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

namespace fs = std::filesystem;
using QOR::gPackList;

// A working folder whose Resources hold the hand-made Pack01 and Pack02 of
// FixturePacks.h, and a Pack04 after a gap.
class PackFolder {
 public:
  PackFolder() {
    const fs::path packs = qor_test::FixturePacks();
    fs::create_directories(folder_.Path("Resources"));
    for (const char* pack : {"Pack01", "Pack02"}) {
      fs::copy(packs / pack, fs::path(folder_.Path("Resources")) / pack, fs::copy_options::recursive);
    }
    fs::copy(packs / "Pack02", fs::path(folder_.Path("Resources")) / "Pack04", fs::copy_options::recursive);
    QOR::JCFileSystem::Instance().Init(folder_.Path());
  }
  ~PackFolder() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
  }
  std::string Resources() const { return folder_.Path("Resources"); }

 private:
  qor_test::TempFolder folder_;
};

class RecordingPages : public QOR::gILevelPages {
 public:
  explicit RecordingPages(int* loads) : loads_(loads) {}
  void Load(const pugi::xml_node& levels, const QOR::JCStringTable*) override {
    if (std::string(levels.name()) == "levels") ++*loads_;
  }

 private:
  int* loads_;
};

TEST(gPackList, PacksEndAtTheFirstGap) {
  QOR::RegisterGuiTypes();
  PackFolder folder;
  QOR::JCResourceRepository repository;
  gPackList packs(repository, nullptr);
  packs.Load(folder.Resources());
  ASSERT_EQ(packs.GetPackCount(), 2);
  const QOR::gPackInfo* first = packs.GetPack(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "Pack01");
  EXPECT_EQ(first->GetFolder(), "Pack01");
  EXPECT_EQ(first->GetNumber(), 0);
  EXPECT_EQ(first->GetNameInGame(), "pack_01_name");
  EXPECT_EQ(first->GetLevelCount(), 3);
  EXPECT_EQ(first->GetLevel(0)->GetFile(), "level01.xml");
  EXPECT_EQ(first->GetLevel(0)->GetSpecialCardCount(), 3);
  EXPECT_EQ(first->GetSpecialCardTotal(), 10);
  EXPECT_EQ(first->GetLevel(3), nullptr);
  EXPECT_TRUE(first->IsShowLevelNumber());
  EXPECT_FLOAT_EQ(first->GetSize().x, 200.0f);
  EXPECT_EQ(first->GetInAppKey(), "");
  EXPECT_NE(first->GetRoot()->FindById(1), nullptr);  // the pack's own GUI
  EXPECT_EQ(std::string(first->GetLevelsLayout().name()), "levels");
  EXPECT_EQ(packs.GetPack(2), nullptr);
  EXPECT_EQ(packs.GetPack(-1), nullptr);
  EXPECT_EQ(packs.FindPack("Pack02"), packs.GetPack(1));
  EXPECT_EQ(packs.FindPack("Pack04"), nullptr);
}

TEST(gPackList, FolderNames) {
  EXPECT_EQ(gPackList::FolderName(1), "Pack01");
  EXPECT_EQ(gPackList::FolderName(9), "Pack09");
  EXPECT_EQ(gPackList::FolderName(10), "Pack10");
}

TEST(gPackList, CurrentPackProductsAndScores) {
  QOR::RegisterGuiTypes();
  PackFolder folder;
  QOR::JCResourceRepository repository;
  int pageLoads = 0;
  gPackList packs(repository, nullptr);
  packs.SetLevelPagesFactory([&] { return std::make_unique<RecordingPages>(&pageLoads); });
  QOR::gPlayer_Solitaire player;
  packs.SetPlayerSource([&] { return &player; });
  packs.Load(folder.Resources());
  EXPECT_EQ(pageLoads, 2);
  EXPECT_NE(packs.GetPack(0)->GetLevelPages(), nullptr);

  EXPECT_EQ(packs.GetCurrentPackNumber(), -1);
  EXPECT_EQ(packs.GetCurrentLevel(), nullptr);
  packs.SetCurrentPackByIndex(5);
  EXPECT_EQ(packs.GetCurrentPackName(), "");
  packs.SetCurrentPackByIndex(1);
  EXPECT_EQ(packs.GetCurrentPackName(), "Pack02");
  EXPECT_EQ(packs.GetCurrentPackNumber(), 1);
  packs.SetCurrentLevelIndex(1);
  ASSERT_NE(packs.GetCurrentLevel(), nullptr);
  EXPECT_EQ(packs.GetCurrentLevel()->GetSpecialCardCount(), 5);

  // Either of the two blank-separated products unlocks Pack02.
  for (const char* product : {"pack02_unlock", "all_packs_unlock"}) {
    const auto found = packs.FindPacksByInAppKey(product);
    ASSERT_EQ(found.size(), 1u) << product;
    EXPECT_EQ(found[0]->GetName(), "Pack02");
  }
  EXPECT_TRUE(packs.FindPacksByInAppKey("nothing").empty());

  // Scores: Pack01 needs 8 (6 when the edition sells products).
  EXPECT_EQ(packs.GetScoreMissing("Pack01", 0), 0);  // no record
  player.OpenPack("Pack01", 0);
  player.GetLevelInfo("Pack01", 0, 0)->progress = {2, 3};
  EXPECT_EQ(packs.GetScoreMissing("Pack01", 0), 3);
  QOR::gPackInfo::SetInAppEdition(true);
  EXPECT_EQ(packs.GetScoreMissing("Pack01", 0), 1);
  QOR::gPackInfo::SetInAppEdition(false);
  EXPECT_EQ(packs.GetScoreMissing("Nope", 0), 0);
  EXPECT_FALSE(packs.AllPacksWon(0));
  player.GetLevelInfo("Pack01", 0, 0)->progress = {4, 4};
  EXPECT_EQ(packs.GetScoreMissing("Pack01", 0), 0);
  EXPECT_FALSE(packs.AllPacksWon(0));  // Pack02 has no record
  player.OpenPack("Pack02", 0);
  player.GetLevelInfo("Pack02", 0, 0)->progress = {9};
  EXPECT_TRUE(packs.AllPacksWon(0));
  EXPECT_FALSE(packs.AllPacksWon(1));

  packs.SetCurrentPackName("Pack02");
  packs.SetCurrentLevelIndex(0);
  ASSERT_NE(packs.GetCurrentLevelInfo(), nullptr);
  EXPECT_EQ(packs.GetCurrentLevelInfo()->GetProgress(0), 9u);

  // A level file played from the command line is shown as the pack's level
  // but reaches none of the player's records; choosing a pack or a level
  // again ends it.
  packs.SetPlayingLevelFile(true);
  EXPECT_EQ(packs.GetCurrentPackName(), "Pack02");
  EXPECT_EQ(packs.GetCurrentLevelIndex(), 0);
  EXPECT_EQ(packs.GetCurrentPackProgress(), nullptr);
  EXPECT_EQ(packs.GetCurrentLevelInfo(), nullptr);
  EXPECT_NE(packs.GetPackProgress("Pack02", 0), nullptr);  // the records themselves stay
  const std::function<void()> choices[] = {[&] { packs.SetCurrentPackName("Pack02"); },
                                           [&] { packs.SetCurrentPackByIndex(1); },
                                           [&] { packs.SetCurrentLevelIndex(0); }};
  for (const auto& choose : choices) {
    packs.SetPlayingLevelFile(true);
    choose();
    EXPECT_FALSE(packs.IsPlayingLevelFile());
    ASSERT_NE(packs.GetCurrentLevelInfo(), nullptr);
  }

  // Completed packs, counted against the packs that still exist.
  const auto totals = [&](const std::string& name) {
    const QOR::gPackInfo* pack = packs.FindPack(name);
    return pack ? pack->GetSpecialCardTotal() : -1;
  };
  player.GetLevelInfo("Pack01", 0, 0)->progress = {10};  // all 10 special cards of Pack01
  EXPECT_EQ(player.CountPacksCompleted(0, totals), 2);     // and Pack02's 9
  player.OpenPack("Pack03", 0);                           // a record of a pack the data no longer has
  EXPECT_EQ(player.CountPacksCompleted(0, totals), 2);
}

// What the game ships, as the game reads it: at least four packs, each of ten
// levels with ten special cards (every level is a bowling frame of ten pins),
// a score to win that the pack's cards can reach, and a first pack that no
// product has to open.
TEST(gPackList, TheShippedPacksHoldTenLevelsOfTenSpecialCardsEach) {
  QOR::RegisterGuiTypes();
  QOR::JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
  QOR::JCResourceRepository repository;
  {
    gPackList packs(repository, nullptr);
    packs.Load(std::string(QOR_TEST_SOURCE_DIR) + "/Resources");
    EXPECT_GE(packs.GetPackCount(), 4);
    for (int p = 0; p < packs.GetPackCount(); ++p) {
      const QOR::gPackInfo* pack = packs.GetPack(p);
      SCOPED_TRACE(pack->GetName());
      EXPECT_EQ(pack->GetName(), gPackList::FolderName(p + 1));
      ASSERT_EQ(pack->GetLevelCount(), 10);
      for (int l = 0; l < pack->GetLevelCount(); ++l) EXPECT_EQ(pack->GetLevel(l)->GetSpecialCardCount(), 10) << l;
      EXPECT_EQ(pack->GetSpecialCardTotal(), 100);
      for (const bool inApp : {false, true}) {
        QOR::gPackInfo::SetInAppEdition(inApp);
        EXPECT_GT(pack->GetScoreToWin(), 0);
        EXPECT_LE(pack->GetScoreToWin(), pack->GetSpecialCardTotal());
      }
      QOR::gPackInfo::SetInAppEdition(false);
    }
    ASSERT_NE(packs.GetPack(0), nullptr);
    EXPECT_TRUE(packs.GetPack(0)->GetInAppKeys().empty());
  }
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
}

TEST(gPackList, EmptyListIsAllWon) {
  qor_test::TempFolder folder;
  QOR::JCResourceRepository repository;
  gPackList packs(repository, nullptr);
  packs.Load(folder.Path());
  EXPECT_EQ(packs.GetPackCount(), 0);
  EXPECT_TRUE(packs.AllPacksWon(0));
}

}  // namespace
