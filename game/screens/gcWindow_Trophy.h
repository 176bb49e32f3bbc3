#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/JS_VECTOR2.h"
#include "engine/gui/JCPagesItem.h"
#include "engine/gui/JCWindow.h"
#include "engine/gui/JIPagesDelegate.h"

namespace QOR {

class G_TROPHY;
class JCPageDots;
class JCPages;
class JC_GUI_IMAGE;
class JC_GUI_WLABEL;

// Where a trophy is shown: its picture, name, description and bonus.
struct gcTrophyDisplay {
  JC_GUI_IMAGE* image = nullptr;
  JC_GUI_WLABEL* name = nullptr;
  JC_GUI_WLABEL* description = nullptr;
  JC_GUI_WLABEL* value = nullptr;
  std::wstring valueFormat;

  // The texts localised, the bonus filled into the value format (at most 256
  // characters), and the open picture, or the closed one when `open` is false.
  void Show(G_TROPHY& trophy, bool open) const;
};

// One trophy on the trophy pages, found by "name_tr" in the trophy list.
class gcPagesItem_Trophy : public JCPagesItem {
 public:
  gcPagesItem_Trophy(const pugi::xml_node& node, int32_t index);
  void Refresh() override;

  const std::string& GetTrophyName() const { return trophyName_; }
  const gcTrophyDisplay& GetDisplay() const { return display_; }

 private:
  std::string trophyName_;
  JS_VECTOR2 sizeVector_;
  gcTrophyDisplay display_;
  int32_t index_ = 0;
};

// Every trophy, earned or not, on slide pages ("trophy").
class gcWindow_Trophy : public JCWindow, public JIPagesDelegate {
 public:
  static constexpr int32_t kButtonPrev = 1;
  static constexpr int32_t kButtonNext = 2;
  static constexpr int32_t kButtonClose = 3;

  gcWindow_Trophy();
  ~gcWindow_Trophy() override;
  static std::unique_ptr<JCWindow> Create();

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
  void OnPageChanged(int32_t page) override;

  JCPages* GetPages() const { return pages_; }
  JCPageDots* GetDots() const { return dots_.get(); }

 private:
  void UpdateArrows();

  JCPages* pages_ = nullptr;  // one of the window's event bots
  std::unique_ptr<JCPageDots> dots_;
};

}  // namespace QOR
