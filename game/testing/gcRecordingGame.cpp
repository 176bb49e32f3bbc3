/*
 * Records each call the game layers make of the controller in public vectors and counters for
 * tests to check. A few calls also reach into the shared globals the way the real controller does:
 * SaveAll reads the current player's counters, ShowTitle can open windows, and CreatePlayer and
 * SetCurrentPlayer go through the player manager. Install must run before the globals make their
 * game, since it puts the factory in place; that factory also sets the globals' saver to the new
 * object's SaveAll.
 */
#include "game/testing/gcRecordingGame.h"

#include <memory>

#include "engine/gui/JCWindowManager.h"
#include "engine/services/JCStoreItem.h"
#include "engine/services/G_TROPHY.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

void gcRecordingGame::Install(gcGlobals& globals, gcRecordingGame** made) {
  // The factory captures `globals` by reference, so the globals must outlive every call of it.
  // Each call makes a new controller and repoints `made` and the saver at that one.
  globals.SetGameFactory([made, &globals] {
    auto game = std::make_unique<gcRecordingGame>();
    if (made) *made = game.get();
    globals.SetSaver([saving = game.get()] { saving->SaveAll(); });
    return std::unique_ptr<gcIGame>(std::move(game));
  });
}

gcRecordingGame* gcRecordingGame::Current() { return dynamic_cast<gcRecordingGame*>(gcGlobals::Instance().GetGame()); }

void gcRecordingGame::ExecuteCommand(const std::string& command) {
  commands.push_back(command);
  // `pauses` goes up on each pause and down on each resume, and `lowestPauses` keeps its lowest
  // value. For example, resume, pause, resume gives -1, 0, -1 and leaves `lowestPauses` at -1.
  // Because it starts at 0, a balanced sequence leaves it at 0.
  if (command == "level_pause") ++pauses;
  if (command == "level_resume") --pauses;
  if (pauses < lowestPauses) lowestPauses = pauses;
  if (onCommand) onCommand(command);
}

void gcRecordingGame::SaveAll() {
  calls.push_back("SaveAll");
  ++saves;
  // With no current player, the saved counters keep their last values, which are -1 before any
  // save has found a player.
  if (const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer()) {
    savedJokers = player->GetCounter(counter::kJokerAmount);
    savedMoney = player->GetCounter(counter::kMoney);
  }
}

void gcRecordingGame::ShowTitle(bool first) {
  calls.push_back(first ? "ShowTitle(first)" : "ShowTitle");
  titles.push_back(first);
  if (!showTitleWindows) return;
  if (JCWindowManager* windows = gcGlobals::Instance().GetWindowManager()) {
    windows->OpenWindow("window_background", false);
    windows->OpenWindow("title", true);
  }
}

void gcRecordingGame::StartLevel(int32_t level, const std::string& pack) { starts.emplace_back(level, pack); }

JCStoreItem* gcRecordingGame::FindStoreItem(const std::string& name) {
  for (const auto& item : store.GetItems()) {
    if (item->GetName() == name) return item.get();
  }
  return nullptr;
}

JCPropertyValue* gcRecordingGame::GetStoreProperty(const std::string& path) {
  auto found = storeProperties.find(path);
  return found == storeProperties.end() ? nullptr : &found->second;
}

gPlayer_Solitaire* gcRecordingGame::CreatePlayer(const std::wstring& name) {
  calls.push_back("CreatePlayer");
  JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
  // An empty name, a missing manager or a name already taken gives null, and the call is still
  // recorded.
  if (name.empty() || !players || players->FindPlayer(name)) return nullptr;
  auto* player = new gPlayer_Solitaire();
  player->SetName(name);
  // The new player is answered only when the manager accepts it.
  return players->AddPlayer(player) ? player : nullptr;
}

void gcRecordingGame::SetCurrentPlayer(gPlayer_Solitaire* player) {
  calls.push_back("SetCurrentPlayer");
  ++playerSwitches;
  gcGlobals& globals = gcGlobals::Instance();
  if (JCPlayerManager* players = globals.GetPlayerManager()) players->SetCurrentPlayer(player);
  if (JCWindowManager* windows = globals.GetWindowManager()) windows->RefreshWindow("title_top");
}

void gcRecordingGame::ReportTrophyProgress(const std::string& trophy, const JS_TROPHY_STAT& stat) {
  trophies.push_back(trophy + "=" + std::to_string(stat.intValue));
}

}  // namespace QOR
