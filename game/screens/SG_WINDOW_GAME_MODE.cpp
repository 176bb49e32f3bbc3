/*
 * The difficulty choice screen. On opening it writes the easy and hard totals, shows the hard lock
 * while the second pack is closed, and starts the tutorial for a player who has not passed it. A
 * choice sets the player's difficulty and closes the window; the close then opens the packs, or
 * goes back to the title after Back. Tutorial steps disable the widgets they name and enable them
 * again when they complete.
 */
#include "game/screens/SG_WINDOW_GAME_MODE.h"

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcManagers.h"

namespace QOR {

namespace {
constexpr const char* kLockWindow = "mode_select_pack_lock";
constexpr int kEasy = 0;
constexpr int kHard = 1;

// Any click in the lock notice closes it.
void CloseLockNotice(void*, int32_t) { screens::Close(kLockWindow); }
}  // namespace

SG_WINDOW_GAME_MODE::SG_WINDOW_GAME_MODE() {
  SetHandler(kEventTutorialStepStarted,
             Closure<void(::JCTutorialStep*)>::Bind<&SG_WINDOW_GAME_MODE::OnStepStarted>(this));
  SetHandler(kEventTutorialStepCompleted,
             Closure<void(::JCTutorialStep*)>::Bind<&SG_WINDOW_GAME_MODE::OnStepCompleted>(this));
  // The window joins the bus only when there is one; the tutorial step handlers set above are
  // bound to this window.
  if (JCEventBus* bus = screens::Bus()) bus->AddListener(this);
}

void SG_WINDOW_GAME_MODE::OnOpen() {
  gPlayer_Solitaire* player = screens::Player();
  if (!player) return;
  const JCGuiTree& tree = GetGuiTree();
  // Each total is written through its label's format, filled with the player's count.
  screens::SetLabel(tree, kLabelEasyTotal, screens::FormatInt(label4Format_.Of(tree, kLabelEasyTotal), player->GetEasyTotal()));
  screens::SetLabel(tree, kLabelHardTotal, screens::FormatInt(label5Format_.Of(tree, kLabelHardTotal), player->GetHardTotal()));
  // The hard button answers with a notice while it is locked: it shows so.
  if (JC_GUI_OBJECT* lock = tree.FindById(kHardLock)) lock->SetVisible(!player->IsSecondPackOpen());
  if (!player->HasPassedTutorial()) {
    if (gcITutorial* tutorial = screens::Tutorial()) tutorial->StartStepAt(0);
  }
}

void SG_WINDOW_GAME_MODE::OnClose() {
  // Back sets this flag, and Easy or Hard clears it, before they close the window.
  if (backToTitle_) {
    if (gcIGame* game = screens::Game()) game->ShowTitle(false);
  } else {
    screens::Open("packs");
  }
}

void SG_WINDOW_GAME_MODE::OnButton(int32_t widgetId) {
  gPlayer_Solitaire* player = screens::Player();
  switch (widgetId) {
    case kButtonBack:
      backToTitle_ = true;
      screens::Close(GetName());
      break;
    case kButtonEasy:
      if (player) player->SetDifficulty(kEasy);
      backToTitle_ = false;
      screens::Close(GetName());
      break;
    case kButtonHard:
      // Without a player, Hard does nothing and the window stays open.
      if (!player) break;
      if (player->IsSecondPackOpen()) {
        player->SetDifficulty(kHard);
        backToTitle_ = false;
        screens::Close(GetName());
      } else if (JCWindow* lock = screens::Open(kLockWindow)) {
        lock->SetWidgetCallback(kCallbackClick, nullptr, &CloseLockNotice);
      }
      break;
    default:
      break;
  }
}

void SG_WINDOW_GAME_MODE::EnableStepWidgets(::JCTutorialStep* step, bool enabled) {
  // Only the widgets the step lists under "disable_gui" for this window are switched.
  for (JC_GUI_OBJECT* widget : screens::StepWidgets(step, "disable_gui", GetName(), GetGuiTree())) {
    widget->SetEnabled(enabled);
  }
}

// A starting step disables its widgets and a completed one enables them again.
void SG_WINDOW_GAME_MODE::OnStepStarted(::JCTutorialStep* step) { EnableStepWidgets(step, false); }

void SG_WINDOW_GAME_MODE::OnStepCompleted(::JCTutorialStep* step) { EnableStepWidgets(step, true); }

}  // namespace QOR
