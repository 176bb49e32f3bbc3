#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JCEventBus.h"
#include "engine/core/gListener.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"
#include "tests/game/shell/GlobalsFolder.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

namespace fs = std::filesystem;
using QOR::gcGlobals;
using QOR::gListener;
using QOR::gPlist;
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

// The player switch is the shell's, whole: the old player lets its faces and
// its counters go, the new one's faces are read and its counters announced,
// and every option event is heard with the new player already current. A
// player the manager does not hold leaves nobody current, unless it is
// switched to as a profile of its own.
TEST(gcGlobalsPlayer, TheSwitchHandsTheFacesTheCountersAndTheOptionsToTheNewPlayer) {
  QOR::gcTestWorld world([](QOR::gcTestWorldOptions& o) {
    o.player = false;
    o.recordingGame = false;
  });
  ASSERT_TRUE(world.Ok()) << world.Error();
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* ann = world.AddPlayer(L"Ann");
  gPlayer_Solitaire* bob = world.AddPlayer(L"Bob", false);
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(bob, nullptr);
  const QOR::JCTexture* none = gPlayer_Solitaire().GetCardFaces();

  struct Heard : gListener {
    std::vector<std::pair<int32_t, gPlayer_Solitaire*>> options;
    std::vector<std::pair<std::string, const gPlist*>> values;
    void Note(int32_t id) { options.emplace_back(id, gcGlobals::Instance().GetPlayer()); }
    void Sounds() { Note(QOR::kEventSoundsChanged); }
    void Music() { Note(QOR::kEventMusicChanged); }
    void Fullscreen() { Note(QOR::kEventFullscreenChanged); }
    void Cursor() { Note(QOR::kEventCursorChanged); }
    void CardBack() { Note(QOR::kEventCardBackChanged); }
    void CardFaces() { Note(QOR::kEventCardFacesChanged); }
    void Value(const char* key, const gPlist* values_) { values.emplace_back(key, values_); }
  } heard;
  using QOR::Closure;
  heard.SetHandler(QOR::kEventSoundsChanged, Closure<void()>::Bind<&Heard::Sounds>(&heard));
  heard.SetHandler(QOR::kEventMusicChanged, Closure<void()>::Bind<&Heard::Music>(&heard));
  heard.SetHandler(QOR::kEventFullscreenChanged, Closure<void()>::Bind<&Heard::Fullscreen>(&heard));
  heard.SetHandler(QOR::kEventCursorChanged, Closure<void()>::Bind<&Heard::Cursor>(&heard));
  heard.SetHandler(QOR::kEventCardBackChanged, Closure<void()>::Bind<&Heard::CardBack>(&heard));
  heard.SetHandler(QOR::kEventCardFacesChanged, Closure<void()>::Bind<&Heard::CardFaces>(&heard));
  heard.SetHandler(QOR::kEventValueChanged, Closure<void(const char*, const gPlist*)>::Bind<&Heard::Value>(&heard));
  globals.GetEventBus()->AddListener(&heard);
  auto optionsFor = [](gPlayer_Solitaire* current) {
    return std::vector<std::pair<int32_t, gPlayer_Solitaire*>>{
        {QOR::kEventSoundsChanged, current},    {QOR::kEventMusicChanged, current},
        {QOR::kEventCardBackChanged, current},  {QOR::kEventCardFacesChanged, current},
        {QOR::kEventFullscreenChanged, current}, {QOR::kEventCursorChanged, current}};
  };

  EXPECT_EQ(globals.SwitchPlayer(ann), ann);
  EXPECT_EQ(heard.options, optionsFor(ann));
  EXPECT_NE(ann->GetCardFaces(), none);
  ann->AddCounter("player_joker_amount", 1);
  EXPECT_EQ(heard.values, (std::vector<std::pair<std::string, const gPlist*>>{{"player_joker_amount", &ann->GetPlist()}}));

  heard.options.clear();
  heard.values.clear();
  EXPECT_EQ(globals.SwitchPlayer(bob), bob);
  EXPECT_EQ(globals.GetPlayerManager()->GetCurrentPlayer(), bob);
  EXPECT_EQ(heard.options, optionsFor(bob));
  EXPECT_EQ(ann->GetCardFaces(), none);
  EXPECT_NE(bob->GetCardFaces(), none);
  ann->AddCounter("player_joker_amount", 1);
  bob->AddCounter("player_undo_amount", 2);
  EXPECT_EQ(heard.values, (std::vector<std::pair<std::string, const gPlist*>>{{"player_undo_amount", &bob->GetPlist()}}));

  // A profile the manager does not hold: nobody is current, and nobody's counters are heard.
  gPlayer_Solitaire loose;
  heard.options.clear();
  heard.values.clear();
  EXPECT_EQ(globals.SwitchPlayer(&loose), nullptr);
  EXPECT_EQ(globals.GetPlayer(), nullptr);
  EXPECT_EQ(heard.options, optionsFor(nullptr));
  EXPECT_EQ(bob->GetCardFaces(), none);
  EXPECT_EQ(loose.GetCardFaces(), none);
  bob->AddCounter("player_undo_amount", 1);
  loose.AddCounter("player_undo_amount", 1);
  EXPECT_TRUE(heard.values.empty());

  // As a profile of its own it plays like any player.
  EXPECT_EQ(globals.SwitchProfile(&loose), &loose);
  EXPECT_NE(loose.GetCardFaces(), none);
  loose.AddCounter("player_money", 3);
  ASSERT_FALSE(heard.values.empty());
  EXPECT_EQ(heard.values.back(), (std::pair<std::string, const gPlist*>{"player_money", &loose.GetPlist()}));

  EXPECT_EQ(globals.SwitchProfile(nullptr), nullptr);
  EXPECT_EQ(loose.GetCardFaces(), none);
  globals.GetEventBus()->RemoveListener(&heard);
}

}  // namespace
