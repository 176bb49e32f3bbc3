#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/media/drawing/JCCursor.h"
#include "engine/services/JCAdManager.h"
#include "engine/services/JCGameCenter.h"
#include "engine/services/JCStoreItemList.h"
#include "engine/services/JC_IGP_DELEGATE.h"
#include "game/app/gcGameplayLink.h"
#include "game/shell/gOptionsListener.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcManagers.h"

namespace QOR {

class G_TROPHY;
class JCFontSet;
class JCInAppProduct;
class JCStringTable;
class JCWindowManager;

// The one game controller: it loads the game's data on the loader thread,
// opens the first windows, starts levels, runs and draws each frame of the
// game, routes input (tutorial, then windows, then the gameplay), switches and
// saves players, runs the shop's purchases, answers the purchase, advert and
// game-service delegates, and feeds trophies and leaderboards.
class gcGame : public gOptionsListener,
               public gcIGame,
               public JC_IGP_DELEGATE,
               public JIAdDelegate,
               public JCGameCenter_Delegate {
 public:
  // The platform (as gcGlobals::GetPlatform answers) whose system manages the
  // app's focus and its in-app store: the interstitial "FocusLost", the store
  // key of the in-app file, and adverts left alone on notification.
  static constexpr int kPlatformWithOwnFocus = 3;

  // `gameplay` makes the link to the card sheet and the gameplay (none: the
  // game runs without levels); `tutorialObject` makes the tutorial's adapter
  // (none: no tutorial). Made by the globals in their creation order: the
  // event bus, the window manager, the fonts and the strings exist already.
  explicit gcGame(const gcGameplayLinkFactory& gameplay = {},
                  const gcFactory<gcITutorialObject>& tutorialObject = {});
  ~gcGame() override;
  gcGame(const gcGame&) = delete;
  gcGame& operator=(const gcGame&) = delete;

  // Loader thread. False, with the reason in GetLoadError, when the fonts, the
  // trophies, the adverts (mobile only), the cursor or the screens' window
  // list could not be had. Missing or malformed configuration files end the
  // process through the XML guard.
  bool LoadData();
  const std::string& GetLoadError() const { return loadError_; }
  bool PrepareStartWindows();
  void PrepareGameResources();
  void ReleaseGameResources();
  void Shutdown();

  void ShowTitle(bool first) override;
  // Without a current player, or without a gameplay, the title shows instead.
  void StartLevel(int32_t level, const std::string& pack) override;
  // The command line's "level" value: a path below the data tree whose "/"
  // become the blank of a resource key. True when the level started.
  bool StartLevelFile(const std::string& value);

  int32_t Update();
  void Draw();
  int32_t OnPress(int32_t code);
  int32_t OnRelease(int32_t code);
  int32_t OnPointerMove();

  gPlayer_Solitaire* CreatePlayer(const std::wstring& name) override;
  // The shell's player switch (gcGlobals::SwitchPlayer), then the game's own:
  // trophies evaluated, the title bar refreshed, everything saved.
  void SetCurrentPlayer(gPlayer_Solitaire* player) override;
  // Saves through the shell (gcGlobals::SaveAll).
  void SaveAll();
  void PlayMusic();
  void PlaySound(const std::string& name) override;
  gcIGameplayLink* GetGameplay() const { return gameplay_.get(); }
  bool IsLevelRunning() const override { return gameplay_ && gameplay_->IsLevelRunning(); }
  gcITutorialObject* GetTutorialObject() override { return tutorialObject_.get(); }

  // Commands, shop and store.
  void ExecuteCommand(const std::string& command) override;
  void BuyStoreItem(const std::string& command) override;
  JCStoreItem* FindStoreItem(const std::string& name) override;
  JCPropertyValue* GetStoreProperty(const std::string& path) override;
  JCStoreItemList& GetStoreItems() { return storeItems_; }

  // Progress, trophies, leaderboards.
  void OnLevelWon() override;
  void CheckAchievements() override;
  void SubmitLeaderboardScores() override;
  void ShowTrophyGot(G_TROPHY* trophy) override;
  void ReportTrophyProgress(const std::string& trophy, const JS_TROPHY_STAT& stat) override;
  // The last scores handed to the leaderboards ("money", "score").
  int32_t GetSubmittedMoney() const { return submittedMoney_; }
  int32_t GetSubmittedScore() const { return submittedScore_; }

  // Adverts.
  void ShowInterstitial(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanners() override;
  void NotifyNetwork5();

  void PlayPurchaseSuccessSound() override;

  // Option events 0 to 5.
  void OnSoundsChanged() override;
  void OnMusicChanged() override;
  void OnFullscreenChanged() override;
  void OnCursorChanged() override;
  void OnCardFacesChanged() override;
  void OnCardBackChanged() override;

  // Purchase delegate.
  void OnProductsReceived() override;
  void OnPurchaseStarted() override;
  void OnPurchaseFinished(int status, int result) override;
  void OnPurchaseSucceeded(JCInAppProduct* product) override;

  // Advert delegate.
  void OnReward(int amount, int network) override;
  void Notify2(int argument) override;
  void Notify3(int argument) override;
  void Notify4(int network) override;
  void OnAdLoaded(int network, int kind, int argument) override;
  void OnOfferAvailable(int network, int argument) override;

  // Game-service delegate.
  void OnSignInChanged(bool signedIn) override;
  void OnScoresReported() override;

  gPlayer_Solitaire& GetTemplatePlayer() { return templatePlayer_; }
  JCCursor& GetCursor() { return cursor_; }
  bool IsPurchaseSucceeded() const { return purchaseSucceeded_; }
  const std::deque<int32_t>& GetInterstitialQueue() const { return interstitialQueue_; }
  const std::deque<int32_t>& GetBannerQueue() const { return bannerQueue_; }

  // The first ShowTitle(true) of the process asks for the "BeforeMainMenu"
  // advert; tests arm it again.
  static void SetFirstTitlePending(bool pending);

 private:
  // Makes the pack and level of a command-line level file current when it is
  // a level of a pack; otherwise no pack and no level are current.
  void SelectPackOfLevelFile(const std::string& value);
  // The current player's volumes, or the template player's when none is current.
  const gPlayer_Solitaire& VolumeSource() const;
  void CloseWindowsForLevel();
  void OpenWindow(const std::string& name, bool immediate);
  static void PlayPurchaseSuccessSoundThunk(void* game);

  gPlayer_Solitaire templatePlayer_;
  JCCursor cursor_;
  JCStoreItemList storeItems_;
  std::unique_ptr<gcITutorialObject> tutorialObject_;
  std::unique_ptr<gcIGameplayLink> gameplay_;
  bool gameplayCreated_ = false;
  JCWindowManager* windows_ = nullptr;  // the globals'
  JCFontSet* fonts_ = nullptr;          // the globals'
  JCStringTable* strings_ = nullptr;    // the globals'
  bool purchaseSucceeded_ = false;
  std::deque<int32_t> interstitialQueue_;
  std::deque<int32_t> bannerQueue_;
  std::string loadError_;
  int32_t submittedMoney_ = -1;
  int32_t submittedScore_ = -1;
};

}  // namespace QOR
