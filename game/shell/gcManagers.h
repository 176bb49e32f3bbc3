#pragma once

// The game-wide managers that belong to higher layers. The globals and the
// layers below the game controller hold and call them through these
// interfaces; game/app installs the factories that make the real ones at
// start-up. A method is added here only when a lower layer must call it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class JCTutorialStep;  // a step of the tutorial (game/shell/JCTutorialStep.h)

namespace QOR {

class G_TROPHY;
class JCPropertyValue;
class JCStoreItem;
class gPlayer_Solitaire;
struct JS_TROPHY_STAT;

// The tutorial as the gameplay and the screens steer it.
class gcITutorial {
 public:
  virtual ~gcITutorial() = default;
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void HideCurrentStep() {}
  virtual void RestartFromCheckpoint() {}
  // True when a step is current and that step is not a checkpoint.
  virtual bool HasCurrentNonCheckpointStep() const { return false; }
  // What the gameplay reads of a step that events 6 and 7 carry: its index and
  // the names of its "enabled_elements". False (nothing filled) for a null step.
  virtual bool DescribeStep(const ::JCTutorialStep* step, uint32_t& index,
                            std::vector<std::string>& enabledElements) const {
    (void)step, (void)index, (void)enabledElements;
    return false;
  }
  // Starts the tutorial at that step (the game mode screen starts it at 0).
  virtual void StartStepAt(int32_t step) { (void)step; }
  // What the screens read of a step that events 6 and 8 carry: the entries of
  // one of its lists ("disable_gui", "hide_gui"), each "<window>_<widget id>";
  // empty for a null step.
  virtual std::vector<std::string> GetStepEntries(const ::JCTutorialStep* step, const std::string& list) const {
    (void)step, (void)list;
    return {};
  }
  // Whether the step is opened by that trigger text ("open.packs").
  virtual bool IsStepOpenedBy(const ::JCTutorialStep* step, const std::string& trigger) const {
    (void)step, (void)trigger;
    return false;
  }
};

// The game's tutorial adapter: every listener text of the window managers
// (the screens' and the HUD's) is one of its trigger texts.
class gcITutorialObject {
 public:
  virtual ~gcITutorialObject() = default;
  virtual void OnTrigger(const std::string& text) = 0;
};

// The game controller as the layers below it call it.
class gcIGame {
 public:
  virtual ~gcIGame() = default;
  virtual void ExecuteCommand(const std::string& command) { (void)command; }
  virtual void ShowTitle(bool first) { (void)first; }
  // level index, and the pack's name (empty keeps the current pack)
  virtual void StartLevel(int32_t level, const std::string& pack) { (void)level, (void)pack; }
  virtual void PlaySound(const std::string& name) { (void)name; }
  virtual void OnLevelWon() {}
  virtual void SubmitLeaderboardScores() {}
  virtual void ShowInterstitial(const std::string& placement) { (void)placement; }
  virtual void ShowBanner() {}
  virtual void HideBanners() {}
  virtual void PlayPurchaseSuccessSound() {}
  virtual void BuyStoreItem(const std::string& command) { (void)command; }
  virtual JCStoreItem* FindStoreItem(const std::string& name) { (void)name; return nullptr; }
  // "store.<item>.<key>"
  virtual JCPropertyValue* GetStoreProperty(const std::string& path) { (void)path; return nullptr; }
  virtual gcITutorialObject* GetTutorialObject() { return nullptr; }
  virtual gPlayer_Solitaire* CreatePlayer(const std::wstring& name) { (void)name; return nullptr; }
  virtual void SetCurrentPlayer(gPlayer_Solitaire* player) { (void)player; }
  // The game's trophy report (gcGlobals::ReportTrophyProgress as the game
  // controller serves it): updates the named trophy with the statistic and,
  // when that earns it, shows it and pays its reward.
  virtual void ReportTrophyProgress(const std::string& trophy, const JS_TROPHY_STAT& stat) { (void)trophy, (void)stat; }
  // Queues the trophy window for an earned trophy (null: nothing).
  virtual void ShowTrophyGot(G_TROPHY* trophy) { (void)trophy; }
  virtual void CheckAchievements() {}
  // True while a level is being played: windows opened over it pause it.
  virtual bool IsLevelRunning() const { return false; }
};

// The trophy window as the game controller feeds it: earned trophies waiting
// to be shown, one after another.
class gcITrophyQueue {
 public:
  virtual ~gcITrophyQueue() = default;
  virtual void QueueTrophy(G_TROPHY* trophy) = 0;
};

// The offer wall as the game controller feeds it: an advert network that has
// offers to show.
class gcIOfferwall {
 public:
  virtual ~gcIOfferwall() = default;
  virtual void AddNetwork(int32_t network) = 0;
};

template <class T>
using gcFactory = std::function<std::unique_ptr<T>()>;

}  // namespace QOR
