/*
 * Runs the tutorial as a sequence driven by two indices: current_ is the shown step (-1 when none)
 * and previous_ is the last one completed, so the next step is previous_ + 1. Every change goes
 * out through the delegate, hiding before starting and completion before the indices move. Finish
 * stores the passed flag in the player before telling the delegate. Most calls do nothing without
 * a player, and SetPlayer resets both indices, so only the passed flag carries progress for a
 * player.
 */
#include "game/shell/JCTutorial.h"

#include <pugixml.hpp>

#include "game/shell/JCPlayer.h"

namespace QOR {

bool JCTutorial::Load(const pugi::xml_node& element, const JCStringTable* strings) {
  if (!element) return false;
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    // Steps are appended, not replaced, and each takes its position as its index; text and comment
    // nodes are skipped, so indices count element children only.
    steps_.push_back(std::make_unique<JCTutorialStep>(static_cast<uint32_t>(steps_.size()), strings, child));
  }
  return true;
}

void JCTutorial::SetPlayer(JCPlayer* player) {
  // Hidden while current_ still names the step, so the delegate hears about the old player's step
  // before both indices return to -1.
  HideCurrentStep();
  player_ = player;
  current_ = -1;
  previous_ = -1;
}

bool JCTutorial::HasPassed() const {
  const JCPlayer* player = GetPlayer();
  return player && player->HasPassedTutorial();
}

JCTutorialStep* JCTutorial::GetCurrentStep() const {
  if (current_ < 0) return nullptr;
  return GetStep(static_cast<std::size_t>(current_));
}

JCTutorialStep* JCTutorial::GetNextStep() const {
  // Widened before adding so an extreme previous_ cannot overflow; with previous_ at -1 the next
  // step is step 0.
  const int64_t next = static_cast<int64_t>(previous_) + 1;
  if (next < 0) return nullptr;
  return GetStep(static_cast<std::size_t>(next));
}

bool JCTutorial::HasCurrentNonCheckpointStep() const {
  const JCTutorialStep* step = GetCurrentStep();
  return step && !step->IsCheckpoint();
}

void JCTutorial::Finish() {
  JCPlayer* player = GetPlayer();
  if (!player) return;
  // Set before the delegate hears, so HasPassed is already true inside OnTutorialFinished.
  player->SetPassedTutorial(true);
  if (delegate_) delegate_->OnTutorialFinished();
}

void JCTutorial::StartStepAt(int32_t index) {
  if (!GetPlayer() || HasPassed()) return;
  // Compared unsigned: a negative index counts as past the end.
  if (static_cast<uint32_t>(index) >= steps_.size()) {
    Finish();
    return;
  }
  StartStep(index);
}

void JCTutorial::StartStep(int32_t index) {
  if (!GetPlayer() || index < 0 || static_cast<std::size_t>(index) >= steps_.size()) return;
  HideCurrentStep();
  current_ = index;
  if (delegate_) delegate_->OnStepStarted(steps_[static_cast<std::size_t>(index)].get());
}

void JCTutorial::CompleteCurrentStep() {
  JCTutorialStep* step = GetCurrentStep();
  if (!step || !GetPlayer()) return;
  if (delegate_) delegate_->OnStepCompleted(step);
  // Decided before current_ is cleared: with 3 steps and current_ 2, last is true, previous_
  // becomes 2 and the tutorial finishes.
  const bool last = static_cast<std::size_t>(current_) + 1 == steps_.size();
  previous_ = current_;
  current_ = -1;
  if (last) Finish();
}

void JCTutorial::HideCurrentStep() {
  JCTutorialStep* step = GetCurrentStep();
  if (!step) return;
  current_ = -1;
  if (delegate_) delegate_->OnStepHidden(step);
}

void JCTutorial::RestartFromCheckpoint() {
  if (!GetPlayer()) return;
  // The search starts one before the shown step, or at the last completed one. For example, with a
  // checkpoint at 2 and current_ 4, i goes 3 then 2, previous_ becomes 1 and step 2 starts, so
  // GetNextStep names it too.
  int32_t i = current_ > 0 ? current_ - 1 : previous_;
  while (i > 0 && !steps_[static_cast<std::size_t>(i)]->IsCheckpoint()) --i;
  // Step 0 is never a restart point.
  if (i <= 0 || static_cast<std::size_t>(i) >= steps_.size()) return;
  previous_ = i - 1;
  if (!HasPassed()) StartStep(i);
}

void JCTutorial::Skip() {
  if (!GetPlayer()) return;
  CompleteCurrentStep();
  // Completing the last step may already have finished; the check keeps OnTutorialFinished from
  // being sent twice.
  if (!HasPassed()) Finish();
}

bool JCTutorial::OnPointerDown() {
  JCTutorialStep* step = GetCurrentStep();
  return step && !paused_ && step->OnPointerDown();
}

bool JCTutorial::OnPointerMove() {
  JCTutorialStep* step = GetCurrentStep();
  return step && !paused_ && step->OnPointerMove();
}

bool JCTutorial::OnPointerUp() {
  JCTutorialStep* step = GetCurrentStep();
  if (!step || paused_) return false;
  if (!step->OnPointerUp()) return false;
  // Without a delegate the skip is immediate; a delegate may defer it, yet the release still
  // counts as handled.
  if (!delegate_ || delegate_->AskSkip()) Skip();
  return true;
}

void JCTutorial::Draw() {
  JCTutorialStep* step = GetCurrentStep();
  if (step && !paused_) step->Draw();
}

void JCTutorial::LoadResources() {
  for (auto& step : steps_) step->LoadResources();
}

void JCTutorial::ReleaseResources() {
  for (auto& step : steps_) step->ReleaseResources();
}

std::vector<std::string> JCTutorial::GetStepEntries(const ::JCTutorialStep* step, const std::string& list) const {
  if (!step) return {};
  if (list == "disable_gui") return {step->GetDisableGui().begin(), step->GetDisableGui().end()};
  if (list == "hide_gui") return {step->GetHideGui().begin(), step->GetHideGui().end()};
  return {};
}

bool JCTutorial::IsStepOpenedBy(const ::JCTutorialStep* step, const std::string& trigger) const {
  return step && step->IsOpenedBy(trigger);
}

bool JCTutorial::DescribeStep(const ::JCTutorialStep* step, uint32_t& index,
                              std::vector<std::string>& enabledElements) const {
  if (!step) return false;
  index = step->GetIndex();
  enabledElements.assign(step->GetEnabledElements().begin(), step->GetEnabledElements().end());
  return true;
}

}  // namespace QOR
