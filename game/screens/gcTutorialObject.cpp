/*
 * Connects the tutorial to the game. Gameplay events from the bus and texts from the window
 * manager become trigger texts, and OnTrigger decides whether the shown step completes or hides
 * and whether the next step opens. The tutorial reports these changes back through the delegate
 * callbacks, which remember the shown step in state_ and rebroadcast each change on the bus. A
 * skip request opens a yes/no window and pauses the tutorial until the answer arrives through
 * SkipAnswer.
 */
#include "game/screens/gcTutorialObject.h"

#include "engine/core/Closure.h"
#include "engine/core/JCEventBus.h"
#include "engine/gui/JCWindowManager.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

gcTutorialObject::gcTutorialObject(JCTutorial* tutorial, JCEventBus* bus, JCWindowManager* screens,
                                   const gPackList* packs)
    : bus_(bus), screens_(screens), packs_(packs) {
  state_.tutorial = tutorial;
  // Handlers are bound before the object joins the bus, so no event can arrive without its
  // handler.
  BindEvents();
  if (bus_) bus_->AddListener(this);
  // The window manager calls the static trampoline with this object as context.
  if (screens_) screens_->SetListener(this, &TriggerFromWindows);
  if (state_.tutorial) state_.tutorial->SetDelegate(this);
}

gcTutorialObject::gcTutorialObject()
    : gcTutorialObject(gcGlobals::Instance().GetTutorial(), gcGlobals::Instance().GetEventBus(),
                       gcGlobals::Instance().GetWindowManager(), gcGlobals::Instance().GetPackList()) {}

gcTutorialObject::~gcTutorialObject() {
  // Nothing may call back into a destroyed adapter.
  if (screens_) screens_->SetListener(nullptr, nullptr);
  if (state_.tutorial) state_.tutorial->SetDelegate(nullptr);
}

void gcTutorialObject::BindEvents() {
  SetHandler(kEventLevelLoaded, Closure<void()>::Bind<&gcTutorialObject::OnLevelLoaded>(this));
  SetHandler(kEventCardsFlownInFirst, Closure<void()>::Bind<&gcTutorialObject::OnCardsFlownInFirst>(this));
  SetHandler(kEventCardsFlownIn, Closure<void()>::Bind<&gcTutorialObject::OnLevelShown>(this));
  SetHandler(kEventCardSelected, Closure<void(gcCard*)>::Bind<&gcTutorialObject::OnCardSelected>(this));
  SetHandler(kEventPairRemoved, Closure<void(gcCard*, gcCard*)>::Bind<&gcTutorialObject::OnPairRemoved>(this));
  SetHandler(kEventChainCardRemoved, Closure<void(gcCard*)>::Bind<&gcTutorialObject::OnChainCardRemoved>(this));
  SetHandler(kEventDealEnded, Closure<void()>::Bind<&gcTutorialObject::OnDealEnded>(this));
  // The reshuffle comes with the values its undo lays back (none when it is
  // used): the handler must take them, or the send fails its cast.
  SetHandler(kEventReshuffle, Closure<void(std::vector<int>*)>::Bind<&gcTutorialObject::OnReshuffle>(this));
  SetHandler(kEventJokerUsed, Closure<void()>::Bind<&gcTutorialObject::OnJokerUsed>(this));
  SetHandler(kEventClickHitNothing, Closure<void()>::Bind<&gcTutorialObject::OnClickHitNothing>(this));
}

void gcTutorialObject::TriggerFromWindows(void* context, const std::string& text) {
  // A null context is ignored.
  if (context) static_cast<gcTutorialObject*>(context)->OnTrigger(text);
}

void gcTutorialObject::OnCardsFlownInFirst() {
  // The level index comes first and the pack number second.
  const int level = packs_ ? packs_->GetCurrentLevelIndex() : 0;
  const int pack = packs_ ? packs_->GetCurrentPackNumber() : 0;
  OnTrigger("open.pack." + std::to_string(level) + ".level." + std::to_string(pack));
}

void gcTutorialObject::OnTrigger(const std::string& text) {
  JCTutorial* tutorial = state_.tutorial;
  if (!tutorial) return;
  JCTutorialStep* shown = state_.step;
  // Only a step announced as started can be completed or hidden; a step with "any" as its
  // completion text completes on every trigger.
  if (shown) {
    if (shown->IsCompletedBy(text) || shown->GetCompleat() == "any") {
      tutorial->CompleteCurrentStep();
    } else if (shown->IsHiddenBy(text) || shown->IsHiddenBy("any")) {
      tutorial->HideCurrentStep();
    }
  }
  // state_.step is read again after the calls above, which may have cleared it through
  // OnStepHidden or OnStepCompleted, so a just-completed step no longer blocks the next one.
  JCTutorialStep* next = tutorial->GetNextStep();
  // The step already shown is never restarted by its own trigger; an open text of "any" opens the
  // next step on whatever trigger comes.
  if (next && next != state_.step && (next->IsOpenedBy(text) || next->GetOpen() == "any")) {
    tutorial->StartStepAt(static_cast<int32_t>(next->GetIndex()));
  }
}

void gcTutorialObject::OnStepStarted(JCTutorialStep* step) {
  // Remembered so the next trigger can complete or hide this step.
  state_.step = step;
  if (bus_) bus_->SendStep(kEventTutorialStepStarted, false, step);
}

void gcTutorialObject::OnStepHidden(JCTutorialStep* step) {
  // Cleared so later triggers no longer act on a step that is gone; completion and finish below do
  // the same.
  state_.step = nullptr;
  if (bus_) bus_->SendStep(kEventTutorialStepHidden, false, step);
}

void gcTutorialObject::OnStepCompleted(JCTutorialStep* step) {
  state_.step = nullptr;
  if (bus_) bus_->SendStep(kEventTutorialStepCompleted, false, step);
}

void gcTutorialObject::OnTutorialFinished() {
  state_.step = nullptr;
  if (bus_) bus_->Send(kEventTutorialFinished, false);
}

bool gcTutorialObject::AskSkip() {
  // The tutorial waits for the answer only when the question could be asked:
  // a pause with no window to end it would never end.
  if (screens_ && screens_->OpenConfirmYesNo("tutorial_skip", this, &SkipAnswer, false)) {
    if (state_.tutorial) state_.tutorial->Pause();
  }
  // The result is false on every path; the decision arrives later through SkipAnswer.
  return false;
}

void gcTutorialObject::SkipAnswer(void* context, bool yes) {
  if (context) static_cast<gcTutorialObject*>(context)->OnSkipAnswer(yes);
}

void gcTutorialObject::OnSkipAnswer(bool yes) {
  if (!state_.tutorial) return;
  // Resume follows in both cases, ending the pause that AskSkip began.
  if (yes) state_.tutorial->Skip();
  state_.tutorial->Resume();
}

}  // namespace QOR
