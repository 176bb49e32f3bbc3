// Saves that cannot be written, and save files that are not what they should
// be, on the game's real binary: a file-size limit, a folder where the players
// or settings file should be, a players file that is a symbolic link. The
// player is told (the message boxes go to standard error in automated runs,
// which each test reads back), the game goes on, and nothing of the player's
// is lost or written over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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

// A player of the players file as the game writes one: name, money, and the
// levels open in the first easy pack.
std::string SavedPlayer(const std::string& name, int money, int openLevels) {
  std::string levels;
  for (int i = 0; i < openLevels; ++i) levels += "<level is_open=\"true\" />";
  return "\t<player name=\"" + name + "\" sound_volume=\"0.5\" music_volume=\"0.5\" passed_tutorial=\"true\" "
         "game_cursor=\"true\" difficulty=\"0\" inapp_bought=\"false\">\n\t\t<playeritems />\n"
         "\t\t<plist version=\"1.0\"><dict><key>player_money</key><integer>" + std::to_string(money) +
         "</integer></dict></plist>\n\t\t<packs><packs_easy><pack name=\"Pack01\" last_level=\"0\">" + levels +
         "</pack></packs_easy><packs_hard /></packs>\n\t</player>\n";
}

int OpenLevels(const pugi::xml_node& player) {
  int open = 0;
  for (const pugi::xml_node level : player.child("packs").child("packs_easy").child("pack").children("level")) {
    if (level.attribute("is_open").as_bool()) ++open;
  }
  return open;
}

// What no XML reader should take: the first offset of a byte that begins no
// UTF-8 character, of a character XML forbids, or of a character reference
// (the game spells none but for such characters); npos when there is none.
size_t FirstForbidden(const std::string& text) {
  if (const size_t reference = text.find("&#"); reference != std::string::npos) return reference;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return at;
    uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return at;
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool control = code < 0x20 && code != '\t' && code != '\n' && code != '\r';
    if (overlong || control || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF ||
        code > 0x10FFFF) {
      return at;
    }
    at += length;
  }
  return std::string::npos;
}

// Two players of one name in the players file: both play on, the later one
// under a name of its own. The player is told, the file as it was is kept
// beside it, and the saves (the last at the game's end) keep every player with
// its money and its open levels.
TEST_F(SavesTold, TwoPlayersOfOneNameBothPlayOnAndTheFileIsKept) {
  const std::string players = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Players current=\"keeper\">\n" +
                              SavedPlayer("keeper", 5, 1) + SavedPlayer("keeper", 777, 2) + "</Players>\n";
  std::ofstream(SaveFolder() / "players.xml", std::ios::binary) << players;
  Start();
  const std::string told = Errors();
  EXPECT_NE(told.find("[Warning] The players file \"" + (SaveFolder() / "players.xml").string() +
                      "\"\ncould not be read whole"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("two players were named \"keeper\"; the second is now \"keeper (2)\""), std::string::npos)
      << told;
  const fs::path copy = SaveFolder() / "players.xml.unreadable-1";
  EXPECT_NE(told.find(copy.string()), std::string::npos) << told;
  EXPECT_EQ(CloseGame(), 0) << Errors();
  EXPECT_EQ(ReadAll(copy), players);
  pugi::xml_document saved;
  const pugi::xml_node first = PlayerNamed(saved, SaveFolder() / "players.xml", "keeper");
  const pugi::xml_node second = FindPlayer(saved, "keeper (2)");
  ASSERT_TRUE(first && second) << ReadAll(SaveFolder() / "players.xml");
  EXPECT_EQ(PlayerCounter(first, "player_money"), 5);
  EXPECT_EQ(PlayerCounter(second, "player_money"), 777);
  EXPECT_EQ(OpenLevels(second), 2);
  EXPECT_EQ(Count(Errors(), "[Warning] The players file"), 1) << Errors();
}

// Characters XML forbids in the save files (a byte that is no UTF-8, an
// overlong "/", a control character, and a control character in the settings
// file): nothing is dropped unseen. The players file is kept as it was and
// the player told, every player plays on with those characters left out, and
// the settings file is kept aside and told; what the game writes holds no such
// character, in any spelling.
TEST_F(SavesTold, ForbiddenCharactersInTheSaveFilesAreToldKeptAndNeverWrittenBack) {
  const std::string players = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Players current=\"b\x01\">\n" +
                              SavedPlayer("a\xFF", 11, 1) + SavedPlayer("b\x01", 22, 2) +
                              SavedPlayer("c\xC0\xAF" "d", 33, 3) + "</Players>\n";
  std::ofstream(SaveFolder() / "players.xml", std::ios::binary) << players;
  const std::string settings =
      "<root version=\"1.0\"><dict><key>fullscreen</key><false/><key>player_hash</key><string>\x01</string></dict></root>";
  std::ofstream(SaveFolder() / "game.plist", std::ios::binary) << settings;
  Start();
  const std::string told = Errors();
  EXPECT_NE(told.find("characters that are no text"), std::string::npos) << told;
  EXPECT_NE(told.find("[Warning] The settings file \"" + (SaveFolder() / "game.plist").string() +
                      "\"\ncould not be read"),
            std::string::npos)
      << told;
  EXPECT_EQ(CloseGame(), 0) << Errors();
  EXPECT_EQ(ReadAll(SaveFolder() / "players.xml.unreadable-1"), players);
  EXPECT_EQ(ReadAll(SaveFolder() / "game.plist.unreadable-1"), settings);
  for (const char* file : {"players.xml", "game.plist"}) {
    const std::string written = ReadAll(SaveFolder() / file);
    EXPECT_EQ(FirstForbidden(written), std::string::npos) << file << ":\n" << written;
  }
  pugi::xml_document saved;
  const pugi::xml_node a = PlayerNamed(saved, SaveFolder() / "players.xml", "a");
  const pugi::xml_node b = FindPlayer(saved, "b");
  const pugi::xml_node cd = FindPlayer(saved, "cd");
  ASSERT_TRUE(a && b && cd) << ReadAll(SaveFolder() / "players.xml");
  EXPECT_EQ(PlayerCounter(a, "player_money"), 11);
  EXPECT_EQ(PlayerCounter(b, "player_money"), 22);
  EXPECT_EQ(OpenLevels(cd), 3);
  EXPECT_STREQ(saved.document_element().attribute("current").value(), "b");
}

#else

TEST(SavesTold, NeedsTheGamesBinary) { GTEST_SKIP() << "the game's start is not built in this tree"; }

#endif

}  // namespace
}  // namespace QOR::test
