#pragma once

// The gameplay controller's scoring: every removal scored into the level
// values and the player's money, times the multiplier; the bonus draws of
// bonus cards and their undo; the score history that lets a pair's undo take
// back exactly what it scored.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/gPlist.h"
#include "game/gameplay/JCRandomTypeTable.h"

namespace QOR {

class JCCommandStack;
class JICommandBase;
class gcBoard;
class gcCard;
class gcGameplayLevelEnd;
class gcScoreMultiplier;

class gcGameplayScore {
 public:
  // One scored removal: its points and the bonus type it drew ("" for none).
  struct ScoreEntry {
    int32_t points = 0;
    std::string bonusType;
    // The removal command that scored it, while that command is on the undo
    // stack; null for removals that no command undoes (a bonus's).
    const JICommandBase* command = nullptr;
    bool pair = false;  // a pair's undo takes its points back; a chain card's does not
  };

  // The parts it scores into and asks (none owned): the level values, the
  // multiplier, the board, and the level end that shows a bonus's text.
  gcGameplayScore(gPlist& levelValues, gcScoreMultiplier* multiplier, gcBoard* board, gcGameplayLevelEnd* levelEnd);

  // The score table and the bonuses of the settings' "gameprocess".
  void LoadSettingsFrom(const pugi::xml_node& process);
  // A new level: no history, no drawn or pending bonus.
  void Reset();

  // The score-table key of a removal by the special cards involved.
  static const char* ScoreKey(bool firstSpecial, bool secondSpecial);
  void OnPairRemoved(gcCard* a, gcCard* b);
  void OnChainCardRemoved(gcCard* card);
  // Runs a removal command on the stack: what is scored meanwhile belongs to it.
  void RunRemoval(JCCommandStack& commands, std::unique_ptr<JICommandBase> command);
  // A command was undone: a pair's takes back what it scored.
  void OnCommandUndone(JICommandBase* command);
  // The removal that drew a "remove the remaining specials" bonus is over.
  void RunPendingSpecialsRemoval();
  // The undo stack was cleared: no entry belongs to a command any more.
  void ForgetCommands();

  // Applies one bonus draw and answers its type.
  std::string ApplyBonus();
  void UndoBonus(const std::string& type);
  // The bonus types drawn since the last call, oldest first.
  std::vector<std::string> TakeDrawnBonuses();

  JCRandomTypeTable& GetBonusTable() { return bonusTable_; }
  const gPlist& GetScoreTable() const { return scoreTable_; }
  const std::vector<ScoreEntry>& GetScoreHistory() const { return history_; }

 private:
  void ScoreRemoval(const char* key, bool bonus, bool pair);
  void ShowPointsEffect(int32_t points);
  void SetLevelValue(const char* key, int32_t value) { levelValues_.SetInt(key, value); }

  gPlist& levelValues_;
  gcScoreMultiplier* multiplier_;
  gcBoard* board_;
  gcGameplayLevelEnd* levelEnd_;
  gPlist scoreTable_;
  JCRandomTypeTable bonusTable_;
  std::map<std::string, int32_t> bonusValues_;
  std::map<std::string, std::wstring> bonusTexts_;
  std::vector<ScoreEntry> history_;
  JICommandBase* running_ = nullptr;    // the removal command whose Do is running
  bool removingSpecials_ = false;       // a bonus is removing the remaining specials
  bool removeSpecialsPending_ = false;  // a bonus that clears the specials, run after its removal
  std::vector<std::string> drawnBonuses_;
  bool pointsEffectPlaced_ = false;
  float pointsEffectX_ = 0.0f;
  float pointsEffectY_ = 0.0f;
};

}  // namespace QOR
