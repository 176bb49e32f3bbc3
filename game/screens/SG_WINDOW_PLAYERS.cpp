/*
 * Lists the saved player profiles and lets the user add one through the name entry window, delete
 * one after a yes/no question, or choose one as the current player. OnGuiLoaded caches the widgets
 * once, and each showing refills the list and then sets the new and delete button frames. The
 * entry and the delete question call back into static functions that get this window as their
 * context. Those functions refill the list, reset the frames and save everything after a change,
 * while nameTaken_ and deleting_ carry state across the open dialogs.
 */
#include "game/screens/SG_WINDOW_PLAYERS.h"

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Editbox.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_LISTBOX.h"
#include "game/screens/SG_WINDOW_CONFIRM_EX.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

JCPlayerManager* Players() { return gcGlobals::Instance().GetPlayerManager(); }

}  // namespace

void SG_WINDOW_PLAYERS::OnGuiLoaded(const pugi::xml_node&) {
  const JCGuiTree& tree = GetGuiTree();
  // A missing widget or one of another type leaves the pointer null, and every later use checks
  // it.
  list_ = dynamic_cast<JC_GUI_LISTBOX*>(tree.FindById(kList));
  new_ = dynamic_cast<JC_GUI_BUTTON5*>(tree.FindById(kNew));
  delete_ = dynamic_cast<JC_GUI_BUTTON5*>(tree.FindById(kDelete));
  extra_ = tree.FindById(kExtra);
}

void SG_WINDOW_PLAYERS::OnShowStarted() {
  // The list is filled first because UpdateFrames reads its selection and row count.
  FillList();
  UpdateFrames();
}

void SG_WINDOW_PLAYERS::FillList() {
  if (!list_) return;
  list_->Clear();
  JCPlayerManager* players = Players();
  if (!players) return;
  for (const std::wstring& name : players->GetPlayerNames()) list_->AddItem(name);
  // The first row stands selected unless the current player's row is found.
  const JCPlayer* current = players->GetCurrentPlayer();
  if (current) list_->SelectItem(current->GetName());
}

// Delete is enabled only while a row is selected, and new only while the rows are fewer than the
// listbox's limit: with a limit of 5, five players disable new. A missing list disables both.
void SG_WINDOW_PLAYERS::UpdateFrames() {
  if (delete_) {
    if (list_ && list_->GetSelectedItem()) {
      delete_->ShowNormalFrame();
    } else {
      delete_->ShowDisabledFrame();
    }
  }
  if (new_) {
    if (list_ && list_->GetCount() < list_->GetMaxRows()) {
      new_->ShowNormalFrame();
    } else {
      new_->ShowDisabledFrame();
    }
  }
}

void SG_WINDOW_PLAYERS::OnHidden() {
  if (gcIGame* game = gcGlobals::Instance().GetGame()) game->ShowTitle(false);
}

void SG_WINDOW_PLAYERS::OnButton(int32_t widgetId) {
  JCWindowManager* manager = GetManager();
  switch (widgetId) {
    case kNew: {
      // A full list takes no new player.
      if (list_ && list_->GetCount() >= list_->GetMaxRows()) return;
      auto* entry = manager ? dynamic_cast<JCWindow_Editbox*>(manager->OpenWindow("player_enter_name", false))
                            : nullptr;
      if (!entry) return;
      entry->SetMaxLength(kMaxNameLength);
      // The widget lives in the entry's tree and stays hidden until IsNameFree finds a clash;
      // OnNameEntered drops the pointer again.
      nameTaken_ = entry->GetGuiTree().FindById(kNameTakenId);
      if (nameTaken_) nameTaken_->SetVisible(false);
      entry->SetValidator(this, &IsNameFree);
      entry->SetResultCallback(this, &OnNameEntered);
      break;
    }
    case kDelete: {
      const std::wstring* selected = list_ ? list_->GetSelectedItem() : nullptr;
      if (!selected || !manager) return;
      // The name is copied because the list may be refilled before the answer arrives, and
      // OnDeleteAnswered reads it back.
      deleting_ = *selected;
      auto* confirm = dynamic_cast<SG_WINDOW_CONFIRM_EX*>(
          manager->OpenConfirmYesNo("player_confirm_delete", this, &OnDeleteAnswered, false));
      if (confirm) confirm->SetMessage(deleting_);
      break;
    }
    case kChoose: {
      // Read before closing: the list stays as it is until the next showing.
      const std::wstring* selected = list_ ? list_->GetSelectedItem() : nullptr;
      const std::wstring name = selected ? *selected : std::wstring();
      // The window closes even with no row selected; in that case the current player stays as it
      // was.
      if (manager) manager->CloseWindow(GetName(), false);
      if (!selected) return;
      JCPlayerManager* players = Players();
      // A found player of another type is not made current.
      auto* player = players ? dynamic_cast<gPlayer_Solitaire*>(players->FindPlayer(name)) : nullptr;
      gcIGame* game = gcGlobals::Instance().GetGame();
      if (player && game) game->SetCurrentPlayer(player);
      break;
    }
    default: break;
  }
}

bool SG_WINDOW_PLAYERS::IsNameFree(void* window, const std::wstring& name) {
  auto* self = static_cast<SG_WINDOW_PLAYERS*>(window);
  JCPlayerManager* players = Players();
  // With no player manager, every name counts as free.
  const bool free = !players || !players->FindPlayer(name);
  if (self->nameTaken_) self->nameTaken_->SetVisible(!free);
  return free;
}

void SG_WINDOW_PLAYERS::OnNameEntered(void* window, bool ok, const std::wstring& name) {
  auto* self = static_cast<SG_WINDOW_PLAYERS*>(window);
  // The pointer is cleared before the ok check, so a cancelled entry leaves no pointer into its
  // tree.
  self->nameTaken_ = nullptr;
  if (!ok) return;
  gcIGame* game = gcGlobals::Instance().GetGame();
  // A failed creation leaves the list unchanged and saves nothing.
  if (!game || !game->CreatePlayer(name)) return;
  self->FillList();
  // Selecting the new row is what enables the delete button in UpdateFrames.
  if (self->list_) self->list_->SelectItem(name);
  self->UpdateFrames();
  gcGlobals::Instance().SaveAll();
}

void SG_WINDOW_PLAYERS::OnDeleteAnswered(void* window, bool yes) {
  auto* self = static_cast<SG_WINDOW_PLAYERS*>(window);
  // deleting_ is emptied whatever the answer, so a later question starts clean; an empty name
  // deletes nothing.
  const std::wstring name = std::exchange(self->deleting_, std::wstring());
  if (!yes || name.empty()) return;
  if (JCPlayerManager* players = Players()) players->RemovePlayer(name);
  self->FillList();
  self->UpdateFrames();
  gcGlobals::Instance().SaveAll();
}

}  // namespace QOR
