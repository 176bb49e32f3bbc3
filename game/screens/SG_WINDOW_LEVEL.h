#pragma once

#include <cstdint>
#include <memory>

#include "engine/gui/JCWindow.h"
#include "engine/gui/JIPagesDelegate.h"

namespace QOR {

class JCPages;
class gPages_Level;

// The levels of the current pack ("levels") on the pack's own level pages,
// with a line of scores per level; back leads to the packs.
class SG_WINDOW_LEVEL : public JCWindow, public JIPagesDelegate {
 public:
  static constexpr int32_t kButtonBack = 1;
  static constexpr int32_t kLabelPackName = 2;
  static constexpr int32_t kLabelTotal = 4;

  SG_WINDOW_LEVEL();
  ~SG_WINDOW_LEVEL() override;

  void OnLoadXml(const pugi::xml_node& node) override;
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnShown() override;
  void OnHidden() override;
  void OnButton(int32_t widgetId) override;
  // Score lines, while the score layout loads.
  std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& node, int32_t index) override;

  // Shows the current pack's level pages and scores.
  void ShowPack();

  gPages_Level* GetLevelPages() const { return levelPages_; }
  JCPages* GetScorePages() const { return scorePages_; }

 private:
  // The level pages stay the pack's: the window holds a stand-in bot that
  // passes its messages on, and lets it go when hidden.
  void DetachLevelPages();
  static void OnBlackScreenShown(void* window);

  bool backgroundVisible_ = false;
  gPages_Level* levelPages_ = nullptr;  // borrowed from the current pack
  JC_BASE* levelPagesBot_ = nullptr;    // one of the window's event bots
  JCPages* scorePages_ = nullptr;       // one of the window's event bots
};

}  // namespace QOR
