#include "game/shell/JCPlayerManager.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>

#include <pugixml.hpp>

#include "engine/core/JCXmlText.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

using QOR::gPlayer_Solitaire;
using QOR::JCPlayer;
using QOR::JCPlayerManager;
using qor_test::TempFolder;

std::string Fixture(const std::string& name) {
  return TempFolder::Read(std::string(QOR_TEST_SOURCE_DIR) + "/tests/game/shell/fixtures/" + name);
}

gPlayer_Solitaire* MakePlayer(const std::wstring& name) {
  auto* player = new gPlayer_Solitaire();
  player->SetName(name);
  return player;
}

// Two players with non-ASCII names, items, counters and progress in both lists.
void FillTwoPlayers(JCPlayerManager& manager) {
  gPlayer_Solitaire* anna = MakePlayer(L"Åsa Ørn");
  anna->SetSoundVolume(0.25f);
  anna->SetMusicVolume(1.0f);
  anna->SetPassedTutorial(true);
  anna->Items()["hint"] = 3;
  anna->Items()["bomb"] = 12;
  anna->AddCounter("player_money", 30);
  anna->SetCounter("player_joker_amount", 2);
  anna->OpenPack("Pack01", 0);
  anna->GetLevelInfo("Pack01", 0, 0)->progress = {10};
  anna->OpenNextLevel("Pack01", 0);
  anna->GetLevelInfo("Pack01", 1, 0)->progress = {3, 4};
  anna->OpenPack("Pack01", 1);
  anna->SetLastLevel("Pack01", 1);
  anna->SetDifficulty(1);
  anna->SetInAppBought(true);
  ASSERT_TRUE(manager.AddPlayer(anna));

  gPlayer_Solitaire* kenji = MakePlayer(L"\u5065\u4E8C \U0001F0A1");
  kenji->SetGameCursor(false);
  ASSERT_TRUE(manager.AddPlayer(kenji));
  ASSERT_TRUE(manager.SetCurrentPlayerByName(L"\u5065\u4E8C \U0001F0A1"));
}

TEST(JCPlayerManager, SavesTheCommittedFormByteForByteAndReadsItBack) {
  TempFolder folder;
  JCPlayerManager manager;
  FillTwoPlayers(manager);
  std::string hash = "x";
  ASSERT_TRUE(manager.Save(folder.Path("save/deeper"), &hash));
  EXPECT_EQ(hash, "");
  const std::string written = TempFolder::Read(folder.Path("save/deeper/players.xml"));
  if (std::getenv("QOR_WRITE_EXPECTED")) TempFolder::Write(std::getenv("QOR_WRITE_EXPECTED"), written);
  EXPECT_EQ(written, Fixture("players_expected.xml"));

  JCPlayerManager loaded;
  ASSERT_TRUE(loaded.Load(folder.Path("save/deeper")));
  EXPECT_EQ(loaded.GetLoadState(), JCPlayerManager::kLoaded);
  ASSERT_EQ(loaded.GetPlayerCount(), 2);
  EXPECT_EQ(loaded.GetPlayerNames(), (std::vector<std::wstring>{L"Åsa Ørn", L"\u5065\u4E8C \U0001F0A1"}));
  ASSERT_NE(loaded.GetCurrentPlayer(), nullptr);
  EXPECT_EQ(loaded.GetCurrentPlayer()->GetName(), L"\u5065\u4E8C \U0001F0A1");
  auto* anna = dynamic_cast<gPlayer_Solitaire*>(loaded.FindPlayer(L"Åsa Ørn"));
  ASSERT_NE(anna, nullptr);
  EXPECT_FLOAT_EQ(anna->GetSoundVolume(), 0.25f);
  EXPECT_EQ(anna->Items().at("bomb"), 12);
  EXPECT_EQ(anna->GetCounter("player_money_counter"), 30);
  EXPECT_EQ(anna->GetCounter("player_slots_amount"), 2);
  EXPECT_EQ(anna->GetDifficulty(), 1);
  EXPECT_TRUE(anna->IsInAppBought());
  ASSERT_NE(anna->GetLevelInfo("Pack01", 1, 0), nullptr);
  EXPECT_EQ(anna->GetLevelInfo("Pack01", 1, 0)->progress, (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(anna->FindPackProgress("Pack01", 1)->last_level, 1);
  // What was read writes the same bytes again.
  EXPECT_EQ(loaded.ToXmlText(), written);
}

TEST(JCPlayerManager, LoadTable) {
  struct Case {
    const char* what;
    const char* body;  // the content of <Players>
    const char* current;
    std::vector<std::wstring> names;
    std::wstring currentName;
  };
  const Case cases[] = {
      {"a duplicate name plays on under a name of its own",
       R"(<player name="A" sound_volume="0.1"/><player name="A" sound_volume="0.9"/><player name="B"/>)", "B",
       {L"A", L"A (2)", L"B"}, L"B"},
      {"current naming nobody keeps the first", R"(<player name="A"/><player name="B"/>)", "Z", {L"A", L"B"}, L"A"},
      {"empty current keeps the first", R"(<player name="A"/><player name="B"/>)", "", {L"A", L"B"}, L"A"},
      {"no players", "", "A", {}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    TempFolder::Write(folder.Path("players.xml"), std::string("<?xml version=\"1.0\"?><Players current=\"") + c.current +
                                                      "\">" + c.body + "</Players>");
    JCPlayerManager manager;
    EXPECT_TRUE(manager.Load(folder.Path()));
    EXPECT_EQ(manager.GetPlayerNames(), c.names);
    EXPECT_EQ(manager.GetCurrentPlayer() ? manager.GetCurrentPlayer()->GetName() : L"", c.currentName);
  }
}

TEST(JCPlayerManager, MissingAttributesGiveZeroVolumesAndFalseFlags) {
  TempFolder folder;
  TempFolder::Write(folder.Path("players.xml"), R"(<Players current=""><player name="A"/><player name="B" sound_volume="50" music_volume="-3"/></Players>)");
  JCPlayerManager manager;
  ASSERT_TRUE(manager.Load(folder.Path()));
  const JCPlayer* a = manager.FindPlayer(L"A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetSoundVolume(), 0.0f);
  EXPECT_EQ(a->GetMusicVolume(), 0.0f);
  EXPECT_FALSE(a->HasPassedTutorial());
  EXPECT_FALSE(a->IsGameCursor());
  // Volumes are gains: an old 0..100 value is held to 1.
  EXPECT_EQ(manager.FindPlayer(L"B")->GetSoundVolume(), 1.0f);
  EXPECT_EQ(manager.FindPlayer(L"B")->GetMusicVolume(), 0.0f);
  // A player without items still writes an empty "playeritems".
  EXPECT_NE(manager.ToXmlText().find("<playeritems />"), std::string::npos);
}

TEST(JCPlayerManager, AddRemoveAndCurrent) {
  JCPlayerManager manager;
  std::vector<JCPlayer*> told;
  std::vector<bool> removals;
  manager.SetCurrentListener([&](JCPlayer* current, JCPlayer*, bool removed) {
    told.push_back(current);
    removals.push_back(removed);
  });
  JCPlayer* a = MakePlayer(L"A");
  EXPECT_TRUE(manager.AddPlayer(a));
  EXPECT_EQ(manager.GetCurrentPlayer(), a);
  EXPECT_TRUE(manager.AddPlayer(MakePlayer(L"B")));
  EXPECT_EQ(manager.GetCurrentPlayer(), a);  // the second does not become current
  EXPECT_FALSE(manager.AddPlayer(MakePlayer(L"A")));
  EXPECT_EQ(manager.GetPlayerCount(), 2);
  EXPECT_FALSE(manager.SetCurrentPlayer(nullptr));
  EXPECT_FALSE(manager.SetCurrentPlayerByName(L"nobody"));
  EXPECT_FALSE(manager.RemovePlayer(L"nobody"));
  // The holders hear that A stops being current before A is deleted.
  EXPECT_TRUE(manager.RemovePlayer(L"A"));
  EXPECT_EQ(manager.GetCurrentPlayer(), nullptr);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], a);
  EXPECT_EQ(told[1], nullptr);
  EXPECT_EQ(removals, (std::vector<bool>{false, true}));
  EXPECT_EQ(manager.GetPlayerNames(), std::vector<std::wstring>{L"B"});
  // A profile it does not hold is heard of like any change, and only a change is.
  JCPlayer loose;
  manager.SetCurrentProfile(&loose);
  manager.SetCurrentProfile(&loose);
  manager.SetCurrentProfile(nullptr);
  EXPECT_EQ(told, (std::vector<JCPlayer*>{a, nullptr, &loose, nullptr}));
  EXPECT_EQ(removals, (std::vector<bool>{false, true, false, false}));
}

TEST(JCPlayerManager, RemovingTheCurrentPlayerDropsTheCounterObserver) {
  JCPlayerManager manager;
  gPlayer_Solitaire* a = MakePlayer(L"A");
  manager.AddPlayer(a);
  int heard = 0;
  a->SetCounterListener(&heard, [](void* data, const char*) { ++*static_cast<int*>(data); });
  a->AddCounter("player_undo_amount", 1);
  EXPECT_EQ(heard, 1);
  gPlayer_Solitaire copy(*a);  // a copy shares no observer state with the removed player
  const int undos = a->GetCounter("player_undo_amount");
  EXPECT_EQ(copy.GetCounter("player_undo_amount"), undos);
  copy.AddCounter("player_undo_amount", 1);
  EXPECT_EQ(heard, 1) << "the copy told the removed player's observer";
  // The holder of the current player hears it go before it is deleted.
  std::vector<JCPlayer*> told;
  manager.SetCurrentListener([&](JCPlayer* current, JCPlayer*, bool) { told.push_back(current); });
  EXPECT_TRUE(manager.RemovePlayer(L"A"));
  EXPECT_EQ(manager.GetCurrentPlayer(), nullptr);
  EXPECT_EQ(told, std::vector<JCPlayer*>{nullptr});
  // The copy outlives it; its counters tell nobody.
  copy.AddCounter("player_undo_amount", 1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(copy.GetCounter("player_undo_amount"), undos + 2);
}

TEST(JCPlayerManager, RenamingToATakenOrEmptyNameIsRefused) {
  TempFolder folder;
  JCPlayerManager manager;
  JCPlayer* a = MakePlayer(L"A");
  manager.AddPlayer(a);
  manager.AddPlayer(MakePlayer(L"B"));
  EXPECT_FALSE(manager.RenamePlayer(a, L"B"));
  EXPECT_FALSE(manager.RenamePlayer(a, L""));
  EXPECT_TRUE(manager.RenamePlayer(a, L"A"));  // its own name is no clash
  EXPECT_TRUE(manager.RenamePlayer(a, L"C"));
  JCPlayer stranger;
  EXPECT_FALSE(manager.RenamePlayer(&stranger, L"D"));
  ASSERT_TRUE(manager.Save(folder.Path()));
  JCPlayerManager loaded;
  ASSERT_TRUE(loaded.Load(folder.Path()));
  EXPECT_EQ(loaded.GetPlayerNames(), (std::vector<std::wstring>{L"C", L"B"}));
}

TEST(JCPlayerManager, MissingFileIsAFirstStart) {
  TempFolder folder;
  JCPlayerManager manager;
  int told = 0;
  manager.SetNotifier([&](const std::string&) { ++told; });
  EXPECT_FALSE(manager.Load(folder.Path()));
  EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kMissing);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(manager.GetMovedAsidePath(), "");
}

TEST(JCPlayerManager, UnreadableFileIsMovedAsideTheOnceAndNeverOverwritten) {
  const char* contents[] = {
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Players current=\"A\">\n\t<player name=\"A\" sound_vol",  // cut by a crash
      "<Players><player name=\"A\"></Players>",                                                     // hand-edited
      "",                                                                                            // emptied
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    TempFolder folder;
    TempFolder::Write(folder.Path("players.xml"), content);
    JCPlayerManager manager;
    std::vector<std::string> told;
    manager.SetNotifier([&](const std::string& text) { told.push_back(text); });
    EXPECT_FALSE(manager.Load(folder.Path()));
    EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kUnreadable);
    ASSERT_EQ(told.size(), 1u);
    const std::string aside = manager.GetMovedAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(told[0].find(aside), std::string::npos);
    EXPECT_EQ(TempFolder::Read(aside), content);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("players.xml")));

    // The game then starts its template player and saves; the copy stays.
    manager.AddPlayer(MakePlayer(L"Player"));
    ASSERT_TRUE(manager.Save(folder.Path()));
    EXPECT_EQ(TempFolder::Read(aside), content);
    JCPlayerManager again;
    again.SetNotifier([&](const std::string& text) { told.push_back(text); });
    EXPECT_TRUE(again.Load(folder.Path()));
    EXPECT_EQ(told.size(), 1u);  // told once, not at every start

    // A second unreadable file gets a name of its own: the first copy stays.
    TempFolder::Write(folder.Path("players.xml"), "<");
    JCPlayerManager third;
    third.SetNotifier([](const std::string&) {});
    EXPECT_FALSE(third.Load(folder.Path()));
    EXPECT_NE(third.GetMovedAsidePath(), aside);
    EXPECT_EQ(TempFolder::Read(aside), content);
    EXPECT_EQ(TempFolder::Read(third.GetMovedAsidePath()), "<");
  }
}

TEST(JCPlayerManager, MalformedCountersKeepThatPlayersDefaultsAndTheFile) {
  TempFolder folder;
  const std::string content =
      R"(<Players current="B"><player name="A" sound_volume="0.25"><plist version="1.0"><dict><integer>1</integer></dict></plist>)"
      R"(<packs><packs_easy><pack name="Pack01"><level is_open="true"><progress val="4"/></level></pack></packs_easy></packs></player>)"
      R"(<player name="B" sound_volume="0.75"><plist version="1.0"><dict><key>player_money</key><integer>7</integer></dict></plist></player></Players>)";
  TempFolder::Write(folder.Path("players.xml"), content);
  JCPlayerManager manager;
  ASSERT_TRUE(manager.Load(folder.Path()));
  EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
  ASSERT_EQ(manager.GetPlayerNames(), (std::vector<std::wstring>{L"A", L"B"}));
  auto* a = dynamic_cast<gPlayer_Solitaire*>(manager.FindPlayer(L"A"));
  EXPECT_EQ(a->GetCounter("player_slots_amount"), 2);
  // Everything else of that player is still read.
  EXPECT_FLOAT_EQ(a->GetSoundVolume(), 0.25f);
  EXPECT_EQ(a->GetEasyTotal(), 4);
  EXPECT_EQ(dynamic_cast<gPlayer_Solitaire*>(manager.FindPlayer(L"B"))->GetCounter("player_money"), 7);
  EXPECT_EQ(manager.GetCurrentPlayer()->GetName(), L"B");
  // The file as it was is kept under a new name before the first save.
  ASSERT_TRUE(manager.Save(folder.Path()));
  EXPECT_EQ(TempFolder::Read(folder.Path("players.xml.unreadable-1")), content);
  EXPECT_NE(TempFolder::Read(folder.Path("players.xml")), content);
}

TEST(JCPlayerManager, AFailedSaveIsReportedAndLeavesNothingBehind) {
  TempFolder folder;
  JCPlayerManager manager;
  manager.AddPlayer(MakePlayer(L"A"));
  // The rename cannot take the place of a folder of that name.
  std::filesystem::create_directories(folder.Path("players.xml/inside"));
  EXPECT_FALSE(manager.Save(folder.Path()));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("players.xml/inside")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
  // The folder cannot be made: a file stands where it should be.
  TempFolder::Write(folder.Path("file"), "x");
  EXPECT_FALSE(manager.Save(folder.Path("file/save")));
  EXPECT_FALSE(manager.Save(""));
}

// Saves in a child process whose files may grow to `limit` bytes at most, with
// SIGXFSZ ignored so that a write past the limit fails as a full disk's would
// (root is bound by the limit as anyone is). The child's verdict: 0 when the
// save was reported failed, 1 when it was reported done, 2 when it died.
int SaveUnderFileSizeLimit(JCPlayerManager& manager, const std::string& folder, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit small = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
    _exit(manager.Save(folder) ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}

TEST(JCPlayerManager, AFailedSaveIsReportedAndKeepsTheOldFile) {
  TempFolder folder;
  JCPlayerManager manager;
  manager.AddPlayer(MakePlayer(L"A"));
  ASSERT_TRUE(manager.Save(folder.Path()));
  const std::string before = TempFolder::Read(folder.Path("players.xml"));
  manager.AddPlayer(MakePlayer(L"B"));
  ASSERT_GT(manager.ToXmlText().size(), before.size());
  // Writing refused part of the way: the new file may not grow as large as it
  // must (a full disk, a quota).
  EXPECT_EQ(SaveUnderFileSizeLimit(manager, folder.Path(), before.size() / 2), 0);
  EXPECT_EQ(TempFolder::Read(folder.Path("players.xml")), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
  // Writing refused at once: a read-only folder (which does not bind root).
  if (::geteuid() != 0) {
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(manager.Save(folder.Path()));
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(TempFolder::Read(folder.Path("players.xml")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
              1);
  }
  // The folder cannot be made: a file stands where it should be.
  TempFolder::Write(folder.Path("file"), "x");
  EXPECT_FALSE(manager.Save(folder.Path("file/save")));
  EXPECT_FALSE(manager.Save(""));
  // Without the limit the same save goes through.
  EXPECT_TRUE(manager.Save(folder.Path()));
  EXPECT_NE(TempFolder::Read(folder.Path("players.xml")), before);
}

// A folder where the players file should be is no file to read: it is moved
// aside whole and named to the player, never handed to the XML reader (which
// took its reported size for a length), and the saves go on.
TEST(JCPlayerManager, APlayersFileThatIsAFolderIsMovedAsideAndSavingGoesOn) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path("players.xml/inside"));
  TempFolder::Write(folder.Path("players.xml/inside/note"), "kept");
  JCPlayerManager manager;
  std::vector<std::string> told;
  manager.SetNotifier([&](const std::string& text) { told.push_back(text); });
  EXPECT_FALSE(manager.Load(folder.Path()));
  EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kUnreadable);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("folder"), std::string::npos) << told[0];
  const std::string aside = manager.GetMovedAsidePath();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(told[0].find(aside), std::string::npos) << told[0];
  EXPECT_EQ(TempFolder::Read(aside + "/inside/note"), "kept");

  manager.AddPlayer(MakePlayer(L"Player"));
  QOR::FileFault fault = QOR::PlatformFiles::kFaultOther;
  ASSERT_TRUE(manager.Save(folder.Path(), nullptr, &fault));
  EXPECT_EQ(fault, QOR::PlatformFiles::kFaultNone);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("players.xml")));
  JCPlayerManager again;
  EXPECT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(again.GetPlayerNames(), std::vector<std::wstring>{L"Player"});
}

// A players file kept behind a symbolic link (on another disk, in a
// synchronised folder) is read through the link, and the save replaces the
// file the link points to: the link stays a link.
TEST(JCPlayerManager, APlayersFileThatIsALinkStaysALink) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path("elsewhere"));
  std::filesystem::create_directories(folder.Path("save"));
  {
    JCPlayerManager first;
    first.AddPlayer(MakePlayer(L"A"));
    ASSERT_TRUE(first.Save(folder.Path("elsewhere")));
  }
  std::filesystem::create_symlink("../elsewhere/players.xml", folder.Path("save/players.xml"));
  JCPlayerManager manager;
  ASSERT_TRUE(manager.Load(folder.Path("save")));
  ASSERT_EQ(manager.GetPlayerNames(), std::vector<std::wstring>{L"A"});
  manager.AddPlayer(MakePlayer(L"B"));
  ASSERT_TRUE(manager.Save(folder.Path("save")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("save/players.xml")));
  EXPECT_EQ(TempFolder::Read(folder.Path("elsewhere/players.xml")), manager.ToXmlText());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("save")), std::filesystem::directory_iterator()),
            1);
  JCPlayerManager again;
  ASSERT_TRUE(again.Load(folder.Path("save")));
  EXPECT_EQ(again.GetPlayerNames(), (std::vector<std::wstring>{L"A", L"B"}));
}

// A failed save says why, so that the player can be told.
TEST(JCPlayerManager, AFailedSaveSaysWhy) {
  TempFolder folder;
  JCPlayerManager manager;
  manager.AddPlayer(MakePlayer(L"A"));
  std::filesystem::create_directories(folder.Path("taken/players.xml"));
  TempFolder::Write(folder.Path("file"), "x");
  const struct {
    const char* folder;
    QOR::FileFault fault;
  } cases[] = {
      {"taken", QOR::PlatformFiles::kFaultIsAFolder},
      {"file/save", QOR::PlatformFiles::kFaultNotAFolder},
  };
  for (const auto& c : cases) {
    QOR::FileFault fault = QOR::PlatformFiles::kFaultNone;
    EXPECT_FALSE(manager.Save(folder.Path(c.folder), nullptr, &fault)) << c.folder;
    EXPECT_EQ(fault, c.fault) << c.folder;
  }
}

// A player of the players file, as the game saves one: its name, its money and
// the levels open in the first pack.
std::string PlayerElement(const std::string& name, int money, int openLevels) {
  std::string levels;
  for (int i = 0; i < openLevels; ++i) levels += "<level is_open=\"true\"/>";
  return "<player name=\"" + name + "\" sound_volume=\"0.5\" music_volume=\"0.5\" passed_tutorial=\"true\" "
         "game_cursor=\"true\" difficulty=\"0\" inapp_bought=\"false\"><playeritems/><plist version=\"1.0\"><dict>"
         "<key>player_money</key><integer>" + std::to_string(money) + "</integer></dict></plist>"
         "<packs><packs_easy><pack name=\"Pack01\" last_level=\"0\">" + levels + "</pack></packs_easy><packs_hard/></packs>"
         "</player>";
}

// Money and open levels of a loaded player, or -1s when there is none of that name.
std::pair<int, int> MoneyAndLevels(JCPlayerManager& manager, const std::wstring& name) {
  auto* player = dynamic_cast<gPlayer_Solitaire*>(manager.FindPlayer(name));
  if (!player) return {-1, -1};
  int open = 0;
  while (player->GetLevelInfo("Pack01", open, 0)) ++open;
  return {player->GetCounter("player_money"), open};
}

// Two players of one name, or names that are equal once the characters no XML
// text may hold are left out: every player plays on, the later one under a
// name of its own that no other player of the file has; the file as it was is
// kept beside it, the player is told once, and the saves keep every player.
TEST(JCPlayerManager, PlayersOfOneNameAllPlayOnUnderNamesOfTheirOwn) {
  const struct {
    const char* name;
    std::string players;
    std::vector<std::wstring> names;  // in file order, as loaded
    const char* told;
  } cases[] = {
      {"same name",
       PlayerElement("dup", 5, 1) + PlayerElement("dup", 777, 2) + PlayerElement("dup (2)", 9, 1),
       {L"dup", L"dup (3)", L"dup (2)"}, "two players were named \"dup\"; the second is now \"dup (3)\""},
      {"equal once a bad byte is left out: the name written as it is keeps it",
       PlayerElement("ab", 5, 1) + PlayerElement("a\xFF" "b", 777, 2),
       {L"ab", L"ab (2)"}, "two players were named \"ab\"; the one with characters left out is now \"ab (2)\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string content = "<Players current=\"" + pugi::as_utf8(c.names[0]) + "\">" + c.players + "</Players>";
    TempFolder::Write(folder.Path("players.xml"), content);
    JCPlayerManager manager;
    std::vector<std::string> told;
    manager.SetNotifier([&](const std::string& text) { told.push_back(text); });
    ASSERT_TRUE(manager.Load(folder.Path()));
    EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
    EXPECT_EQ(manager.GetPlayerNames(), c.names);
    EXPECT_EQ(MoneyAndLevels(manager, c.names[1]), std::make_pair(777, 2));
    EXPECT_EQ(manager.GetCurrentPlayer()->GetName(), c.names[0]);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    const std::string copy = folder.Path("players.xml.unreadable-1");
    EXPECT_EQ(manager.GetMovedAsidePath(), copy);
    EXPECT_NE(told[0].find(copy), std::string::npos) << told[0];
    EXPECT_EQ(TempFolder::Read(copy), content);

    // Saved and read again: every player is there, and nothing more is said.
    ASSERT_TRUE(manager.Save(folder.Path()));
    EXPECT_EQ(TempFolder::Read(copy), content);
    JCPlayerManager again;
    again.SetNotifier([&](const std::string& text) { told.push_back(text); });
    ASSERT_TRUE(again.Load(folder.Path()));
    EXPECT_EQ(again.GetLoadState(), JCPlayerManager::kLoaded);
    EXPECT_EQ(again.GetPlayerNames(), c.names);
    EXPECT_EQ(MoneyAndLevels(again, c.names[1]), std::make_pair(777, 2));
    EXPECT_EQ(told.size(), 1u);
  }
}

// Characters no XML text may hold, as bytes or as references: the reader
// would drop a bad byte, read an overlong "/" and keep a control character,
// and the save would write that back as a reference no strict reader takes.
// They are left out, the file as it was is kept and the player told; the
// players file written after holds none, and every player is there.
TEST(JCPlayerManager, ForbiddenCharactersAreLeftOutWithTheFileKeptAndAWord) {
  TempFolder folder;
  const std::string content = "<Players current=\"c&#1;d\">" + PlayerElement("c\x01" "d", 7, 1) +
                              PlayerElement("e\xC0\xAF" "f", 8, 2) + PlayerElement("g\xFF" "h", 9, 1) +
                              PlayerElement("i&#xD800;j", 10, 1) + "</Players>";
  TempFolder::Write(folder.Path("players.xml"), content);
  JCPlayerManager manager;
  std::vector<std::string> told;
  manager.SetNotifier([&](const std::string& text) { told.push_back(text); });
  ASSERT_TRUE(manager.Load(folder.Path()));
  EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
  EXPECT_EQ(manager.GetPlayerNames(), (std::vector<std::wstring>{L"cd", L"ef", L"gh", L"ij"}));
  EXPECT_EQ(MoneyAndLevels(manager, L"ef"), std::make_pair(8, 2));
  EXPECT_EQ(manager.GetCurrentPlayer()->GetName(), L"cd");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("characters that are no text"), std::string::npos) << told[0];
  EXPECT_EQ(TempFolder::Read(folder.Path("players.xml.unreadable-1")), content);

  ASSERT_TRUE(manager.Save(folder.Path()));
  const std::string saved = TempFolder::Read(folder.Path("players.xml"));
  pugi::xml_document strict;
  std::string why;
  EXPECT_TRUE(QOR::ParseXmlDocument(strict, saved.data(), saved.size(), &why)) << why << "\n" << saved;
  EXPECT_EQ(saved.find("&#"), std::string::npos) << saved;
  JCPlayerManager again;
  again.SetNotifier([&](const std::string& text) { told.push_back(text); });
  ASSERT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(again.GetLoadState(), JCPlayerManager::kLoaded);
  EXPECT_EQ(again.GetPlayerCount(), 4);
  EXPECT_EQ(told.size(), 1u);
}

// Whatever put such a character into a name or a counter, the writer never
// puts it out.
TEST(JCPlayerManager, TheWriterPutsOutNoForbiddenCharacter) {
  JCPlayerManager manager;
  gPlayer_Solitaire* player = MakePlayer(std::wstring(L"a\x01" L"b\xFFFE" L"c") + wchar_t(0xD800));
  player->Items()["x\x02"] = 1;
  manager.AddPlayer(player);
  const std::string text = manager.ToXmlText();
  pugi::xml_document strict;
  std::string why;
  ASSERT_TRUE(QOR::ParseXmlDocument(strict, text.data(), text.size(), &why)) << why << "\n" << text;
  EXPECT_STREQ(strict.child("Players").child("player").attribute("name").value(), "abc");
  EXPECT_STREQ(strict.child("Players").attribute("current").value(), "abc");
}

// A players file of the given player elements, with that current name.
std::string PlayersFile(const std::string& current, const std::string& players) {
  return "<Players current=\"" + current + "\">" + players + "</Players>";
}

// Loads `content` as the players file of `folder`; what the player was told.
std::vector<std::string> LoadTold(JCPlayerManager& manager, const TempFolder& folder, const std::string& content) {
  TempFolder::Write(folder.Path("players.xml"), content);
  std::vector<std::string> told;
  manager.SetNotifier([&told](const std::string& text) { told.push_back(text); });
  EXPECT_TRUE(manager.Load(folder.Path()));
  manager.SetNotifier([](const std::string&) {});
  return told;
}

// The text of the first <string> under the player's counters, and its first key, in a saved file.
std::pair<std::string, std::string> StringAndKey(const std::string& saved) {
  pugi::xml_document strict;
  std::string why;
  EXPECT_TRUE(QOR::ParseXmlDocument(strict, saved.data(), saved.size(), &why)) << why << "\n" << saved;
  const pugi::xml_node dict = strict.child("Players").child("player").child("plist").child("dict");
  return {dict.child_value("string"), dict.child_value("key")};
}

// Texts a reader would change if they were written as they are (a carriage
// return becomes a line feed, a text of blanks alone becomes none, a tab in
// an attribute a space): read whole, they are saved so that they read back
// the same, at every save, with nothing to tell.
TEST(JCPlayerManager, EveryTextReadsBackAsItWasWritten) {
  const struct {
    const char* written;  // as the file spells the text
    std::string text;     // what it is
  } cases[] = {
      {"&#13;", "\r"},           {"&#32;", " "},         {"&#9;", "\t"},        {"&#10;", "\n"},
      {"&#32;&#9;&#13;&#10;", " \t\r\n"}, {"a&#13;&#10;b", "a\r\nb"}, {" a&#9;b ", " a\tb "}, {"&#13;x", "\rx"},
      {"&lt;&amp;&gt;", "<&>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    TempFolder folder;
    const std::string player =
        std::string("<player name=\"N") + c.written + "\"><plist version=\"1.0\"><dict><key>" + c.written +
        "</key><string>" + c.written + "</string></dict></plist></player>";
    JCPlayerManager manager;
    EXPECT_TRUE(LoadTold(manager, folder, PlayersFile(std::string("N") + c.written, player)).empty());
    EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kLoaded);
    ASSERT_EQ(manager.GetPlayerNames(), (std::vector<std::wstring>{pugi::as_wide("N" + c.text)}));
    ASSERT_TRUE(manager.Save(folder.Path()));
    const std::string saved = TempFolder::Read(folder.Path("players.xml"));
    EXPECT_EQ(StringAndKey(saved), std::make_pair(c.text, c.text));
    for (int save = 0; save < 2; ++save) {
      JCPlayerManager again;
      std::vector<std::string> told;
      again.SetNotifier([&told](const std::string& text) { told.push_back(text); });
      ASSERT_TRUE(again.Load(folder.Path()));
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(again.GetLoadState(), JCPlayerManager::kLoaded);
      EXPECT_EQ(again.GetPlayerNames(), manager.GetPlayerNames());
      EXPECT_EQ(again.GetCurrentPlayer()->GetName(), pugi::as_wide("N" + c.text));
      EXPECT_EQ(again.ToXmlText(), saved);
      ASSERT_TRUE(again.Save(folder.Path()));
    }
  }
}

// Many players of one name (a hand-edited file): each plays on under a name
// of its own, in the order of the file. The time it takes is measured by
// bench/players_load_bench.cpp.
TEST(JCPlayerManager, ThousandsOfPlayersOfOneNameEachGetANameOfTheirOwn) {
  constexpr int kPlayers = 4000;
  std::string players;
  for (int i = 0; i < kPlayers; ++i) players += "<player name=\"Ann\"/>";
  TempFolder folder;
  JCPlayerManager manager;
  const std::vector<std::string> told = LoadTold(manager, folder, PlayersFile("Ann", players));
  EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
  ASSERT_EQ(told.size(), 1u);
  std::vector<std::wstring> expected{L"Ann"};
  for (int n = 2; n <= kPlayers; ++n) expected.push_back(L"Ann (" + std::to_wstring(n) + L")");
  EXPECT_EQ(manager.GetPlayerNames(), expected);
  EXPECT_EQ(manager.GetCurrentPlayer(), manager.FindPlayer(L"Ann"));
}

// A name that had characters left out, against one written as it is: the
// player really of that name keeps it (and stays current), wherever it stands
// in the file; the other plays on under a name of its own.
TEST(JCPlayerManager, ANameWrittenAsItIsKeepsItBeforeOneThatWasCleaned) {
  const struct {
    const char* what;
    std::string players;
  } cases[] = {
      {"a control byte first", PlayerElement("Ann\x01", 1, 1) + PlayerElement("Ann", 777, 2)},
      {"a bad reference first", PlayerElement("Ann&#1;", 1, 1) + PlayerElement("Ann", 777, 2)},
      {"the clean one first", PlayerElement("Ann", 777, 2) + PlayerElement("A\xFFnn", 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    JCPlayerManager manager;
    const std::vector<std::string> told = LoadTold(manager, folder, PlayersFile("Ann", c.players));
    EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
    EXPECT_EQ(MoneyAndLevels(manager, L"Ann"), std::make_pair(777, 2));
    EXPECT_EQ(MoneyAndLevels(manager, L"Ann (2)"), std::make_pair(1, 1));
    ASSERT_NE(manager.GetCurrentPlayer(), nullptr);
    EXPECT_EQ(manager.GetCurrentPlayer()->GetName(), L"Ann");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("\"Ann (2)\""), std::string::npos) << told[0];
  }
}

// A name with nothing left once the characters that are no text are left out
// (or none at all): that player is still the current one, under a name that
// shows, and the player is told.
TEST(JCPlayerManager, APlayerWhoseNameIsEmptyGetsOneThatShowsAndStaysCurrent) {
  const struct {
    const char* what;
    std::string content;
    std::vector<std::wstring> names;
  } cases[] = {
      {"a byte that is no text", PlayersFile("\xFF", PlayerElement("B", 9, 1) + PlayerElement("\xFF", 5, 2)),
       {L"B", L"player"}},
      {"a reference to no character", PlayersFile("&#1;", PlayerElement("B", 9, 1) + PlayerElement("&#1;", 5, 2)),
       {L"B", L"player"}},
      {"\"player\" taken further on",
       PlayersFile("\xFF\xFE", PlayerElement("\xFF\xFE", 5, 2) + PlayerElement("player", 9, 1)),
       {L"player (2)", L"player"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    JCPlayerManager manager;
    const std::vector<std::string> told = LoadTold(manager, folder, c.content);
    EXPECT_EQ(manager.GetPlayerNames(), c.names);
    ASSERT_NE(manager.GetCurrentPlayer(), nullptr);
    EXPECT_EQ(MoneyAndLevels(manager, manager.GetCurrentPlayer()->GetName()), std::make_pair(5, 2));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("it is now \"" + pugi::as_utf8(manager.GetCurrentPlayer()->GetName()) + "\""),
              std::string::npos)
        << told[0];
  }
}

// A reference to no character leaves out only itself, as a bad byte does: the
// reader's own decoding would cut the text at "&#0;" and wrap a reference past
// the last character round to another character.
TEST(JCPlayerManager, ABadReferenceIsLeftOutAloneAndTheRestIsKept) {
  const struct {
    const char* name;
    const char* money;
    std::wstring nameRead;
    int moneyRead;
  } cases[] = {
      {"Sec&#0;ond", "7&#0;77", L"Second", 777},
      {"B&#4294967361;", "1&#x110041;2", L"B", 12},
      {"&#1;C&amp;D&#xFFFE;", "&#xD800;5", L"C&D", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string content = PlayersFile(
        c.name, std::string("<player name=\"") + c.name + "\"><plist version=\"1.0\"><dict><key>player_money</key>" +
                    "<integer>" + c.money + "</integer></dict></plist></player>");
    JCPlayerManager manager;
    const std::vector<std::string> told = LoadTold(manager, folder, content);
    EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
    EXPECT_EQ(manager.GetPlayerNames(), (std::vector<std::wstring>{c.nameRead}));
    EXPECT_EQ(MoneyAndLevels(manager, c.nameRead).first, c.moneyRead);
    EXPECT_EQ(manager.GetCurrentPlayer()->GetName(), c.nameRead);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(TempFolder::Read(manager.GetMovedAsidePath()), content);
  }
}

// A counter past what 32 bits hold stops at the end of the counter's range
// (its low bits would make a fortune a debt, or nothing); the file no longer
// holds what will be saved, so it is kept and the player told.
TEST(JCPlayerManager, ACounterPastItsRangeStopsAtItsEndWithTheFileKeptAndAWord) {
  const struct {
    const char* written;
    int read;
  } cases[] = {
      {"2147483648", 2147483647},          {"4294967296", 2147483647},
      {"99999999999999999999999", 2147483647}, {"-2147483649", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    TempFolder folder;
    const std::string content = PlayersFile(
        "A", std::string("<player name=\"A\"><plist version=\"1.0\"><dict><key>player_money</key><integer>") +
                 c.written + "</integer><key>player_joker_amount</key><integer>3</integer></dict></plist></player>");
    JCPlayerManager manager;
    const std::vector<std::string> told = LoadTold(manager, folder, content);
    EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kDamaged);
    auto* player = dynamic_cast<gPlayer_Solitaire*>(manager.FindPlayer(L"A"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetCounter("player_money"), c.read);
    EXPECT_EQ(player->GetCounter("player_joker_amount"), 3);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("the player \"A\" could not be read whole (a counter past what a counter holds now "
                           "stands at its end)"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(TempFolder::Read(manager.GetMovedAsidePath()), content);
  }
  // At the ends themselves nothing changes.
  TempFolder folder;
  JCPlayerManager manager;
  EXPECT_TRUE(LoadTold(manager, folder,
                       PlayersFile("A", "<player name=\"A\"><plist version=\"1.0\"><dict><key>player_money</key>"
                                        "<integer>2147483647</integer><key>player_joker_amount</key>"
                                        "<integer>-2147483648</integer></dict></plist></player>"))
                  .empty());
  EXPECT_EQ(manager.GetLoadState(), JCPlayerManager::kLoaded);
}

}  // namespace

