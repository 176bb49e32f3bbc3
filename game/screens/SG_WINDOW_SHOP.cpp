/*
 * Runs a store window: two page lists loaded from its XML (items bought with in-game money and
 * in-app products), a money label, page dots and previous/next arrows. The constructor binds the
 * value-change and purchase events and registers with the event bus, so a change of the money
 * counter refreshes the label and the items. Opening pauses a running level and hiding resumes it.
 * Hiding also runs the last close listener, unless the shop stepped aside to the coin shop.
 * pendingWindow_ ties the coin shop back to the shop it came from: its close button or a completed
 * purchase reopens that shop.
 */
#include "game/screens/SG_WINDOW_SHOP.h"

#include <pugixml.hpp>

#include "engine/core/gPlist.h"
#include "engine/gui/JCPageDots.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/services/JCAdManager.h"
#include "engine/services/JCInAppCatalogue.h"
#include "game/screens/gPages_Shop_Item.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
constexpr int32_t kAdvertNetwork = 9;
}  // namespace

SG_WINDOW_SHOP::SG_WINDOW_SHOP() {
  SetHandler(kEventValueChanged, Closure<void(const char*, const gPlist*)>::Bind<&SG_WINDOW_SHOP::OnValueChanged>(this));
  SetHandler(kEventPurchaseSucceeded, Closure<void()>::Bind<&SG_WINDOW_SHOP::OnPurchaseSucceeded>(this));
  if (JCEventBus* bus = screens::Bus()) bus->AddListener(this);
}

SG_WINDOW_SHOP::~SG_WINDOW_SHOP() = default;

// The window takes ownership through AddBot and only the raw pointer is kept. An absent node gives
// null, and every user of the two page lists checks for that.
JCPages* SG_WINDOW_SHOP::LoadPages(const pugi::xml_node& node) {
  if (!node) return nullptr;
  auto pages = std::make_unique<JCPages>();
  JCPages* raw = pages.get();
  raw->SetDelegate(this);
  raw->LoadLayout(node, screens::Strings());
  raw->SetParent(&GetRootTransform());
  // The position is set only when both coordinates are given.
  if (node.attribute("pos_x") && node.attribute("pos_y")) {
    raw->SetPosition(node.attribute("pos_x").as_float(), node.attribute("pos_y").as_float());
  }
  AddBot(std::move(pages));
  return raw;
}

void SG_WINDOW_SHOP::OnLoadXml(const pugi::xml_node& node) {
  // The null checks keep the first page list if the XML is loaded again.
  if (!moneyPages_) moneyPages_ = LoadPages(node.child("gPages"));
  if (!inAppPages_) inAppPages_ = LoadPages(node.child("gPages_InApp"));
}

void SG_WINDOW_SHOP::LoadSettings(const pugi::xml_node& settings) {
  // The dot count is read from the money pages at this call, and is zero when they are absent.
  dots_ = screens::MakePageDots(settings, &GetRootTransform(),
                                moneyPages_ ? static_cast<uint32_t>(moneyPages_->GetPageCount()) : 0u);
}

void SG_WINDOW_SHOP::OnGuiLoaded(const pugi::xml_node&) {
  // Mobile platforms slide the pages by touch, so the arrow buttons are hidden and disabled there.
  // Other platforms use the arrows.
  const bool mobile = gcGlobals::Instance().IsMobilePlatform();
  if (moneyPages_) moneyPages_->SetSlideAllowed(mobile);
  if (inAppPages_) inAppPages_->SetSlideAllowed(mobile);
  for (int32_t id : {kButtonPrev, kButtonNext}) {
    screens::SetVisible(GetGuiTree(), id, !mobile);
    screens::SetEnabled(GetGuiTree(), id, !mobile);
  }
}

void SG_WINDOW_SHOP::Draw() {
  // The dots are drawn after the window, on top of it.
  JCWindow::Draw();
  if (dots_) dots_->Draw();
}

void SG_WINDOW_SHOP::OnLoadResources() {
  if (dots_) dots_->LoadResources();
}

void SG_WINDOW_SHOP::OnReleaseResources() {
  if (dots_) dots_->ReleaseResources();
}

void SG_WINDOW_SHOP::RefreshItems() {
  if (moneyPages_) moneyPages_->Refresh();
  if (inAppPages_) inAppPages_->Refresh();
}

void SG_WINDOW_SHOP::RefreshMoney() {
  const gPlayer_Solitaire* player = screens::Player();
  if (player) screens::SetLabel(GetGuiTree(), kLabelMoney, screens::Decimal(player->GetCounter(counter::kMoney)));
}

void SG_WINDOW_SHOP::UpdateArrows() {
  // While sliding is allowed the arrows are hidden, so there is nothing to update. The arrows
  // follow the money pages only.
  if (!moneyPages_ || moneyPages_->IsSlideAllowed()) return;
  screens::SetEnabled(GetGuiTree(), kButtonNext, moneyPages_->HasNextPage());
  screens::SetEnabled(GetGuiTree(), kButtonPrev, moneyPages_->HasPrevPage());
}

void SG_WINDOW_SHOP::OnOpen() {
  pendingWindow_.clear();
  if (screens::IsLevelRunning()) screens::Command("level_pause");
  RefreshItems();
  RefreshMoney();
  UpdateArrows();
}

void SG_WINDOW_SHOP::Refresh() {
  RefreshItems();
  RefreshMoney();
}

void SG_WINDOW_SHOP::OnHidden() {
  pendingWindow_.clear();
  // After a step aside to the coin shop, the listener is not run, so the title does not come back.
  if (!SteppedAside()) RunLastCloseListener();
  if (screens::IsLevelRunning()) screens::Command("level_resume");
  FinishHide(true);
  JCAdManager::Instance().Slot6(kAdvertNetwork);
}

void SG_WINDOW_SHOP::OnButton(int32_t widgetId) {
  switch (widgetId) {
    case kButtonClose: {
      // The coin shop goes back to the shop it was opened from; the shop
      // still holds whoever waits for its end (the title).
      const std::string back = pendingWindow_;
      // The return target was copied first, since the hide clears pendingWindow_.
      screens::Close(GetName());
      if (!back.empty()) screens::Open(back);
      break;
    }
    case kButtonRestore:
      JCInAppCatalogue::Instance().RestorePurchases();
      break;
    case kButtonOfferwall:
      screens::Open("offerwall");
      break;
    case kButtonMoneyShop: {
      // A step aside, not a close: the screen that opened this shop (the
      // title) stays closed, since a purchase or the coin shop's back button
      // returns here.
      StepAside();
      screens::Close(GetName());
      auto* money = dynamic_cast<SG_WINDOW_SHOP*>(screens::Open("shop_money"));
      // If the opened coin shop is this same window, there is no other shop to return to.
      if (money && money != this) {
        money->SetPendingWindow(GetName());
      } else {
        CancelStepAside();  // nothing to step aside to: a close like any other
      }
      break;
    }
    case kButtonPrev:
      if (moneyPages_) moneyPages_->PrevPage();
      break;
    case kButtonNext:
      if (moneyPages_) moneyPages_->NextPage();
      break;
    default:
      break;
  }
}

std::unique_ptr<JCPagesItem> SG_WINDOW_SHOP::CreateItem(const pugi::xml_node& node, int32_t) {
  return std::make_unique<gPages_Shop_Item>(node, screens::Strings());
}

void SG_WINDOW_SHOP::OnItemClicked(JCPagesItem* item) {
  auto* offer = dynamic_cast<gPages_Shop_Item*>(item);
  if (!offer) return;
  // The controller gets a command such as "buy " followed by the item's type. The items are
  // refreshed after it.
  screens::Command("buy " + offer->GetType());
  RefreshItems();
}

void SG_WINDOW_SHOP::OnPageChanged(int32_t page) {
  UpdateArrows();
  if (dots_) dots_->SetCurrent(page);
}

void SG_WINDOW_SHOP::OnValueChanged(const char* key, const gPlist*) {
  // Only the money counter triggers a refresh; a null key or any other key is ignored.
  if (!key || std::string(key) != counter::kMoney) return;
  RefreshMoney();
  RefreshItems();
}

void SG_WINDOW_SHOP::OnPurchaseSucceeded() {
  // Only a coin shop opened from another shop has a target. Any other shop stays open after a
  // purchase.
  if (pendingWindow_.empty()) return;
  const std::string name = pendingWindow_;
  // The target is cleared before closing, so the hide does not act on it.
  pendingWindow_.clear();
  screens::Close(GetName());
  screens::Open(name);
}

}  // namespace QOR
