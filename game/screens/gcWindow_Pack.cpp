/*
 * Runs the pack-selection window. On XML load it builds the pack pages from the "gPages" node and
 * keeps a raw pointer to them while the window owns them. Once the GUI loads, the pages get their
 * page-number widget. On open the window refreshes the items and shows the current difficulty. A
 * click on an open pack fades to the levels window; a locked one shows a purchase offer or a lock
 * notice. Tutorial step events disable or hide the widgets a step names until it completes or the
 * tutorial finishes.
 */
#include "game/screens/gcWindow_Pack.h"

#include <pugixml.hpp>

#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/services/JCInAppCatalogue.h"
#include "game/screens/gcPages_Pack.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
constexpr const char* kPagesNode = "gPages";
constexpr const char* kLevelsWindow = "levels";
constexpr const char* kConfirmWindow = "pack_purchase_confirm";
constexpr const char* kLockWindow = "pack_lock";
constexpr int kHard = 1;

// The locked-pack notice is a plain window whose own buttons do nothing: a
// click on any of its widgets closes it.
void CloseLockNotice(void*, int32_t) { screens::Close(kLockWindow); }
}  // namespace

gcWindow_Pack::gcWindow_Pack() {
  SetHandler(kEventTutorialStepStarted, Closure<void(::JCTutorialStep*)>::Bind<&gcWindow_Pack::OnStepStarted>(this));
  SetHandler(kEventTutorialStepCompleted,
             Closure<void(::JCTutorialStep*)>::Bind<&gcWindow_Pack::OnStepCompleted>(this));
  SetHandler(kEventTutorialFinished, Closure<void()>::Bind<&gcWindow_Pack::OnTutorialFinished>(this));
  if (JCEventBus* bus = screens::Bus()) bus->AddListener(this);
}

gcWindow_Pack::~gcWindow_Pack() = default;

std::unique_ptr<JCWindow> gcWindow_Pack::Create() { return std::make_unique<gcWindow_Pack>(); }

void gcWindow_Pack::OnLoadXml(const pugi::xml_node& node) {
  const pugi::xml_node layout = node.child(kPagesNode);
  // A second load is ignored while pages exist, so only one set of pack pages is ever built.
  if (!layout || pages_) return;
  auto pages = std::make_unique<gcPages_Pack>();
  // The raw pointer stays usable after ownership moves to AddBot below.
  pages_ = pages.get();
  pages_->SetDelegate(this);
  pages_->LoadLayout(layout, screens::Strings());
  pages_->SetParent(&GetRootTransform());
  // Both coordinates must be present; otherwise the pages keep their default position.
  if (layout.attribute("pos_x") && layout.attribute("pos_y")) {
    pages_->SetPosition(layout.attribute("pos_x").as_float(), layout.attribute("pos_y").as_float());
  }
  // Without a "gui" attribute the id is -1.
  pageNumberId_ = layout.attribute("gui").as_int(-1);
  AddBot(std::move(pages));
}

void gcWindow_Pack::OnGuiLoaded(const pugi::xml_node&) {
  if (!pages_) return;
  // Null when the id names no widget or one of another type.
  pages_->SetPageNumberWidget(dynamic_cast<JCGUI_PageNumber*>(GetGuiTree().FindById(pageNumberId_)));
  pages_->SetSlideAllowed(gcGlobals::Instance().IsMobilePlatform());
}

void gcWindow_Pack::OnOpen() {
  gPlayer_Solitaire* player = screens::Player();
  if (!player) return;
  // Difficulty 1 counts as hard; every other value shows the easy widget.
  const bool hard = player->GetDifficulty() == kHard;
  screens::SetVisible(GetGuiTree(), kWidgetEasy, !hard);
  screens::SetVisible(GetGuiTree(), kWidgetHard, hard);
  if (pages_) {
    pages_->RefreshItems();
    // Sliding between pages is allowed only once the tutorial is passed.
    pages_->SetSlideActive(player->HasPassedTutorial());
  }
  closedByBack_ = false;
}

void gcWindow_Pack::Refresh() {
  if (pages_) pages_->RefreshItems();
}

void gcWindow_Pack::OnShown() {
  if (gcIGame* game = screens::Game()) game->ShowInterstitial("PacksScreen");
  // Pages are unpaged while the window is shown and paged again on close.
  if (pages_) pages_->SetPaged(false);
}

// Only the current page moves with the hide effect.
void gcWindow_Pack::OnClose() {
  if (pages_) pages_->SetPaged(true);
}

void gcWindow_Pack::OnHidden() {
  // The title screen returns only after a Back press; other hides leave it alone.
  if (!closedByBack_) return;
  if (gcIGame* game = screens::Game()) game->ShowTitle(false);
}

void gcWindow_Pack::OnButton(int32_t widgetId) {
  // Any button press clears the flag, so only Back ends with it set.
  closedByBack_ = false;
  if (widgetId != kButtonBack) return;
  if (gcITutorial* tutorial = screens::Tutorial()) tutorial->RestartFromCheckpoint();
  screens::Close(GetName());
  closedByBack_ = true;
}

void gcWindow_Pack::OnItemClicked(JCPagesItem* clicked) {
  auto* item = dynamic_cast<gcPagesItem_Pack*>(clicked);
  gPackList* packs = screens::Packs();
  gPlayer_Solitaire* player = screens::Player();
  if (!item || !packs || !player) return;
  // The current pack is set before the open test, so even a locked pack becomes current.
  packs->SetCurrentPackByIndex(item->GetIndex());
  screens::PlaySound("btnclick");
  gPackInfo* pack = item->GetPack();
  // A pack counts as open when the player has progress in it, the same test the item's Refresh
  // uses.
  if (pack && packs->GetPackProgress(pack->GetName(), -1)) {
    gcGlobals::Instance().FadeSwitchWindow(GetName(), this, &OnBlackScreenShown);
    return;
  }
  // Before the tutorial is passed, a locked pack gives only the click sound.
  if (!player->HasPassedTutorial()) return;
  JCWindowManager* windows = screens::Windows();
  if (!windows) return;
  // Only the free edition offers to buy a locked pack, and only one with an in-app key; otherwise
  // the lock notice opens.
  if (gcGlobals::Instance().IsFreeEdition() && pack && !pack->GetInAppKey().empty()) {
    windows->OpenConfirm(kConfirmWindow, this, &OnPurchaseConfirm, false);
  } else if (JCWindow* lock = windows->OpenWindow(kLockWindow, false)) {
    lock->SetWidgetCallback(kCallbackClick, nullptr, &CloseLockNotice);
  }
}

void gcWindow_Pack::OnBlackScreenShown(void*) {
  JCWindowManager* windows = screens::Windows();
  if (!windows) return;
  // The levels window finishes any hide still running before it is opened again.
  windows->FinishHide(kLevelsWindow);
  windows->OpenWindow(kLevelsWindow, false);
  windows->CloseWindow("window_background", false);
}

void gcWindow_Pack::OnPurchaseConfirm(void*, int32_t result) {
  // 1 opens the purchase window over the confirmation; 0 restores purchases and closes it; any
  // other result only closes it.
  if (result == 1) {
    screens::Open("pack_purchase");
  } else if (result == 0) {
    JCInAppCatalogue::Instance().RestorePurchases();
    screens::Close(kConfirmWindow);
  } else {
    screens::Close(kConfirmWindow);
  }
}

void gcWindow_Pack::OnStepStarted(::JCTutorialStep* step) {
  for (JC_GUI_OBJECT* widget : screens::StepWidgets(step, "disable_gui", GetName(), GetGuiTree())) {
    widget->SetEnabled(false);
    // Each widget is recorded so it can be restored when the step completes or the tutorial ends.
    disabled_.push_back(widget);
  }
  for (JC_GUI_OBJECT* widget : screens::StepWidgets(step, "hide_gui", GetName(), GetGuiTree())) {
    widget->SetVisible(false);
    hidden_.push_back(widget);
  }
  // A step opened by "open.packs" brings the pages back to the first page.
  if (pages_ && screens::StepOpenedBy(step, "open.packs")) pages_->GoToPage(0);
}

void gcWindow_Pack::RestoreStepWidgets() {
  for (JC_GUI_OBJECT* widget : disabled_) widget->SetEnabled(true);
  for (JC_GUI_OBJECT* widget : hidden_) widget->SetVisible(true);
  // The lists are emptied so a later completion does not touch these widgets again.
  disabled_.clear();
  hidden_.clear();
}

void gcWindow_Pack::OnStepCompleted(::JCTutorialStep*) { RestoreStepWidgets(); }

void gcWindow_Pack::OnTutorialFinished() {
  RestoreStepWidgets();
  // Sliding is enabled here even for a player whose open happened before the tutorial was passed.
  if (pages_) pages_->SetSlideActive(true);
}

}  // namespace QOR
