/*
 * Holds the game controller that sits between the shell's globals and one gameplay link. The
 * constructor caches the window manager, fonts and strings from the globals and registers the
 * controller as listener and delegate. LoadData then reads every configuration in numbered steps,
 * and the first failure records its reason. PrepareStartWindows and PrepareGameResources follow,
 * then ShowTitle or StartLevelFile. Each frame, Update, Draw and the pointer methods pass work on
 * to the tutorial, the windows, the gameplay and the effects, and Shutdown releases resources
 * before saving. ShowTitle, SetFirstTitlePending and every controller share the file-scoped
 * FirstTitlePending flag.
 */
#include "game/app/gcGame.h"

#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCText.h"
#include "engine/core/JCThread.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/services/G_TROPHY.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCLeaderboards.h"
#include "engine/services/JCTrophyList.h"
#include "game/screens/gcChoiceWindowTypes.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// Repository keys are a folder and a file joined by one space. StartLevelFile builds the same form
// from a slash path.
constexpr const char* kFontsKey = "data/share/font fonts.xml";
constexpr const char* kSoundKey = "data/share/main/other sound.xml";
constexpr const char* kFxKey = "data/share/fx fx.xml";
constexpr const char* kShopItemsKey = "data/share/main/other shop_items.xml";
constexpr const char* kCursorKey = "data/share/main/other gCursor.xml";
// Looked up bare when the globals name no language folder, otherwise after that folder and a
// space.
constexpr const char* kStringsFile = "strings.xml";

// These bank names serve both LoadData's LoadBank calls and PlayMusic's playlist, so the two must
// agree.
constexpr const char* kBankMusic = "music";
constexpr const char* kBankSounds = "sounds";
// Passed as the playlist's period to StartPlaylist in PlayMusic.
constexpr float kPlaylistPeriodSeconds = 2.5f;


// The windows prepared (loaded, not opened) before the title shows.
constexpr const char* kStartWindows[] = {"window_background", "title", "title_top", "title_logo",
                                         "options",           "title_exit", "player_list"};

// Shared by all controllers rather than held by one, so a new controller made later in the process
// does not show the first-title interstitial again. Only ShowTitle(true) clears it, and
// SetFirstTitlePending sets it.
bool FirstTitlePending = true;

// The counters the HUD shows, sent when a level starts.
constexpr const char* kHudCounters[] = {counter::kJokerAmount, counter::kShuffleAmount, counter::kUndoAmount,
                                        counter::kMoney};

}  // namespace

// Writes the file-scoped flag, so the change holds for every controller, including ones not yet
// made.
void gcGame::SetFirstTitlePending(bool pending) { FirstTitlePending = pending; }

// Either factory may be empty. The matching member then stays null, and each method checks
// gameplay_ before using it. The window manager, fonts and strings are read from the globals once,
// here. If the globals lack one at this point, it stays null for this controller's life.
gcGame::gcGame(const gcGameplayLinkFactory& gameplay, const gcFactory<gcITutorialObject>& tutorialObject) {
  cursor_.SetVisible(true);
  if (tutorialObject) tutorialObject_ = tutorialObject();
  // The link holds the card sheet from now on; its gameplay comes at the end of LoadData.
  if (gameplay) gameplay_ = gameplay();
  gcGlobals& globals = gcGlobals::Instance();
  windows_ = globals.GetWindowManager();
  fonts_ = globals.GetFontSet();
  strings_ = globals.GetStringTable();
  if (JCEventBus* bus = globals.GetEventBus()) bus->AddListener(this);
  JCInAppCatalogue::Instance().SetDelegate(this);
  JCGameCenter::Instance().SetDelegate(this);
}

// Each delegate is cleared only while it still points here. A controller that has since taken over
// a slot keeps it.
gcGame::~gcGame() {
  // Nobody may report to a controller that is gone.
  if (JCInAppCatalogue::Instance().GetDelegate() == this) JCInAppCatalogue::Instance().SetDelegate(nullptr);
  if (JCAdManager::Instance().GetDelegate() == this) JCAdManager::Instance().SetDelegate(nullptr);
  if (JCGameCenter::Instance().GetDelegate() == this) JCGameCenter::Instance().SetDelegate(nullptr);
  gameplay_.reset();
  tutorialObject_.reset();
}

// Returns false at the first required step that fails. fail stores the reason in loadError_, logs
// it and returns false. A stop request between steps gives the reason "stopped". Optional steps,
// such as players, leaderboards, template player and tutorial, never stop the loading.
bool gcGame::LoadData() {
  gcGlobals& globals = gcGlobals::Instance();
  const gPlist& edition = globals.GetEdition();
  loadError_.clear();
  auto fail = [this](const std::string& why) {
    loadError_ = why;
    std::fprintf(stderr, "loading: %s\n", why.c_str());
    return false;
  };
  // The window was closed while loading: stop between steps.
  auto stopped = [] { return JCThread::StopRequested(); };

  // Every card of every level is drawn from one of these pictures: one that
  // cannot be loaded ends the start here, naming it, rather than leave the
  // cards undrawn once a level begins.
  if (const std::string unusable = globals.FindUnusableCardFaces(); !unusable.empty()) return fail(unusable);

  // 1. Players; a missing or unreadable file does not stop the loading.
  if (JCPlayerManager* players = globals.GetPlayerManager()) {
    const std::string folder = globals.GetSaveFolder();
    // Players are read only when a save folder is known, and the result of Load is not checked.
    if (!folder.empty()) players->Load(folder, globals.GetPlayerHash());
  }
  if (stopped()) return fail("stopped");

  // 2. Fonts.
  if (!fonts_ || !fonts_->Load(kFontsKey)) return fail(std::string("the fonts could not be read (") + kFontsKey + ")");

  // 3. Texts, from the language folder.
  if (strings_) {
    const std::string folder = globals.GetLanguageFolder();
    // For example, a language folder "en" gives the key "en strings.xml", and no folder gives
    // "strings.xml".
    const std::string key = folder.empty() ? kStringsFile : folder + " " + kStringsFile;
    const JCXmlHandle document = AcquireConfigXml(Repository, key);
    strings_->LoadWorkbook(*document, 0, 0);
  }
  if (stopped()) return fail("stopped");

  // 4. Sounds.
  if (JCSoundBankSet* banks = globals.GetSoundBanks()) {
    const JCXmlHandle document = AcquireConfigXml(Repository, kSoundKey);
    // Unlike the other documents, the sound document is read through its child named "sound", not
    // through its root element.
    banks->Load(document->child("sound"));
    banks->LoadBank(kBankMusic);
    banks->LoadBank(kBankSounds);
  }
  if (stopped()) return fail("stopped");

  // 5. Effects.
  if (JCFxLibrary* effects = globals.GetFxLibrary()) {
    const JCXmlHandle document = AcquireConfigXml(Repository, kFxKey);
    effects->Load(document->document_element());
  }

  // 6. Store items.
  {
    const JCXmlHandle document = AcquireConfigXml(Repository, kShopItemsKey);
    // A false Load ends the start only when it leaves an error text. A false with an empty error
    // lets loading go on.
    if (!storeItems_.Load(document->document_element()) && !storeItems_.GetLoadError().empty()) {
      return fail(std::string(kShopItemsKey) + ": " + storeItems_.GetLoadError());
    }
  }

  // 7. In-app products.
  if (globals.HasInApp()) {
    const std::string key = edition.GetString("inapp");
    const JCXmlHandle document = AcquireConfigXml(Repository, key);
    const pugi::xml_node root = document->document_element();
    // The focus-owning platform takes the store key from the app_key attribute of the google_play
    // element and gets no window handle. Every other platform gets an empty key and the window's
    // handle, or null.
    if (globals.GetPlatform() == kPlatformWithOwnFocus) {
      JCInAppCatalogue::Instance().Load(root, root.child("google_play").attribute("app_key").as_string(), nullptr);
    } else {
      JCInAppCatalogue::Instance().Load(root, std::string(), Window ? Window->GetHandle() : nullptr);
    }
  }
  if (stopped()) return fail("stopped");

  // 8. Level packs, each with the level pages of the screens.
  if (gPackList* packs = globals.GetPackList()) {
    // The factory goes in before Load, so it is in place when the packs are read.
    InstallLevelPagesFactory(*packs);
    packs->Load(JCFileSystem::Instance().GetResourcesFolder());
  }

  // 9. Trophies.
  {
    const std::string key = edition.GetString("trophies");
    // Trophies are required. Both a missing key and an absent trophy list end the start.
    if (key.empty()) return fail("the edition names no trophy file");
    const JCXmlHandle document = AcquireConfigXml(Repository, key);
    const bool loaded = globals.GetTrophyList() && globals.GetTrophyList()->Load(document->document_element());
    if (!loaded) return fail("the trophies could not be read (" + key + ")");
  }

  // 10. Leaderboards.
  const std::string leaderboard = edition.GetString("leaderboard");
  // A leaderboard is loaded only when the edition names one and the globals provide the service.
  if (!leaderboard.empty() && globals.GetLeaderboards()) globals.GetLeaderboards()->Load(leaderboard);

  // 11. Template player.
  {
    const std::string key = edition.GetString("player");
    if (!key.empty()) {
      const JCXmlHandle document = AcquireConfigXml(Repository, key);
      templatePlayer_.LoadXml(document->document_element());
    }
  }
  if (stopped()) return fail("stopped");

  // 12. Current player.
  if (JCPlayerManager* players = globals.GetPlayerManager()) {
    // Existing players bring back the manager's current one. With none, a player named "player" is
    // made only when default_player is set. If CreatePlayer refuses, the current player is set to
    // null.
    if (players->GetPlayerCount() > 0) {
      SetCurrentPlayer(dynamic_cast<gPlayer_Solitaire*>(players->GetCurrentPlayer()));
    } else if (edition.GetBool("default_player")) {
      SetCurrentPlayer(CreatePlayer(L"player"));
    }
  }

  // 13. Adverts, on mobile platforms.
  const std::string adverts = edition.GetString("ad");
  // Adverts are read only on mobile platforms with a named file, and then a failed read ends the
  // start. The delegate is set before Load, so the manager can report during it.
  if (globals.IsMobilePlatform() && !adverts.empty()) {
    JCAdManager::Instance().SetDelegate(this);
    const JCXmlHandle document = AcquireConfigXml(Repository, adverts);
    const bool loaded = JCAdManager::Instance().Load(document->document_element());
    if (!loaded) return fail("the advert networks could not be read (" + adverts + ")");
    ShowBanner();
    NotifyNetwork5();
  }

  // 14. Tutorial; its result does not stop the loading.
  const std::string tutorialKey = edition.GetString("tutorial");
  if (JCTutorial* tutorial = globals.GetTutorial(); tutorial && !tutorialKey.empty()) {
    const JCXmlHandle document = AcquireConfigXml(Repository, tutorialKey);
    tutorial->Load(document->document_element(), strings_);
    // The cast gives null when the tutorial object is absent or does not implement the delegate
    // interface, and the tutorial then has no delegate.
    tutorial->SetDelegate(dynamic_cast<JITutorialDelegate*>(tutorialObject_.get()));
  }

  // 15. The advert delegate, on every platform.
  JCAdManager::Instance().SetDelegate(this);

  // 16. Cursor.
  if (!cursor_.Load(kCursorKey)) return fail(std::string("the cursor could not be read (") + kCursorKey + ")");
  // Only the screens and the gameplay remain after this last stop check, so a stop request can no
  // longer interrupt loading.
  if (stopped()) return fail("stopped");

  // 17. Screens.
  const std::string scenes = edition.GetString("scenes");
  // The window list of the screens is required, unlike the optional edition keys above.
  if (scenes.empty()) return fail("the edition names no window list of the screens (\"scenes\")");
  if (!windows_ || !windows_->LoadWindows(scenes)) {
    return fail("the screens' windows could not be made (" + scenes + "): no window creator");
  }
  // The reason names each missing window. For example, "a" and "b" missing give: lacks the windows
  // "a", "b". One missing window drops the plural "s".
  if (const std::vector<std::string> missing = MissingScreenWindows(*windows_); !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    return fail("the window list of the screens (" + scenes + ") lacks the window" +
                (missing.size() > 1 ? "s " : " ") + names);
  }

  // 18. The gameplay, and the music.
  if (gameplay_) gameplay_->CreateGameplay();
  // Music starts only once every required step has passed.
  PlayMusic();
  return true;
}

// Always returns true, even without a window manager, so LoadingStep's check of it never fails.
// Effects and cursor resources are loaded before the windows are prepared.
bool gcGame::PrepareStartWindows() {
  gcGlobals& globals = gcGlobals::Instance();
  if (JCFxLibrary* effects = globals.GetFxLibrary()) effects->LoadResources();
  cursor_.LoadResources();
  if (!windows_) return true;
  // Pending hides are finished before the start windows are prepared.
  windows_->FinishHideAll(false);
  for (const char* name : kStartWindows) windows_->PrepareWindow(name);
  return true;
}

// Called after PrepareStartWindows by the loader. The "packs" window is prepared here, not among
// the start windows.
void gcGame::PrepareGameResources() {
  if (gameplay_) gameplay_->Prepare();
  if (JCTutorial* tutorial = gcGlobals::Instance().GetTutorial()) tutorial->LoadResources();
  if (windows_) windows_->PrepareWindow("packs");
}

// Counterpart of PrepareGameResources for the gameplay and the tutorial. The "packs" window is
// left to the window manager's shutdown.
void gcGame::ReleaseGameResources() {
  if (gameplay_) gameplay_->Unload();
  if (JCTutorial* tutorial = gcGlobals::Instance().GetTutorial()) tutorial->ReleaseResources();
}

// Releases run in this order, and saving comes last. The cursor is released only off mobile
// platforms.
void gcGame::Shutdown() {
  gcGlobals& globals = gcGlobals::Instance();
  if (!globals.IsMobilePlatform()) cursor_.ReleaseResources();
  if (gPlayer_Solitaire* player = globals.GetPlayer()) player->ReleaseCardFaces();
  if (JCFxLibrary* effects = globals.GetFxLibrary()) effects->ReleaseResources();
  if (windows_) {
    windows_->CloseAll(false);
    windows_->FinishHideAll(true);
  }
  if (fonts_) fonts_->ReleaseTextures();
  SaveAll();
}

void gcGame::OpenWindow(const std::string& name, bool immediate) {
  if (windows_) windows_->OpenWindow(name, immediate);
}

// Clears level-file play first, so progress counts again once a pack level is chosen. The
// background opens without the immediate flag and the title with it. The interstitial appears only
// when first is true and the shared flag is still set.
void gcGame::ShowTitle(bool first) {
  // Whatever was played, no level file is once the title shows.
  if (gPackList* packs = gcGlobals::Instance().GetPackList()) packs->SetPlayingLevelFile(false);
  OpenWindow("window_background", false);
  OpenWindow("title", true);
  if (first && FirstTitlePending) {
    FirstTitlePending = false;
    ShowInterstitial("BeforeMainMenu");
  }
}

// Used by both ways of starting a level, once the gameplay has accepted it.
void gcGame::CloseWindowsForLevel() {
  if (!windows_) return;
  windows_->CloseAll(false);
  windows_->FinishHideAll(false);
}

// Without gameplay, packs, a current pack or a current level, or when the gameplay refuses the
// level, it returns silently and the current windows stay. Only a missing player opens the title.
// The key is the pack folder and the level file joined by a space.
void gcGame::StartLevel(int32_t level, const std::string& pack) {
  if (!gameplay_ || !gameplay_->HasGameplay()) return;
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  // A level is always played by somebody: without a player the title stays.
  if (!player) {
    std::fprintf(stderr, "level: no current player; the title is shown instead\n");
    ShowTitle(false);
    return;
  }
  gPackList* packs = globals.GetPackList();
  if (!packs) return;
  packs->SetCurrentLevelIndex(level);
  if (!pack.empty()) packs->SetCurrentPackName(pack);
  const gPackInfo* info = packs->GetCurrentPack();
  const gLevelEntry* entry = packs->GetCurrentLevel();
  if (!info || !entry) return;
  if (!gameplay_->StartLevel(info->GetFolder() + " " + entry->GetFile())) return;
  CloseWindowsForLevel();
  // A player still in the tutorial with no undo gets exactly one undo. For example, 0 becomes 1,
  // and 2 stays 2.
  if (!player->HasPassedTutorial() && player->GetCounter(counter::kUndoAmount) == 0) player->AddCounter(counter::kUndoAmount, 1);
  if (JCEventBus* bus = globals.GetEventBus()) {
    // Each HUD counter is announced once, with the player's plist, so the HUD shows the new
    // player's values.
    for (const char* counter : kHudCounters) bus->SendWithTwoArgs(kEventValueChanged, counter, &player->GetPlist());
  }
  gameplay_->SetBackground(info->GetBackground());
}

// Clears the selection first, so no match, or a value without a slash, leaves no pack chosen.
void gcGame::SelectPackOfLevelFile(const std::string& value) {
  gPackList* packs = gcGlobals::Instance().GetPackList();
  if (!packs) return;
  // A level of a shipped pack ("Pack03/level05.xml") is shown as that pack's
  // level, so the HUD names both; any other file belongs to no pack.
  packs->SetCurrentPackName(std::string());
  packs->SetCurrentLevelIndex(-1);
  // The split is at the first slash. "Pack03/level05.xml" gives folder "Pack03" and file
  // "level05.xml", while "a/b/c.xml" gives file "b/c.xml", which matches only an entry with that
  // exact file.
  const size_t slash = value.find('/');
  if (slash == std::string::npos) return;
  const std::string folder = value.substr(0, slash);
  const std::string file = value.substr(slash + 1);
  for (int32_t p = 0; p < packs->GetPackCount(); ++p) {
    const gPackInfo* pack = packs->GetPack(p);
    if (!pack || pack->GetFolder() != folder) continue;
    for (int32_t i = 0; i < pack->GetLevelCount(); ++i) {
      const gLevelEntry* entry = pack->GetLevel(i);
      if (!entry || entry->GetFile() != file) continue;
      packs->SetCurrentPackName(pack->GetName());
      packs->SetCurrentLevelIndex(i);
      return;
    }
  }
}

// Returns false without a gameplay, for a refused path, or when the gameplay cannot start the
// level. Any "..", even inside a name such as "a..b.xml", refuses the path.
bool gcGame::StartLevelFile(const std::string& value) {
  if (!gameplay_ || !gameplay_->HasGameplay()) return false;
  // A path of the data tree, never one that leaves it.
  if (value.empty() || value[0] == '/' || value.find("..") != std::string::npos || value.find('\\') != std::string::npos) {
    std::fprintf(stderr, "level: \"%s\" is not a level file below the data tree\n", value.c_str());
    return false;
  }
  std::string key = value;
  // For example, "Pack03/level05.xml" becomes the key "Pack03 level05.xml".
  ReplaceAll(key, "/", " ");
  SelectPackOfLevelFile(value);
  gPackList* packs = gcGlobals::Instance().GetPackList();
  // Played outside the player's progress, as a level of no pack is.
  if (packs) packs->SetPlayingLevelFile(true);
  if (!gameplay_->StartLevel(key)) {
    // A failed start clears the pack selection, so the HUD names no pack.
    if (packs) {
      packs->SetCurrentPackName(std::string());
      packs->SetCurrentLevelIndex(-1);
    }
    return false;
  }
  CloseWindowsForLevel();
  // The empty name is used because a level file has no pack background, unlike StartLevel.
  gameplay_->SetBackground(std::string());
  return true;
}

// Queued events are flushed after the gameplay and the windows have run, so both see events sent
// in this frame. Always returns 1.
int32_t gcGame::Update() {
  gcGlobals& globals = gcGlobals::Instance();
  if (gameplay_) gameplay_->Update();
  if (windows_) windows_->Update();
  if (JCEventBus* bus = globals.GetEventBus()) bus->FlushQueued();
  if (JCFxLibrary* effects = globals.GetFxLibrary()) effects->UpdateAll();
  JCInAppCatalogue::Instance().Update();
  return 1;
}

// Drawn in this order: gameplay, windows, tutorial, effects, then the cursor last.
void gcGame::Draw() {
  gcGlobals& globals = gcGlobals::Instance();
  if (gameplay_) gameplay_->Draw();
  if (windows_) windows_->Draw();
  if (JCTutorial* tutorial = globals.GetTutorial()) tutorial->Draw();
  if (JCFxLibrary* effects = globals.GetFxLibrary()) effects->DrawAll();
  cursor_.Draw();
}

// The tutorial gets the press first, then the windows, then the gameplay. The first to take it
// stops the rest. The tutorial's check gets no code. Always returns 1.
int32_t gcGame::OnPress(int32_t code) {
  if (JCTutorial* tutorial = gcGlobals::Instance().GetTutorial(); tutorial && tutorial->OnPointerDown()) return 1;
  if (windows_ && windows_->OnPointerDown(code)) return 1;
  if (gameplay_) gameplay_->OnPointerDown(code);
  return 1;
}

// Routed in the same order as OnPress, so the layer that took a press also gets its release first.
int32_t gcGame::OnRelease(int32_t code) {
  if (JCTutorial* tutorial = gcGlobals::Instance().GetTutorial(); tutorial && tutorial->OnPointerUp()) return 1;
  if (windows_ && windows_->OnPointerUp(code)) return 1;
  if (gameplay_) gameplay_->OnPointerUp(code);
  return 1;
}

// Routed in the same order as OnPress, with no code.
int32_t gcGame::OnPointerMove() {
  if (JCTutorial* tutorial = gcGlobals::Instance().GetTutorial(); tutorial && tutorial->OnPointerMove()) return 1;
  if (windows_ && windows_->OnPointerMove()) return 1;
  if (gameplay_) gameplay_->OnPointerMove();
  return 1;
}

// The new player starts as a copy of the template player that LoadData read. An empty name gives
// null without allocating.
gPlayer_Solitaire* gcGame::CreatePlayer(const std::wstring& name) {
  if (name.empty()) return nullptr;
  JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
  if (!players) return nullptr;
  auto* player = new gPlayer_Solitaire(templatePlayer_);
  player->SetName(name);
  // A refused player (its name is taken) is deleted by the manager.
  return players->AddPlayer(player) ? player : nullptr;
}

// Every call saves. At start, this runs from LoadData and again from FinishStartup.
void gcGame::SetCurrentPlayer(gPlayer_Solitaire* player) {
  // The shell switches the player (faces, counter announcements, option
  // events); what follows is the game's own.
  gcGlobals::Instance().SwitchPlayer(player);
  CheckAchievements();
  if (windows_) windows_->RefreshWindow("title_top");
  SaveAll();
}

// All saving goes through the globals.
void gcGame::SaveAll() { gcGlobals::Instance().SaveAll(); }

// Starts the music bank's playlist when sound banks exist, otherwise does nothing.
void gcGame::PlayMusic() {
  if (JCSoundBankSet* banks = gcGlobals::Instance().GetSoundBanks()) {
    banks->StartPlaylist(kBankMusic, kPlaylistPeriodSeconds);
  }
}

// Sounds are played through the globals, not through the controller's own banks.
void gcGame::PlaySound(const std::string& name) { gcGlobals::Instance().PlaySound(name); }

}  // namespace QOR
