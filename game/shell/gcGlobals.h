#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEditionStore.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JCWindowManager.h"
#include "game/shell/gcEditionRules.h"
#include "game/shell/gcManagers.h"
#include "game/shell/gcSaveNotice.h"

namespace QOR {

class G_SPRITE;
class JCEventBus;
class JCFontSet;
class JCFxLibrary;
class JCLeaderboards;
class JCTrophyList;
class JCSoundBankSet;
class JCStringTable;
class JCTutorial;
class JCPlayerManager;
struct JS_TROPHY_STAT;
class gPackList;
class gPlayer_Solitaire;

// Where the letterbox bars go for a desktop of W by H around the 1024 by 768
// design frame.
struct gcLetterbox {
  bool side = false;  // bars left and right
  bool top = false;   // bars above and below
  int barSize = 0;    // width of a side bar, or height of a top bar, in design pixels
};

// The single object through which the game reaches its managers, its settings
// and the selected edition.
class gcGlobals {
 public:
  static gcGlobals& Instance();

  gcGlobals();
  ~gcGlobals();
  gcGlobals(const gcGlobals&) = delete;
  gcGlobals& operator=(const gcGlobals&) = delete;

  // The factory of the game controller (a higher layer) and the game's default
  // window creator; each one installed before Init is used there, in its place
  // of the creation order.
  void SetGameFactory(gcFactory<gcIGame> factory) { gameFactory_ = std::move(factory); }
  // Makes the tutorial in its place of the creation order (none: the
  // tutorial itself); tests install one that records what it is asked.
  void SetTutorialFactory(gcFactory<JCTutorial> factory) { tutorialFactory_ = std::move(factory); }
  void SetDefaultWindowCreator(JCWindowManager::DefaultCreator creator) { windowCreator_ = creator; }
  // How the screen mode reaches the application (tests record it instead).
  using ScreenModeSetter = std::function<void(int32_t width, int32_t height, bool fullscreen, bool letterbox)>;
  void SetScreenModeSetter(ScreenModeSetter setter) { screenModeSetter_ = std::move(setter); }
  // The desktop size (the platform's screen size by default).
  using DesktopSize = std::function<void(int32_t& width, int32_t& height)>;
  void SetDesktopSize(DesktopSize size) { desktopSize_ = std::move(size); }

  // Accessors.
  // The player manager's current player, as the game's profile (null: none,
  // or no manager yet).
  gPlayer_Solitaire* GetPlayer() const;
  // Makes exactly this profile the player manager's current one
  // (JCPlayerManager::SetCurrentProfile); only the manager's listener hears
  // of it (counter observer, tutorial). The player switch (SwitchPlayer,
  // under the game's gcIGame::SetCurrentPlayer) is what tells the rest.
  void SetPlayer(gPlayer_Solitaire* player);
  // The player switch, all of it that is the shell's: the player that was
  // current lets its card faces and its counter observer go, the player
  // becomes current, its card faces are read, every change of its counters is
  // announced on the event bus (kEventValueChanged, payload the counter's name
  // and the player's counters), and each option event is sent so that their
  // listeners take up the new player's options. Only a player the manager
  // holds may become current; another (or null) leaves nobody current.
  // Returns the current player after it.
  gPlayer_Solitaire* SwitchPlayer(gPlayer_Solitaire* player) { return Switch(player, false); }
  // The same switch to a profile the manager need not hold (a level played by
  // a profile of its own: tests, benchmarks).
  gPlayer_Solitaire* SwitchProfile(gPlayer_Solitaire* profile) { return Switch(profile, true); }
  gcIGame* GetGame() const { return game_.get(); }
  const gPlist& GetEdition() const { return edition_; }
  // The rules of the selected edition (its "chain" and "bowling"): the one
  // place every part of the game asks which rules are played.
  const gcEditionRules& GetRules() const { return rules_; }
  bool IsChainMode() const { return rules_.IsChain(); }
  bool IsCardAnimating() const { return cardAnimating_; }
  void SetCardAnimating(bool animating) { cardAnimating_ = animating; }
  JCEventBus* GetEventBus() const { return eventBus_.get(); }
  JCFontSet* GetFontSet() const { return fontSet_.get(); }
  JCLeaderboards* GetLeaderboards() const { return leaderboards_.get(); }
  JCStringTable* GetStringTable() const { return strings_.get(); }
  gPackList* GetPackList() const { return packList_.get(); }
  JCFxLibrary* GetFxLibrary() const { return fxLibrary_.get(); }
  JCPlayerManager* GetPlayerManager() const { return playerManager_.get(); }
  JCSoundBankSet* GetSoundBanks() const { return soundBanks_.get(); }
  JCTrophyList* GetTrophyList() const { return trophies_.get(); }
  JCTutorial* GetTutorial() const { return tutorial_.get(); }
  JCWindowManager* GetWindowManager() const { return windowManager_.get(); }
  std::string GetCardFacesFile(int id) const;
  // The face set every player falls back on; the list always has it.
  static constexpr int kClassicCardFaces = 0;
  // The face set a player who chose `id` is shown: that one when the list
  // has it, else the classic faces (`id` itself while no list is read).
  int GetUsableCardFaces(int id) const;
  // What is wrong with the first set of the list whose picture cannot be
  // made into a texture, naming the list and the picture; empty when every
  // one can, or when no texture store is installed to make them.
  std::string FindUnusableCardFaces() const;
  const gcLetterbox& GetLetterbox() const { return letterbox_; }
  const std::string& GetLanguageFolder() const { return languageFolder_; }
  const gPlist& GetSettings() const { return settings_; }

  // Queries.
  int GetPlatform() const;
  bool IsMobilePlatform() const;
  bool IsFreeEdition() const { return edition_.GetBool("free"); }
  bool HasInApp() const { return !edition_.GetString("inapp").empty(); }
  bool IsFullscreen() const { return settings_.GetBool("fullscreen"); }
  std::string GetPlayerHash() const { return settings_.GetString("player_hash"); }
  void SetFullscreenSetting(bool fullscreen) { settings_.SetBool("fullscreen", fullscreen); }
  void SetPlayerHash(const std::string& hash) { settings_.SetString("player_hash", hash); }

  // Creates the managers, reads the shipped settings (`settingsFile` in the
  // data tree) and the user's copy, selects the edition, sets the screen mode,
  // reads the card faces and saves the settings. False when the shipped file
  // is missing, the edition does not exist or the card faces list has no
  // classic faces (after its box).
  bool Init(const std::string& settingsFile);
  bool LoadResourceList(const std::string& key);
  void RemoveResourceList();
  void ApplyScreenMode();
  void DrawLetterbox();
  void LoadLetterbox();
  // Reads "cards_faces.xml". False, after a box naming the file, when it
  // lists no classic faces: a player without a set of their own would see no
  // card. A file that is missing or does not parse ends the process (XML guard).
  bool LoadCardFaces();
  // Reads only "fullscreen" and "player_hash" from the user's copy. A folder
  // (or anything else that is not a file) standing in its place is moved
  // aside under a new name and the player is told.
  void LoadSettingsFile(const std::string& fileName);
  // Writes the user's game.plist whole (beside it, then renamed over it),
  // without the shipped-only keys. False with a log line when it could not;
  // `fault` then says why.
  bool SaveSettings(FileFault* fault = nullptr);
  // Tells the player when saving fails (once per run of failed saves).
  gcSaveNotice& GetSaveNotice() { return saveNotice_; }
  // Saves the game: the players file, then the settings file (with the
  // players file's hash), both in the save folder; a save that fails is told
  // to the player. Every part of the game that changed a player saves
  // through here.
  void SaveAll();
  // How SaveAll reaches the disk (none: written as above). Tests that count
  // saves install their own; Shutdown forgets it.
  void SetSaver(std::function<void()> saver) { saver_ = std::move(saver); }
  // application-data folder / company / product /; "" with a log line when
  // the application-data folder is unknown or the edition lacks "company" or
  // "product", so that nothing is ever saved in the folder's root.
  std::string GetSaveFolder() const;
  // Opens the black screen, hands it the function as its "shown" callback and
  // closes the named window. Without a black screen the window closes and the
  // function runs at once: the switch happens without the fade.
  void FadeSwitchWindow(const std::string& windowName, void* object, JCWindow::Callback function);
  void PlaySound(const std::string& name);
  // Lets the trophy list test the named trophy with the statistic. When that
  // earned it: the game controller shows it and, with a current player, its
  // money reward is paid and everything saved. True when it was earned now.
  bool ReportTrophyProgress(const std::string& trophyName, const JS_TROPHY_STAT& stat);
  void Shutdown();

  // The letterbox for a desktop; a 4:3 desktop keeps the flags given.
  static gcLetterbox ComputeLetterbox(int32_t width, int32_t height, const gcLetterbox& current);

  static constexpr int kDesignWidth = 1024;
  static constexpr int kDesignHeight = 768;

 private:
  void CreateManagers();
  gPlayer_Solitaire* Switch(gPlayer_Solitaire* player, bool anyProfile);
  // The current player's counter observer: owner is the globals.
  static void AnnounceCounter(void* globals, const char* name);

  gcLetterbox letterbox_;
  bool cardAnimating_ = false;
  std::unique_ptr<G_SPRITE> barTile_;
  std::unique_ptr<G_SPRITE> barLine_;
  std::unique_ptr<JCLeaderboards> leaderboards_;
  std::unique_ptr<gPackList> packList_;
  std::unique_ptr<JCSoundBankSet> soundBanks_;
  std::unique_ptr<JCTrophyList> trophies_;
  std::unique_ptr<JCStringTable> strings_;
  std::unique_ptr<JCEventBus> eventBus_;
  std::unique_ptr<JCPlayerManager> playerManager_;
  std::unique_ptr<JCWindowManager> windowManager_;
  std::unique_ptr<JCFontSet> fontSet_;
  std::unique_ptr<JCTutorial> tutorial_;
  std::unique_ptr<gcIGame> game_;
  std::unique_ptr<JCFxLibrary> fxLibrary_;
  std::map<int, std::string> cardFaces_;
  int designWidth_ = kDesignWidth;
  int designHeight_ = kDesignHeight;
  JCEditionStore editions_;
  gPlist edition_;
  gcEditionRules rules_;
  gPlist settings_;
  std::vector<std::string> extraRepositories_;
  std::string languageFolder_;
  std::string defaultLanguage_;
  gcSaveNotice saveNotice_;

  gcFactory<gcIGame> gameFactory_;
  gcFactory<JCTutorial> tutorialFactory_;
  JCWindowManager::DefaultCreator windowCreator_ = nullptr;
  ScreenModeSetter screenModeSetter_;
  DesktopSize desktopSize_;
  std::function<void()> saver_;
};

// The window manager's click callback: plays the named sound of the group
// "sounds" when the sound banks exist.
void PlayWindowSound(void* owner, const std::string& soundName);

}  // namespace QOR
