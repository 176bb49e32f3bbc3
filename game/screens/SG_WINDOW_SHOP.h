#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/gListener.h"
#include "engine/gui/JCWindow.h"
#include "engine/gui/JIPagesDelegate.h"
#include "game/screens/gcCloseListeners.h"

namespace QOR {

class JCPageDots;
class JCPages;
class gPlist;

// A shop ("shop", "shop_money"): store items bought with in-game money on one
// page list, in-app products on another; a click on an item asks the game
// controller to "buy" it.
class SG_WINDOW_SHOP : public JCWindow, public JIPagesDelegate, public gListener, public gcCloseListeners {
 public:
  static constexpr int32_t kButtonClose = 1;
  static constexpr int32_t kLabelMoney = 2;
  static constexpr int32_t kButtonRestore = 3;
  static constexpr int32_t kButtonOfferwall = 4;
  static constexpr int32_t kButtonMoneyShop = 5;
  static constexpr int32_t kButtonPrev = 6;
  static constexpr int32_t kButtonNext = 7;

  SG_WINDOW_SHOP();
  ~SG_WINDOW_SHOP() override;

  void Draw() override;
  void OnLoadXml(const pugi::xml_node& node) override;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnHidden() override;
  void Refresh() override;
  void OnLoadResources() override;
  void OnReleaseResources() override;
  void OnButton(int32_t widgetId) override;

  std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& node, int32_t index) override;
  void OnItemClicked(JCPagesItem* item) override;
  void OnPageChanged(int32_t page) override;

  // Close listeners (gcCloseListeners): one runs per hide, the last added first.
  // The window to go back to once a purchase completes.
  void SetPendingWindow(const std::string& name) { pendingWindow_ = name; }
  const std::string& GetPendingWindow() const { return pendingWindow_; }

  void OnValueChanged(const char* key, const gPlist* values);
  void OnPurchaseSucceeded();

  JCPages* GetMoneyPages() const { return moneyPages_; }
  JCPages* GetInAppPages() const { return inAppPages_; }
  JCPageDots* GetDots() const { return dots_.get(); }

 private:
  JCPages* LoadPages(const pugi::xml_node& node);
  void RefreshItems();
  void RefreshMoney();
  void UpdateArrows();

  JCPages* moneyPages_ = nullptr;  // event bots of the window
  JCPages* inAppPages_ = nullptr;
  std::unique_ptr<JCPageDots> dots_;
  std::string pendingWindow_;
};

}  // namespace QOR
