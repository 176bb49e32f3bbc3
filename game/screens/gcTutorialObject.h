#pragma once

#include <string>
#include <vector>

#include "engine/core/gListener.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gcManagers.h"

namespace QOR {

class JCEventBus;
class JCWindowManager;
class gcCard;
class gPackList;

// The game's side of the tutorial: it hears the gameplay's events and the
// window managers' listener texts, turns them into trigger texts, decides
// which step to complete, hide or open, and announces the steps' changes on
// the event bus (6 started, 7 hidden, 8 completed, 9 finished).
class gcTutorialObject : public JITutorialDelegate, public gListener, public gcITutorialObject {
 public:
  // Joins the bus, becomes the screen manager's listener and the tutorial's
  // delegate; any of them may be null (then that link is not made).
  gcTutorialObject(JCTutorial* tutorial, JCEventBus* bus, JCWindowManager* screens, const gPackList* packs);
  // Reaches the tutorial, bus, screen window manager and packs of the globals.
  gcTutorialObject();
  ~gcTutorialObject() override;
  gcTutorialObject(const gcTutorialObject&) = delete;
  gcTutorialObject& operator=(const gcTutorialObject&) = delete;

  void OnTrigger(const std::string& text) override;
  void OnSkipAnswer(bool yes);

  // The window-manager listener function: the context is the adapter.
  static void TriggerFromWindows(void* context, const std::string& text);

  void OnStepStarted(JCTutorialStep* step) override;
  void OnStepHidden(JCTutorialStep* step) override;
  void OnStepCompleted(JCTutorialStep* step) override;
  bool AskSkip() override;
  void OnTutorialFinished() override;

  JCTutorialStep* GetRememberedStep() const { return state_.step; }

 private:
  struct State {
    JCTutorialStep* step = nullptr;  // the step last announced as started
    JCTutorial* tutorial = nullptr;
  };

  void BindEvents();
  void OnCardsFlownInFirst();
  void OnLevelShown() { OnTrigger("level.show"); }
  void OnCardSelected(gcCard*) { OnTrigger("level.cards.select"); }
  void OnPairRemoved(gcCard*, gcCard*) { OnTrigger("level.cards.compare"); }
  void OnChainCardRemoved(gcCard*) { OnTrigger("level.cards.compare"); }
  void OnDealEnded() { OnTrigger("level.use.add_deck"); }
  void OnReshuffle(std::vector<int>* /*values*/) { OnTrigger("level.use.shuffle"); }
  void OnJokerUsed() { OnTrigger("level.use.joker"); }
  void OnClickHitNothing() { OnTrigger("level.click"); }
  void OnLevelLoaded() {}
  static void SkipAnswer(void* context, bool yes);

  State state_;
  JCEventBus* bus_ = nullptr;
  JCWindowManager* screens_ = nullptr;
  const gPackList* packs_ = nullptr;
};

}  // namespace QOR
