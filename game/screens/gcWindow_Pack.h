#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/gListener.h"
#include "engine/gui/JCWindow.h"
#include "engine/gui/JIPagesDelegate.h"

namespace QOR {

class JC_GUI_OBJECT;
class gcPages_Pack;

// The level packs on slide pages ("packs"): an open pack leads to its levels,
// a locked one to its purchase or to the lock notice.
class gcWindow_Pack : public JCWindow, public JIPagesDelegate, public gListener {
 public:
  static constexpr int32_t kButtonBack = 1;
  static constexpr int32_t kWidgetEasy = 2;
  static constexpr int32_t kWidgetHard = 3;

  gcWindow_Pack();
  ~gcWindow_Pack() override;
  static std::unique_ptr<JCWindow> Create();

  void OnLoadXml(const pugi::xml_node& node) override;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void OnOpen() override;
  void OnShown() override;
  void OnClose() override;
  void OnHidden() override;
  void Refresh() override;
  void OnButton(int32_t widgetId) override;

  // The pages make their own items: one per pack.
  std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node&, int32_t) override { return nullptr; }
  void OnItemClicked(JCPagesItem* item) override;

  void OnStepStarted(::JCTutorialStep* step);
  void OnStepCompleted(::JCTutorialStep* step);
  void OnTutorialFinished();

  gcPages_Pack* GetPages() const { return pages_; }
  bool IsClosedByBack() const { return closedByBack_; }

 private:
  static void OnBlackScreenShown(void* window);
  static void OnPurchaseConfirm(void* window, int32_t result);
  void RestoreStepWidgets();

  gcPages_Pack* pages_ = nullptr;  // one of the window's event bots
  bool closedByBack_ = false;
  std::vector<JC_GUI_OBJECT*> disabled_;
  std::vector<JC_GUI_OBJECT*> hidden_;
  int32_t pageNumberId_ = -1;
};

}  // namespace QOR
