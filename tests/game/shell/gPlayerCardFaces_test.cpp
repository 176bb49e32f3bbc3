// The profile's card-faces texture: the set "player_faces_id" names, one
// reference per profile, released when the set changes or the profile goes.
// A set the list lacks is shown, and kept, as the classic faces; the list
// must hold the classic faces, and each of its pictures must load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/JCResourceEntry.h"
#include "engine/media/drawing/JCTexture.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/shell/ShellTestFolder.h"
#include "tests/media/RecordingMediaTest.h"

namespace {

constexpr const char* kTwoSets =
    R"(<cards_faces><faces id="0" file="img yellow_8x8.png"/><faces id="1" file="img strip_4x2.png"/></cards_faces>)";

class CardFacesTest : public QOR::RecordingMediaTest {
 protected:
  static void SetUpTestSuite() {
    StageGroup("img", "", {"yellow_8x8.png", "strip_4x2.png", "corrupt.png"});
    std::filesystem::create_directories(ListPath().parent_path());
    WriteList(kTwoSets);
  }
  static std::filesystem::path ListPath() { return root() / "Resources" / "data/share/main/other/cards_faces.xml"; }
  static void WriteList(const std::string& text) { std::ofstream(ListPath(), std::ios::trunc) << text; }
  void SetUp() override {
    RecordingMediaTest::SetUp();
    ASSERT_EQ(repository->AddGroup("data/share/main/other"), 1);
    WriteList(kTwoSets);
    ASSERT_TRUE(QOR::gcGlobals::Instance().LoadCardFaces());
  }
  // The list read again from a new text (the repository keeps what it read
  // until its unused entries go).
  bool ReadList(const std::string& text) {
    WriteList(text);
    repository->ReleaseUnused();
    return QOR::gcGlobals::Instance().LoadCardFaces();
  }
  int Users(const char* key) {
    const QOR::JCResourceEntry* entry = repository->FindEntry(key);
    return entry ? entry->useCount : -1;
  }
};

TEST_F(CardFacesTest, OneReferencePerProfileReleasedOnChange) {
  {
    QOR::gPlayer_Solitaire player;
    EXPECT_EQ(player.GetCardFaces(), renderer->GetDefaultTexture());
    player.LoadCardFaces();
    ASSERT_NE(player.GetCardFaces(), renderer->GetDefaultTexture());
    EXPECT_EQ(player.GetCardFaces()->GetWidth(), 8);
    EXPECT_EQ(Users("img yellow_8x8.png"), 1);
    {
      QOR::gPlayer_Solitaire copy(player);
      EXPECT_EQ(copy.GetCardFaces(), player.GetCardFaces());
      EXPECT_EQ(Users("img yellow_8x8.png"), 2);
    }
    EXPECT_EQ(Users("img yellow_8x8.png"), 1);
    player.SetCounter("player_faces_id", 1);
    player.LoadCardFaces();
    EXPECT_EQ(player.GetCardFaces()->GetWidth(), 4);
    EXPECT_EQ(Users("img yellow_8x8.png"), 0);
    EXPECT_EQ(Users("img strip_4x2.png"), 1);
    player.SetCounter("player_faces_id", 1);
    player.LoadCardFaces();
  }
  EXPECT_EQ(Users("img strip_4x2.png"), 0);
}

// A set the list lacks has no picture: the profile is shown the classic
// faces and keeps them as its choice, whichever way the id came.
TEST_F(CardFacesTest, ASetTheListLacksIsShownAndKeptAsTheClassicFaces) {
  for (const int id : {9, -1, 2}) {
    SCOPED_TRACE(id);
    QOR::gPlayer_Solitaire player;
    player.SetCounter("player_faces_id", 1);
    player.LoadCardFaces();
    player.SetCounter("player_faces_id", id);
    player.LoadCardFaces();
    ASSERT_NE(player.GetCardFaces(), renderer->GetDefaultTexture());
    EXPECT_EQ(player.GetCardFaces()->GetWidth(), 8);
    EXPECT_EQ(player.GetCounter("player_faces_id"), 0);
    EXPECT_EQ(Users("img yellow_8x8.png"), 1);
    EXPECT_EQ(Users("img strip_4x2.png"), 0);
  }
  // Without the set of id 1, the four-colour choice too.
  ASSERT_TRUE(ReadList(R"(<cards_faces><faces id="0" file="img yellow_8x8.png"/></cards_faces>)"));
  QOR::gPlayer_Solitaire player;
  player.SetCounter("player_faces_id", 1);
  player.LoadCardFaces();
  EXPECT_EQ(player.GetCardFaces()->GetWidth(), 8);
  EXPECT_EQ(player.GetCounter("player_faces_id"), 0);
}

// From the players file, such a set is a change the player is told of: the
// file as it was is kept, and the save writes the classic faces.
TEST_F(CardFacesTest, ASetTheListLacksInThePlayersFileIsToldAndSavedAsTheClassicFaces) {
  qor_test::TempFolder folder;
  auto player = [](const char* name, const char* faces) {
    std::string counters = faces ? std::string("<key>player_faces_id</key><integer>") + faces + "</integer>" : "";
    return std::string("<player name=\"") + name + "\"><plist version=\"1.0\"><dict>" + counters +
           "<key>player_money</key><integer>5</integer></dict></plist></player>";
  };
  const std::string content = "<Players current=\"Ann\">" + player("Ann", "7") + player("Bo", "1") +
                              player("Cy", nullptr) + player("Di", "-3") + "</Players>";
  qor_test::TempFolder::Write(folder.Path("players.xml"), content);
  QOR::JCPlayerManager manager;
  std::vector<std::string> told;
  manager.SetNotifier([&](const std::string& text) { told.push_back(text); });
  ASSERT_TRUE(manager.Load(folder.Path()));
  EXPECT_EQ(manager.GetLoadState(), QOR::JCPlayerManager::kDamaged);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("the player \"Ann\" had the card faces 7, which the game does not have; the classic faces "
                         "are used"),
            std::string::npos)
      << told[0];
  EXPECT_NE(told[0].find("the player \"Di\" had the card faces -3"), std::string::npos) << told[0];
  EXPECT_EQ(told[0].find("\"Bo\""), std::string::npos) << told[0];
  EXPECT_EQ(told[0].find("\"Cy\""), std::string::npos) << told[0];
  const struct {
    const wchar_t* name;
    int faces;
  } expected[] = {{L"Ann", 0}, {L"Bo", 1}, {L"Cy", 0}, {L"Di", 0}};
  for (const auto& each : expected) {
    auto* profile = dynamic_cast<QOR::gPlayer_Solitaire*>(manager.FindPlayer(each.name));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetCounter("player_faces_id"), each.faces);
    EXPECT_EQ(profile->GetCounter("player_money"), 5);  // the rest read as it was
  }
  ASSERT_TRUE(manager.Save(folder.Path()));
  EXPECT_EQ(qor_test::TempFolder::Read(manager.GetMovedAsidePath()), content);
  QOR::JCPlayerManager again;
  again.SetNotifier([&](const std::string& text) { told.push_back(text); });
  ASSERT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(again.GetLoadState(), QOR::JCPlayerManager::kLoaded);
  EXPECT_EQ(told.size(), 1u);
  for (const auto& each : expected) {
    EXPECT_EQ(dynamic_cast<QOR::gPlayer_Solitaire*>(again.FindPlayer(each.name))->GetCounter("player_faces_id"),
              each.faces);
  }
}

// Every set of the list must load, or no card of that set could be drawn:
// the first one that does not is named with the list.
TEST_F(CardFacesTest, EveryPictureOfTheListMustLoad) {
  const struct {
    const char* list;
    const char* named;  // empty: every one loads
  } cases[] = {
      {kTwoSets, ""},
      {R"(<cards_faces><faces id="0" file="img yellow_8x8.png"/><faces id="1" file="img gone.png"/></cards_faces>)",
       "cards_faces.xml: the card faces of id 1, \"img gone.png\", cannot be loaded"},
      {R"(<cards_faces><faces id="0" file="img corrupt.png"/><faces id="1" file="img strip_4x2.png"/></cards_faces>)",
       "cards_faces.xml: the card faces of id 0, \"img corrupt.png\", cannot be loaded"},
      {R"(<cards_faces><faces id="0" file="img yellow_8x8.png"/><faces id="4"/></cards_faces>)",
       "cards_faces.xml: the card faces of id 4, \"\", cannot be loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    ASSERT_TRUE(ReadList(c.list));
    const std::string found = QOR::gcGlobals::Instance().FindUnusableCardFaces();
    if (*c.named == '\0') {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_NE(found.find(c.named), std::string::npos) << found;
    }
    // Nothing is held for the check.
    EXPECT_LE(Users("img yellow_8x8.png"), 0);
    EXPECT_LE(Users("img strip_4x2.png"), 0);
  }
}

}  // namespace
