#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JCPropertyValue.h"
#include "engine/services/JCStoreItemList.h"
#include "game/shell/gcManagers.h"

namespace QOR {

class gcGlobals;

// The game controller as tests stand it in for the real one: it records what
// the layers below ask of it, answers store look-ups from its own tables, and
// makes and switches players through the player manager as the real one does.
// Everything else it leaves to the test: `onCommand` (after the command is
// recorded) routes commands on, `showTitleWindows` opens the background and
// the title as the real controller's ShowTitle does.
class gcRecordingGame : public gcIGame {
 public:
  // Installs a factory on the globals that makes one for their Init; `made`
  // (when given) points to it once it is made. The globals own it.
  static void Install(gcGlobals& globals, gcRecordingGame** made = nullptr);
  // The globals' game controller, when it is one of these; null otherwise.
  static gcRecordingGame* Current();

  void ExecuteCommand(const std::string& command) override;
  // Every save of the game: Install makes it the globals' saver.
  void SaveAll();
  void ShowTitle(bool first) override;
  void StartLevel(int32_t level, const std::string& pack) override;
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  void OnLevelWon() override { ++won; }
  void SubmitLeaderboardScores() override { ++submits; }
  void ShowInterstitial(const std::string& placement) override { interstitials.push_back(placement); }
  JCStoreItem* FindStoreItem(const std::string& name) override;
  JCPropertyValue* GetStoreProperty(const std::string& path) override;
  gPlayer_Solitaire* CreatePlayer(const std::wstring& name) override;
  void SetCurrentPlayer(gPlayer_Solitaire* player) override;
  void ReportTrophyProgress(const std::string& trophy, const JS_TROPHY_STAT& stat) override;
  bool IsLevelRunning() const override { return levelRunning; }

  // What was asked, in order of asking.
  std::vector<std::string> calls;  // "ShowTitle(first)", "ShowTitle", "SaveAll", "CreatePlayer", "SetCurrentPlayer"
  std::vector<std::string> commands;
  std::vector<std::string> sounds;
  std::vector<std::string> interstitials;
  std::vector<std::string> trophies;  // "<trophy>=<statistic's int value>"
  std::vector<std::pair<int32_t, std::string>> starts;
  std::vector<bool> titles;  // each ShowTitle's `first`
  int saves = 0;
  int won = 0;
  int submits = 0;
  int playerSwitches = 0;
  int pauses = 0;  // "level_pause" commands minus "level_resume" ones
  int lowestPauses = 0;
  // The current player's jokers and money as the last save found them (-1: none).
  int savedJokers = -1;
  int savedMoney = -1;

  // What the test sets.
  std::function<void(const std::string&)> onCommand;
  bool showTitleWindows = false;
  bool levelRunning = false;
  JCStoreItemList store;                                   // FindStoreItem's items
  std::map<std::string, JCPropertyValue> storeProperties;  // GetStoreProperty's answers by path
};

}  // namespace QOR
