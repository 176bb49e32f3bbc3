#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/shell/JCTutorialStep.h"
#include "game/shell/gcManagers.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCPlayer;
class JCStringTable;

// Told of every change of the tutorial's steps; the game's adapter turns these
// into events for the screens and the gameplay.
class JITutorialDelegate {
 public:
  virtual ~JITutorialDelegate() = default;
  virtual void OnStepStarted(JCTutorialStep* step) = 0;
  virtual void OnStepHidden(JCTutorialStep* step) = 0;
  virtual void OnStepCompleted(JCTutorialStep* step) = 0;
  // True lets the tutorial skip at once; false means the delegate asks the
  // player and skips later itself.
  virtual bool AskSkip() = 0;
  virtual void OnTutorialFinished() = 0;
};

// The sequence of tutorial steps for the current player: which step is shown,
// which was completed last, and whether the player has passed it. Input and
// drawing go to the shown step unless the tutorial is paused. While nobody
// plays, nothing starts, completes or finishes: the passed flag lives in the
// player's profile.
class JCTutorial : public gcITutorial {
 public:
  JCTutorial() = default;
  ~JCTutorial() override = default;
  JCTutorial(const JCTutorial&) = delete;
  JCTutorial& operator=(const JCTutorial&) = delete;

  // False for an empty element; otherwise one step per child element.
  bool Load(const pugi::xml_node& element, const JCStringTable* strings);
  void SetDelegate(JITutorialDelegate* delegate) { delegate_ = delegate; }
  // Told of every change of the current player (null: nobody plays), by one
  // path only: the player manager's listener, which hears switches and
  // removals alike, so the player kept here is never a stale or deleted one.
  // The steps start anew, and a step shown for the player before is hidden
  // through the delegate, so that its restrictions do not outlive the switch.
  void SetPlayer(JCPlayer* player);
  JCPlayer* GetPlayer() const { return player_; }

  JCTutorialStep* GetCurrentStep() const;
  JCTutorialStep* GetNextStep() const;
  JCTutorialStep* GetStep(std::size_t index) const { return index < steps_.size() ? steps_[index].get() : nullptr; }
  std::size_t GetStepCount() const { return steps_.size(); }
  int32_t GetCurrentIndex() const { return current_; }
  int32_t GetPreviousIndex() const { return previous_; }
  bool IsPaused() const { return paused_; }
  bool HasPassed() const;

  void StartStepAt(int32_t index) override;
  void StartStep(int32_t index);
  void CompleteCurrentStep();
  void HideCurrentStep() override;
  void RestartFromCheckpoint() override;
  void Skip();
  void Pause() override { paused_ = true; }
  void Resume() override { paused_ = false; }
  bool HasCurrentNonCheckpointStep() const override;
  // A step's "disable_gui" or "hide_gui" entries and its opening trigger, as
  // the screens read them.
  std::vector<std::string> GetStepEntries(const ::JCTutorialStep* step, const std::string& list) const override;
  bool IsStepOpenedBy(const ::JCTutorialStep* step, const std::string& trigger) const override;
  bool DescribeStep(const ::JCTutorialStep* step, uint32_t& index,
                    std::vector<std::string>& enabledElements) const override;

  bool OnPointerDown();
  bool OnPointerMove();
  bool OnPointerUp();
  void Draw();
  void LoadResources();
  void ReleaseResources();

 private:
  void Finish();

  std::vector<std::unique_ptr<JCTutorialStep>> steps_;
  int32_t current_ = -1;
  int32_t previous_ = -1;
  JITutorialDelegate* delegate_ = nullptr;
  JCPlayer* player_ = nullptr;  // not owned
  bool paused_ = false;
};

}  // namespace QOR
