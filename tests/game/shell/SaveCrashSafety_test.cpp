// Saves survive a kill at any moment: a child process saves players.xml (the
// player manager) and game.plist (the globals' settings) in a loop and is killed with SIGKILL at random points; after each
// kill both files parse and hold exactly one whole version, never a mix or
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <pugixml.hpp>

#include "engine/core/JCFileSystem.h"
#include "engine/core/gPlist.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/shell/GlobalsFolder.h"
#include "tests/ChildProcess.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

using qor_test::TempFolder;

// The players file of one version: large enough that writing it takes many
// blocks, so a kill lands in the middle of writing.
std::unique_ptr<QOR::JCPlayerManager> PlayersOfVersion(int version) {
  auto manager = std::make_unique<QOR::JCPlayerManager>();
  auto* player = new QOR::gPlayer_Solitaire();
  player->SetName(L"Player");
  player->SetCounter("player_money", version);
  for (int i = 0; i < 400; ++i) player->Items()["item_" + std::to_string(i)] = version;
  manager->AddPlayer(player);
  return manager;
}

std::string PlayersVersion(int version) { return PlayersOfVersion(version)->ToXmlText(); }

// The version a file holds, or -1 when it is not one whole version.
int PlayersFileVersion(const std::string& bytes) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return -1;
  const pugi::xml_node plist = document.child("Players").child("player").child("plist");
  QOR::gPlist counters;
  try {
    if (!counters.LoadFromXml(plist)) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  const int version = counters.GetInt("player_money");
  return PlayersVersion(version) == bytes ? version : -1;
}

// The settings as the globals save them with player_hash set to the version.
std::string SettingsVersion(const std::string& versionZero, int version) {
  const std::string zero = "<key>player_hash</key>\n\t\t<string>0</string>";
  std::string bytes = versionZero;
  const size_t at = bytes.find(zero);
  if (at == std::string::npos) return {};
  bytes.replace(at, zero.size(), "<key>player_hash</key>\n\t\t<string>" + std::to_string(version) + "</string>");
  return bytes;
}

int SettingsFileVersion(const std::string& versionZero, const std::string& bytes) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return -1;
  QOR::gPlist settings;
  try {
    if (!settings.LoadFromXml(document.document_element())) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  const int version = std::atoi(settings.GetString("player_hash").c_str());
  return SettingsVersion(versionZero, version) == bytes ? version : -1;
}

// Globals started on a copy of the shipped configuration, saving below `home`.
bool StartGlobals(QOR::gcGlobals& globals) {
  globals.SetDesktopSize([](int32_t& w, int32_t& h) {
    w = 1024;
    h = 768;
  });
  globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
  return globals.Init("game.plist");
}

// The child: saves both files version after version from the given start and
// tells the parent through descriptor 3 after each pair.
TEST(SaveCrashSafety, ChildSavesInALoop) {
  const char* folder = std::getenv("QOR_SAVE_LOOP_FOLDER");
  if (!folder) GTEST_SKIP() << "runs only as the child of KilledWhileSavingLeavesAWholeFile";
  qor_test::GlobalsFolder data("pair", folder);
  QOR::gcGlobals globals;
  ASSERT_TRUE(StartGlobals(globals));
  const std::string where = globals.GetSaveFolder();
  for (int version = std::atoi(std::getenv("QOR_SAVE_LOOP_START"));; ++version) {
    ASSERT_TRUE(PlayersOfVersion(version)->Save(where));
    globals.SetPlayerHash(std::to_string(version));
    ASSERT_TRUE(globals.SaveSettings());
    const char done = 1;
    if (::write(3, &done, 1) != 1) return;
  }
}

std::string SelfPath() {
  char path[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

TEST(SaveCrashSafety, KilledWhileSavingLeavesAWholeFile) {
  TempFolder home;
  std::string versionZero;
  std::string saveFolder;
  {
    qor_test::GlobalsFolder data("pair", home.Path());
    QOR::gcGlobals globals;
    ASSERT_TRUE(StartGlobals(globals));
    saveFolder = globals.GetSaveFolder();
    ASSERT_TRUE(PlayersOfVersion(0)->Save(saveFolder));
    globals.SetPlayerHash("0");
    ASSERT_TRUE(globals.SaveSettings());
    versionZero = TempFolder::Read(saveFolder + "game.plist");
    ASSERT_EQ(SettingsVersion(versionZero, 0), versionZero) << versionZero;
  }

  // The killed children's own working folders go below this test's folder.
  std::filesystem::create_directories(home.Path("tmp"));
  std::mt19937 random(12345);
  int lastPlayers = 0;
  int lastSettings = 0;
  int start = 1;
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    QOR::test::ChildProcess child;
    const auto environment = QOR::test::ChildProcess::Environment(
        {{"QOR_SAVE_LOOP_FOLDER", home.Path()}, {"TMPDIR", home.Path("tmp")}, {"QOR_SAVE_LOOP_START", std::to_string(start)}});
    ASSERT_TRUE(child.Start({SelfPath(), "--gtest_filter=SaveCrashSafety.ChildSavesInALoop"}, environment, "", fds[1]));
    ::close(fds[1]);
    // Wait for a few whole saves, so that the kill lands while saving, not
    // while the program starts; then kill at a random moment.
    const int saves = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < saves; ++i) {
      char done = 0;
      ASSERT_EQ(::read(fds[0], &done, 1), 1) << "the child stopped saving";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    child.Kill();
    ::close(fds[0]);

    const int players = PlayersFileVersion(TempFolder::Read(saveFolder + "players.xml"));
    const int settings = SettingsFileVersion(versionZero, TempFolder::Read(saveFolder + "game.plist"));
    ASSERT_GE(players, lastPlayers) << "players.xml is not one whole version";
    ASSERT_GE(settings, lastSettings) << "game.plist is not one whole version";
    // Each file holds the newest version written, or the one before it.
    ASSERT_GE(players, start + saves - 1);
    ASSERT_GE(settings, start + saves - 1);
    lastPlayers = players;
    lastSettings = settings;
    start = std::max(players, settings) + 2;
    // A killed save leaves at most its own temporary file; the next save clears it.
    ASSERT_LE(std::distance(std::filesystem::directory_iterator(saveFolder), std::filesystem::directory_iterator()), 4);
    // What the game would read at its next start.
    QOR::JCPlayerManager reader;
    ASSERT_TRUE(reader.Load(saveFolder));
    ASSERT_EQ(reader.GetPlayerCount(), 1);
  }
}

}  // namespace
