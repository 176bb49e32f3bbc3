#pragma once

// The gameplay controller: runs one level. It owns the board, the undo stack,
// the score multiplier, the HUD window manager and the level background; it
// turns the game controller's "level_*" commands and the card events of the
// board into undoable commands, scores every removal into the level values and
// the player's money, applies bonuses, gives hints, keeps the bowling tally and
// ends a level through the level score and finish windows. The work of
// scoring, of the undo stack's commands and of the level end is done by its
// parts (gcGameplayScore, gcGameplayCommands, gcGameplayLevelEnd); the
// controller stays the one entry point for the game controller and the events.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/gListener.h"
#include "engine/core/gPlist.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/shell/gcEditionRules.h"
#include "game/gameplay/JCRandomTypeTable.h"
#include "game/gameplay/gcGameplayCommands.h"
#include "game/gameplay/gcGameplayLevelEnd.h"
#include "game/gameplay/gcGameplayScore.h"
#include "game/gameplay/gcLevelEndWindows.h"

class JCTutorialStep;  // a step of the game's tutorial; read through gcITutorial

namespace QOR {

class G_SPRITE;
class gcBoard;
class gcCard;
class gcCardSheet;
class gcHUDManager;
class gcScoreMultiplier;
class gPlayer_Solitaire;

class gcGameplay : public gListener {
 public:
  // One scored removal: its points and the bonus type it drew ("" for none).
  using ScoreEntry = gcGameplayScore::ScoreEntry;

  // Builds the multiplier, the undo stack and the board on the game's card
  // sheet (not owned), creates the HUD window manager from the edition's
  // "gameplay_windows", reads the gameplay settings, binds the events and joins
  // the game's event bus.
  explicit gcGameplay(gcCardSheet* sheet);
  // Leaves the event bus before anything it owns goes.
  ~gcGameplay();
  gcGameplay(const gcGameplay&) = delete;
  gcGameplay& operator=(const gcGameplay&) = delete;

  // The board's and the deck panel's settings; the HUD windows prepared.
  void Prepare();
  // The gameplay's part of the gameplay settings document ("gameprocess":
  // multiplier, score table, bonuses, hint swing) from the document or its root.
  void LoadSettingsFrom(const pugi::xml_node& root);
  // Loads the level document of the resource key. False (no level loaded)
  // when the document is missing or the board refuses it.
  bool StartLevel(const std::string& key);
  void Unload();
  void Update();
  void Draw();
  bool OnPointerDown(int32_t button);
  bool OnPointerUp(int32_t button);
  void OnPointerMove();
  // A "level_*" command of the game controller's router.
  void OnCommand(const std::string& command);
  void Pause();
  void Resume();
  void SetBackground(const std::string& spriteName);
  gPlist& GetLevelValues() { return levelValues_; }

  // The command of the HUD's joker button.
  static constexpr const char* kJokerCommand = "level_use_joker";

  // Level flow.
  void ResetLevelValues();
  void UpdateMultiplierValues();
  void RestartLevel();
  void NextLevel();
  void GoToLevels();
  void GoToMainMenu();
  void RefundLevelItems();
  void ArmJoker();
  void UseJokerOnCurrent();
  bool IsAnotherThrow() const;
  // The bowling rule of another throw, for frame `frame` (1 to 10) with the
  // pins of each throw recorded so far.
  static bool IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws);
  void OnLevelCleared();
  // Applies one bonus draw and answers its type.
  std::string ApplyBonus();
  void UndoBonus(const std::string& type);

  // The score-table key of a removal by the special cards involved.
  static const char* ScoreKey(bool firstSpecial, bool secondSpecial);

  // Queries (the level driver, the HUD, tests).
  gcBoard* GetBoard() const { return board_.get(); }
  const gcEditionRules& GetRules() const { return rules_; }
  JCCommandStack* GetCommandStack() const { return commands_->GetCommandStack(); }
  gcScoreMultiplier* GetMultiplier() const { return multiplier_.get(); }
  gcHUDManager* GetHUDManager() const { return hud_.get(); }
  JCRandomTypeTable& GetBonusTable() { return score_->GetBonusTable(); }
  const gPlist& GetScoreTable() const { return score_->GetScoreTable(); }
  const std::vector<ScoreEntry>& GetScoreHistory() const { return score_->GetScoreHistory(); }
  bool IsLevelLoaded() const { return levelLoaded_; }
  bool IsJokerArmed() const { return commands_->IsJokerArmed(); }
  int32_t GetPauseCount() const { return pauseCount_; }
  // The level has ended (its last frame result is known) and waits for the
  // finish panel's choice; false again at the next start or restart.
  bool IsLevelEnded() const;
  int32_t GetEndResult() const;
  // The bonus types drawn since the last call, oldest first (the level driver
  // records them per step).
  std::vector<std::string> TakeDrawnBonuses();

  // Event handlers (bound in the constructor).
  void OnTutorialStep(::JCTutorialStep* step);
  void OnTutorialStepHidden(::JCTutorialStep* step);
  void OnTutorialFinished();
  void OnLevelLoaded();
  void OnAddDeckEmpty();
  void OnValueChanged(const char* key, const gPlist* values);
  void OnNextLevel();
  void OnMoneyBonus(unsigned int amount);
  void OnCardDealt();
  void OnCardSelected(gcCard* card);
  void OnPairMatch(gcCard* a, gcCard* b);
  void OnPairRemoved(gcCard* a, gcCard* b);
  void OnPairRestored(gcCard* a, gcCard* b);
  void OnCardCompared(gcCard* card);
  void OnChainMatch(gcCard* card);
  void OnChainCardRemoved(gcCard* card);

  // The undo stack's delegate: "actions" follows the commands run and undone.
  void OnCommandDone(JICommandBase* command);
  void OnCommandUndone(JICommandBase* command);

 private:
  class StackDelegate;

  void LoadSettings();
  void BindEvents();
  void UnblockInput();
  void BlockInput();
  void ForgetCommands();
  void ExecuteCommand(std::unique_ptr<JICommandBase> command);
  void SetLevelValue(const char* key, int32_t value);
  static void OnLevelValueChanged(void* self, const char* key);
  static void OnHudText(void* self, const std::string& text);

  gPlist levelValues_;
  std::unique_ptr<gcScoreMultiplier> multiplier_;
  std::unique_ptr<StackDelegate> stackDelegate_;
  // The edition's rules, chosen when a level starts; the board, its card set
  // and the parts below play by them.
  gcEditionRules rules_;
  std::unique_ptr<gcBoard> board_;
  std::unique_ptr<gcHUDManager> hud_;
  // The parts that score, run the commands and end the level; they borrow the
  // board, the multiplier and the level values above.
  std::unique_ptr<gcGameplayLevelEnd> levelEnd_;
  std::unique_ptr<gcGameplayScore> score_;
  std::unique_ptr<gcGameplayCommands> commands_;
  std::unique_ptr<G_SPRITE> background_;
  std::string backgroundName_;
  bool levelLoaded_ = false;
  int32_t pauseCount_ = 0;
};

}  // namespace QOR
