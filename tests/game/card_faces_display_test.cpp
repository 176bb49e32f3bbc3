// The card faces of a player whose chosen set the card-face list lacks (one
// damaged digit in the players file), on the game's real binary: the level is
// drawn as with the classic faces, every card and the stock, the player is
// told and the file as it was kept, and the save reads back with the classic
// faces chosen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef QOR_GAME_BINARY

class CardFaces : public GameProcess {
 protected:
  // The players file of one player past the tutorial who chose the card
  // faces of that id.
  void SavePlayer(const std::string& faces) {
    SavePlayerPastTheTutorial("Mia");
    if (HasFatalFailure()) return;
    const fs::path file = SaveFolder() / "players.xml";
    std::string text = ReadAll(file);
    const std::string key = "<key>player_faces_id</key>";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t begin = text.find("<integer>", at) + 9;
    const size_t end = text.find("</integer>", begin);
    text.replace(begin, end - begin, faces);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    players_ = text;
  }
  // The level of the command line, once its cards stand still.
  FramePixels Level() {
    EXPECT_TRUE(Launch({"-level", "Pack01/level01.xml"}));
    EXPECT_TRUE(WaitForLoaded()) << "the level never came\n" << Errors();
    EXPECT_TRUE(Settle()) << "the level never stood still";
    return Grab();
  }
  int CloseGame() {
    Game().Signal(SIGTERM);
    const std::optional<int> status = Game().Wait(60s);
    if (!status || !WIFEXITED(*status)) return -1000;
    return WEXITSTATUS(*status);
  }
  std::string players_;
};

TEST_F(CardFaces, ASetTheListLacksIsDrawnAsTheClassicFacesToldAndSaved) {
  // The same level with the classic faces: every run deals the same cards.
  SavePlayer("0");
  if (HasFatalFailure()) return;
  const FramePixels classic = Level();
  ASSERT_TRUE(classic.Valid());
  Shot("card_faces_classic");
  ASSERT_EQ(CloseGame(), 0) << Errors();

  fs::remove_all(SaveFolder());
  SavePlayer("7");
  if (HasFatalFailure()) return;
  const FramePixels level = Level();
  ASSERT_TRUE(level.Valid());
  Shot("card_faces_unknown");
  // Every card drawn as with the classic faces (the board, the stock and the slots).
  EXPECT_LT(level.Differs(classic), 0.002) << Errors();
  const std::string told = Errors();
  EXPECT_NE(told.find("[Warning] The players file \"" + (SaveFolder() / "players.xml").string() +
                      "\"\ncould not be read whole"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("the player \"Mia\" had the card faces 7, which the game does not have; the classic faces "
                      "are used"),
            std::string::npos)
      << told;
  const fs::path copy = SaveFolder() / "players.xml.unreadable-1";
  EXPECT_NE(told.find(copy.string()), std::string::npos) << told;
  ASSERT_EQ(CloseGame(), 0) << Errors();
  EXPECT_EQ(ReadAll(copy), players_);
  pugi::xml_document saved;
  ReadPlayers(saved);
  const pugi::xml_node mia = FindPlayer(saved, "Mia");
  ASSERT_TRUE(mia) << Players();
  EXPECT_EQ(PlayerCounter(mia, "player_faces_id"), 0) << Players();
}

#else

TEST(CardFaces, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
