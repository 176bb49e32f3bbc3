#include "game/screens/SG_WINDOW_TITLE.h"

#include "engine/core/JCApplication.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Confirm.h"
#include "engine/gui/JCWindow_Editbox.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/services/JCAdManager.h"
#include "game/screens/gcCloseListeners.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gcGlobals.h"
#include "game/shell/gcManagers.h"

namespace QOR {

namespace {

constexpr const char* kBackground = "window_background";

// The title again, as every screen reached from it comes back: through the
// game controller, or straight through the window manager when no controller
// is installed.
void ShowTitle(JCWindowManager* manager) {
  if (gcIGame* game = gcGlobals::Instance().GetGame()) {
    game->ShowTitle(false);
    return;
  }
  if (!manager) return;
  manager->OpenWindow(kBackground, false);
  manager->OpenWindow(SG_WINDOW_TITLE::kTitle, true);
}

// The fallback close listener of a screen that keeps no list of its own: its
// "hidden" slot, emptied when it runs so that the screen, opened later from
// elsewhere, does not bring the title back.
void ShowTitleOnce(void* context) {
  auto* window = static_cast<JCWindow*>(context);
  window->SetCallback(kCallbackHidden, nullptr, nullptr);
  ShowTitle(window->GetManager());
}

void ExitAnswer(void* /*context*/, bool yes) {
  if (yes) JCApplication::Instance().settings.running = 0;
}

// Closes a window of the manager that is open; a second close of a window
// whose hide runs already would start its hide over.
void CloseIfOpen(JCWindowManager* manager, const std::string& name) {
  if (manager && manager->FindOpenWindow(name)) manager->CloseWindow(name, false);
}

}  // namespace

void SG_WINDOW_TITLE::OnOpen() {
  leaving_ = false;
  if (JCWindowManager* manager = GetManager()) {
    manager->OpenWindow(kTop, false);
    manager->OpenWindow(kLogo, false);
  }
}

void SG_WINDOW_TITLE::OnHideStarted() {
  // Leave() closed them already.
  if (leaving_) return;
  CloseIfOpen(GetManager(), kTop);
  CloseIfOpen(GetManager(), kLogo);
}

void SG_WINDOW_TITLE::Leave() {
  JCWindowManager* manager = GetManager();
  if (!manager) return;
  CloseIfOpen(manager, kTop);
  CloseIfOpen(manager, kLogo);
  leaving_ = true;
  manager->CloseWindow(GetName(), false);
}

void SG_WINDOW_TITLE::AskExit(JCWindowManager* manager) {
  if (manager) manager->OpenConfirmYesNo(kExitConfirm, nullptr, &ExitAnswer, false);
}

void SG_WINDOW_TITLE::OpenReturning(const std::string& name) {
  JCWindowManager* manager = GetManager();
  JCWindow* window = manager ? manager->OpenWindow(name, false) : nullptr;
  if (!window) return;
  if (auto* listeners = dynamic_cast<gcCloseListeners*>(window)) {
    listeners->AddCloseListener(manager, &ShowTitleAgain);
  } else {
    window->SetCallback(kCallbackHidden, window, &ShowTitleOnce);
  }
}

void SG_WINDOW_TITLE::ShowTitleAgain(void* context) { ShowTitle(static_cast<JCWindowManager*>(context)); }

bool SG_WINDOW_TITLE::AskName(Target target) {
  JCWindowManager* manager = GetManager();
  auto* entry = manager ? dynamic_cast<JCWindow_Editbox*>(manager->OpenWindow(kNameEntry, false)) : nullptr;
  if (!entry) return false;
  target_ = target;
  entryHidden_ = entry->GetGuiTree().FindById(kEntryHiddenId);
  if (entryHidden_) entryHidden_->SetVisible(false);
  entry->SetValidator(this, &AcceptName);
  entry->SetResultCallback(this, &NameResult);
  return true;
}

bool SG_WINDOW_TITLE::AcceptName(void* /*context*/, const std::wstring& name) {
  const JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
  return !name.empty() && players && !players->FindPlayer(name);
}

void SG_WINDOW_TITLE::NameResult(void* context, bool ok, const std::wstring& name) {
  static_cast<SG_WINDOW_TITLE*>(context)->OnNameEntered(ok, name);
}

void SG_WINDOW_TITLE::OnNameEntered(bool ok, const std::wstring& name) {
  JCWindowManager* manager = GetManager();
  gcIGame* game = gcGlobals::Instance().GetGame();
  gPlayer_Solitaire* player = nullptr;
  if (ok && game) player = game->CreatePlayer(name);
  if (player) {
    game->SetCurrentPlayer(player);
    gcGlobals::Instance().SaveAll();
  }
  if (target_ == Target::kModeSelect) {
    // The title is still open: without a new player it simply stays.
    if (!player || !manager) return;
    manager->OpenWindow(kModeSelect, false);
    manager->CloseWindow(kTitle, false);
    return;
  }
  // Options and shop left the title before the entry opened; a cancelled or
  // refused entry must not leave the screen empty. (The entry closes itself
  // once this returns: closing it here as well would start its hide twice.)
  if (!player) {
    ShowTitle(manager);
    return;
  }
  OpenReturning(target_ == Target::kOptions ? kOptions : kShop);
}

void SG_WINDOW_TITLE::OnButton(int32_t widgetId) {
  JCWindowManager* manager = GetManager();
  if (!manager) return;
  const bool hasPlayer = gcGlobals::Instance().GetPlayer() != nullptr;
  switch (widgetId) {
    case kPlayId:
      if (hasPlayer) {
        manager->CloseWindow(GetName(), false);
        manager->OpenWindow(kModeSelect, false);
      } else {
        AskName(Target::kModeSelect);
      }
      break;
    case kOptionsId:
    case kShopId: {
      const bool options = widgetId == kOptionsId;
      Leave();
      if (hasPlayer) {
        OpenReturning(options ? kOptions : kShop);
      } else if (!AskName(options ? Target::kOptions : Target::kShop)) {
        ShowTitle(manager);
      }
      break;
    }
    case kExitId:
      AskExit(manager);
      break;
    case kTrophiesId:
      Leave();
      manager->OpenWindow(kTrophies, false);
      break;
    case kHelpId:
      manager->OpenWindow(kHelp, false);
      break;
    case kPlayersId:
      manager->OpenWindow(kPlayers, false);
      break;
    case kOfferwallId:
      JCAdManager::Instance().ShowOfferwall(kOfferwallNetwork);
      break;
    default:
      break;
  }
}

}  // namespace QOR
