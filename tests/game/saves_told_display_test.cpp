// Saves that cannot be written, and save files that are not what they should
// be, on the game's real binary: a file-size limit, a folder where the players
// or settings file should be, a players file that is a symbolic link. The
// player is told (the message boxes go to standard error in automated runs,
// which each test reads back), the game goes on, and nothing of the player's
// is lost or written over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef QOR_GAME_BINARY

// The game on a copy of the tree and an X server of its own, its standard
// error in a file, with a file-size limit when a case asks for one.
class SavesTold : public GameProcess {
 protected:
  void SetUp() override {
    GameProcess::SetUp();
    fs::create_directories(SaveFolder());
  }

  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }
  // Starts the game with at most `fileSizeLimit` bytes per file it writes (0:
  // no limit) and waits for its title.
  void Start(long fileSizeLimit = 0) {
    std::vector<std::string> command = {"prlimit", "--fsize=" + std::to_string(fileSizeLimit)};
    if (fileSizeLimit <= 0) command.clear();
    GameProcess::Start({}, command);
  }
  // The named player of the players file, read by an XML parser.
  pugi::xml_node PlayerNamed(pugi::xml_document& players, const fs::path& file, const std::string& name) {
    const std::string text = ReadAll(file);
    players.load_buffer(text.data(), text.size());
    return FindPlayer(players, name);
  }
  // Asks the game to close as a quit signal does; its exit status.
  int CloseGame() {
    Game().Signal(SIGTERM);
    const std::optional<int> status = Game().Wait(60s);
    if (!status) return -1000;
    if (WIFSIGNALED(*status)) return -WTERMSIG(*status);
    return WEXITSTATUS(*status);
  }
};

constexpr const char* kNotSaved = "[Warning] Your progress could not be saved in the folder";

// A players file of many players: far larger than the settings file.
std::string ManyPlayers() {
  std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Players current=\"keeper\">\n";
  for (int i = 0; i < 60; ++i) {
    const std::string name = i == 0 ? "keeper" : "player " + std::to_string(i);
    text += "\t<player name=\"" + name +
            "\" sound_volume=\"0.5\" music_volume=\"0.5\" passed_tutorial=\"true\" game_cursor=\"true\" "
            "difficulty=\"0\" inapp_bought=\"false\">\n\t\t<playeritems />\n\t\t<plist version=\"1.0\">\n"
            "\t\t\t<dict>\n\t\t\t\t<key>player_money</key>\n\t\t\t\t<integer>" +
            std::to_string(100 + i) + "</integer>\n\t\t\t</dict>\n\t\t</plist>\n\t</player>\n";
  }
  return text + "</Players>\n";
}

// Under a file-size limit the players file cannot be written: the game tells
// the player once, at the first failed save, not at every save after it; it
// goes on (a screen opens, the options save again) and ends normally, and the
// players file on the disk is the one it found.
TEST_F(SavesTold, AFileSizeLimitIsToldOnceAndTheGameGoesOnWithTheOldFileKept) {
  const std::string players = ManyPlayers();
  ASSERT_GT(players.size(), 16000u);
  std::ofstream(SaveFolder() / "players.xml", std::ios::binary) << players;
  Start(12000);
  ASSERT_TRUE(WaitUntil([&] { return Count(Errors(), kNotSaved) > 0; }, 90s)) << Errors();
  const std::string told = Errors();
  EXPECT_NE(told.find(kNotSaved + std::string(" \"") + SaveFolder().string() + "/\""), std::string::npos) << told;
  EXPECT_NE(told.find("file-size limit"), std::string::npos) << told;
  // More saves that fail the same way: the options saved twice.
  for (int i = 0; i < 2; ++i) {
    Click(Controls().Widget("title", 2));
    Click(Controls().SliderButton("options", 9, true));
    Click(Controls().Widget("options", 3));
  }
  EXPECT_EQ(CloseGame(), 0) << Errors();
  EXPECT_EQ(Count(Errors(), kNotSaved), 1) << Errors();
  EXPECT_EQ(ReadAll(SaveFolder() / "players.xml"), players);
  for (const auto& entry : fs::directory_iterator(SaveFolder())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// A save folder that cannot be made (a file stands where the company's folder
// should be; permissions would not bind a test run by the superuser): told
// once, naming the folder and the reason, at start and not again through a
// level's saves; the game goes on and the file in the way is left alone.
TEST_F(SavesTold, ASaveFolderThatCannotBeWrittenIsToldOnce) {
  fs::remove_all(root_ / "home/Tarnisk");
  std::ofstream(root_ / "home/Tarnisk") << "in the way";
  Start();
  ASSERT_EQ(Count(Errors(), kNotSaved), 1) << Errors();
  EXPECT_NE(Errors().find(kNotSaved + std::string(" \"") + SaveFolder().string() + "/\":\na file stands where a folder"),
            std::string::npos)
      << Errors();
  // Into a level and back: every step saves, and every save fails the same way.
  Click(Controls().Widget("title", 1));
  Click(Controls().Widget("mode_select", 2));
  Click(Controls().Pack(0));
  Click(Controls().Level("Pack01", 0));
  Click(Controls().Widget("title", 2));
  Click(Controls().Widget("options", 3));
  EXPECT_EQ(CloseGame(), 0) << Errors();
  EXPECT_GE(Count(Errors(), "could not be made; nothing was saved"), 3) << Errors();
  EXPECT_EQ(Count(Errors(), kNotSaved), 1) << Errors();
  EXPECT_EQ(ReadAll(root_ / "home/Tarnisk"), "in the way");
}

// A folder where the players file and the settings file should be: neither is
// handed to the XML reader; both are moved aside and named to the player, the
// game reaches its title and saves anew.
TEST_F(SavesTold, FoldersInPlaceOfTheSaveFilesAreMovedAsideAndNamed) {
  for (const char* name : {"players.xml", "game.plist"}) {
    fs::create_directories(SaveFolder() / name / "inside");
    std::ofstream(SaveFolder() / name / "inside" / "note") << name;
  }
  Start();
  const std::string told = Errors();
  EXPECT_NE(told.find("[Warning] The players file \"" + (SaveFolder() / "players.xml").string() +
                      "\"\ncould not be read (it is a folder"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("[Warning] The settings file \"" + (SaveFolder() / "game.plist").string() +
                      "\"\ncould not be read (it is a folder"),
            std::string::npos)
      << told;
  for (const char* name : {"players.xml", "game.plist"}) {
    const fs::path aside = SaveFolder() / (std::string(name) + ".unreadable-1");
    EXPECT_NE(told.find(aside.string()), std::string::npos) << told;
    EXPECT_EQ(ReadAll(aside / "inside" / "note"), name);
    EXPECT_TRUE(fs::is_regular_file(SaveFolder() / name)) << name;
  }
  EXPECT_EQ(Count(told, kNotSaved), 0) << told;
  pugi::xml_document players;
  EXPECT_TRUE(PlayerNamed(players, SaveFolder() / "players.xml", "player")) << ReadAll(SaveFolder() / "players.xml");
  EXPECT_EQ(CloseGame(), 0) << Errors();
}

// A players file that is a symbolic link (kept on another disk, in a
// synchronised folder) stays a link: the saves replace the file it points to.
TEST_F(SavesTold, APlayersFileThatIsALinkStaysALink) {
  fs::create_directories(root_ / "elsewhere");
  const std::string players =
      "<Players current=\"linked\"><player name=\"linked\" sound_volume=\"0.5\" music_volume=\"0.5\" "
      "passed_tutorial=\"true\" game_cursor=\"true\"><playeritems/><plist version=\"1.0\"><dict>"
      "<key>player_money</key><integer>77</integer></dict></plist></player></Players>";
  std::ofstream(root_ / "elsewhere" / "players.xml", std::ios::binary) << players;
  fs::create_symlink("../../../elsewhere/players.xml", SaveFolder() / "players.xml");
  Start();
  EXPECT_EQ(CloseGame(), 0) << Errors();
  EXPECT_TRUE(fs::is_symlink(SaveFolder() / "players.xml")) << "the link was replaced by a file";
  const std::string saved = ReadAll(root_ / "elsewhere" / "players.xml");
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBF<?xml", 0), 0u) << "the game's save did not reach the linked file:\n" << saved;
  pugi::xml_document document;
  const pugi::xml_node linked = PlayerNamed(document, root_ / "elsewhere" / "players.xml", "linked");
  EXPECT_TRUE(linked) << saved;
  EXPECT_EQ(PlayerCounter(linked, "player_money"), 77) << saved;
  for (const auto& entry : fs::directory_iterator(SaveFolder())) {
    EXPECT_EQ(entry.path().filename().string().find("players.xml."), std::string::npos) << entry.path();
  }
}

#else

TEST(SavesTold, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
