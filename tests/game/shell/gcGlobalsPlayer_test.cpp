#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "game/shell/JCPlayerManager.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/shell/GlobalsFolder.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

namespace fs = std::filesystem;
using QOR::gcGlobals;
using QOR::gPlayer_Solitaire;
using QOR::JCPlayerManager;
using QOR::JCTutorial;
using qor_test::GlobalsFolder;
using qor_test::TempFolder;

void Start(gcGlobals& globals) {
  globals.SetDesktopSize([](int32_t& w, int32_t& h) {
    w = 1024;
    h = 768;
  });
  globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
  ASSERT_TRUE(globals.Init("game.plist"));
}

gPlayer_Solitaire* Named(const wchar_t* name) {
  auto* player = new gPlayer_Solitaire();
  player->SetName(name);
  return player;
}

// Whoever changes the current player, the globals, the player manager and
// the tutorial answer the same: the manager keeps the only record of it.
TEST(gcGlobalsPlayer, TheCurrentPlayerIsRecordedOnceByThePlayerManager) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  Start(globals);
  JCPlayerManager* players = globals.GetPlayerManager();
  ASSERT_NE(players, nullptr);
  JCTutorial* tutorial = globals.GetTutorial();
  pugi::xml_document steps;
  ASSERT_TRUE(steps.load_string("<tutorial><s open=\"a\"/></tutorial>"));
  ASSERT_TRUE(tutorial->Load(steps.document_element(), nullptr));
  // Each change also starts the tutorial's steps anew: the step shown for
  // the player before is gone.
  auto agree = [&](const gPlayer_Solitaire* expected, const char* step) {
    EXPECT_EQ(globals.GetPlayer(), expected) << step;
    EXPECT_EQ(players->GetCurrentPlayer(), expected) << step;
    EXPECT_EQ(tutorial->GetPlayer(), expected) << step;
    EXPECT_EQ(tutorial->GetCurrentStep(), nullptr) << step;
    tutorial->StartStep(0);
    EXPECT_EQ(tutorial->GetCurrentIndex(), expected ? 0 : -1) << step;
  };
  agree(nullptr, "start");

  gPlayer_Solitaire* ann = Named(L"Ann");
  gPlayer_Solitaire* bob = Named(L"Bob");
  ASSERT_TRUE(players->AddPlayer(ann));
  ASSERT_TRUE(players->AddPlayer(bob));
  agree(ann, "the first player added");
  ASSERT_TRUE(players->SetCurrentPlayerByName(L"Bob"));
  agree(bob, "chosen through the manager");
  globals.SetPlayer(ann);
  agree(ann, "chosen through the globals");
  globals.SetPlayer(nullptr);
  agree(nullptr, "none through the globals");

  // A profile the manager does not hold plays a level without a players file.
  gPlayer_Solitaire loose;
  globals.SetPlayer(&loose);
  agree(&loose, "a profile the manager does not hold");
  EXPECT_EQ(players->GetPlayerCount(), 2);
  globals.SetPlayer(bob);
  agree(bob, "back to a held player");

  // Removed while current: nobody is current, and the tutorial lets it go.
  ASSERT_TRUE(players->RemovePlayer(L"Bob"));
  agree(nullptr, "the current player removed");
  globals.Shutdown();
  EXPECT_EQ(globals.GetPlayer(), nullptr);
}

// Saving is the shell's: the players file, then the settings with the
// players file's hash, with no game controller in between; a saver that a
// test installs takes the disk's place until the globals shut down.
TEST(gcGlobalsPlayer, SaveAllWritesThePlayersAndTheSettings) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  Start(globals);
  ASSERT_EQ(globals.GetGame(), nullptr);
  const std::string save = globals.GetSaveFolder();
  ASSERT_FALSE(save.empty());
  ASSERT_TRUE(globals.GetPlayerManager()->AddPlayer(Named(L"Ann")));
  fs::remove(save + "game.plist");

  globals.SaveAll();
  EXPECT_NE(TempFolder::Read(save + "players.xml").find("current=\"Ann\""), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(save + "game.plist"));
  EXPECT_EQ(globals.GetSaveNotice().GetTimesShown(), 0);

  int saves = 0;
  globals.SetSaver([&] { ++saves; });
  fs::remove(save + "players.xml");
  globals.SaveAll();
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(fs::exists(save + "players.xml"));
  globals.Shutdown();
  globals.SaveAll();  // the saver is forgotten: only the settings remain to be written
  EXPECT_EQ(saves, 1);
}

}  // namespace
