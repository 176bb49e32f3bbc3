// A start with a players file cut short by a crash: the file is moved aside,
// the player is told, and the template player of the shipped data is created.
#include <gtest/gtest.h>

#include <filesystem>

#include <pugixml.hpp>

#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

using QOR::gPlayer_Solitaire;
using qor_test::TempFolder;

std::unique_ptr<gPlayer_Solitaire> ShippedTemplate() {
  pugi::xml_document document;
  const std::string path = std::string(QOR_TEST_SOURCE_DIR) + "/Resources/data/share/main/other/player.xml";
  EXPECT_TRUE(document.load_file(path.c_str()));
  auto player = std::make_unique<gPlayer_Solitaire>();
  EXPECT_TRUE(player->LoadXml(document.document_element()));
  return player;
}

TEST(PlayersStart, ShippedTemplatePlayer) {
  const auto player = ShippedTemplate();
  EXPECT_FLOAT_EQ(player->GetSoundVolume(), 0.5f);
  EXPECT_FLOAT_EQ(player->GetMusicVolume(), 0.5f);
  EXPECT_TRUE(player->IsGameCursor());
  EXPECT_FALSE(player->HasPassedTutorial());
  EXPECT_EQ(player->GetPlist().Entries().size(), 14u);
  EXPECT_EQ(player->GetCounter("player_slots_amount"), 2);
  for (int difficulty : {0, 1}) {
    const QOR::gPackProgress* pack = player->FindPackProgress("Pack01", difficulty);
    ASSERT_NE(pack, nullptr) << difficulty;
    ASSERT_EQ(pack->levels.size(), 1u);
    EXPECT_TRUE(pack->levels[0].is_open);
  }
}

TEST(PlayersStart, TruncatedPlayersFileSurvivesAStart) {
  TempFolder folder;
  // A players file as a crash in the middle of an in-place write leaves it.
  QOR::JCPlayerManager before;
  auto* old = new gPlayer_Solitaire(*ShippedTemplate());
  old->SetName(L"Mia");
  old->AddCounter("player_money", 500);
  before.AddPlayer(old);
  const std::string whole = before.ToXmlText();
  const std::string cut = whole.substr(0, whole.size() / 2);
  TempFolder::Write(folder.Path("players.xml"), cut);

  // The start: load the players; none loaded, so the template player is made.
  QOR::JCPlayerManager manager;
  std::vector<std::string> told;
  manager.SetNotifier([&](const std::string& text) { told.push_back(text); });
  EXPECT_FALSE(manager.Load(folder.Path()));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(manager.GetLoadState(), QOR::JCPlayerManager::kUnreadable);
  ASSERT_EQ(manager.GetPlayerCount(), 0);
  auto* fresh = new gPlayer_Solitaire(*ShippedTemplate());
  ASSERT_TRUE(manager.AddPlayer(fresh));
  ASSERT_TRUE(manager.Save(folder.Path()));

  // The cut file is kept whole under its new name; the new file holds the template player.
  EXPECT_EQ(TempFolder::Read(manager.GetMovedAsidePath()), cut);
  QOR::JCPlayerManager next;
  next.SetNotifier([&](const std::string& text) { told.push_back(text); });
  ASSERT_TRUE(next.Load(folder.Path()));
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(next.GetPlayerNames(), std::vector<std::wstring>{L"player"});
  EXPECT_EQ(next.GetCurrentPlayer()->GetName(), L"player");
}

}  // namespace
