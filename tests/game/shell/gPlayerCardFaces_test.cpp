// The profile's card-faces texture: the set "player_faces_id" names, one
// reference per profile, released when the set changes or the profile goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/JCResourceEntry.h"
#include "engine/media/drawing/JCTexture.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "tests/media/RecordingMediaTest.h"

namespace {

class CardFacesTest : public QOR::RecordingMediaTest {
 protected:
  static void SetUpTestSuite() {
    StageGroup("img", "", {"yellow_8x8.png", "strip_4x2.png"});
    const auto other = root() / "Resources" / "data/share/main/other";
    std::filesystem::create_directories(other);
    std::ofstream(other / "cards_faces.xml")
        << R"(<cards_faces><faces id="0" file="img yellow_8x8.png"/><faces id="1" file="img strip_4x2.png"/></cards_faces>)";
  }
  void SetUp() override {
    RecordingMediaTest::SetUp();
    ASSERT_EQ(repository->AddGroup("data/share/main/other"), 1);
    QOR::gcGlobals::Instance().LoadCardFaces();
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
    player.SetCounter("player_faces_id", 9);  // a set the list lacks: the default
    player.LoadCardFaces();
    EXPECT_EQ(player.GetCardFaces(), renderer->GetDefaultTexture());
    EXPECT_EQ(Users("img strip_4x2.png"), 0);
    player.SetCounter("player_faces_id", 1);
    player.LoadCardFaces();
  }
  EXPECT_EQ(Users("img strip_4x2.png"), 0);
}

}  // namespace
