#pragma once

#include <cstdint>

#include "engine/gui/JCWindow.h"

namespace QOR {

class JCPages;

// The help ("help"): pages of rules turned by back (widget 3) and forward
// (widget 4); widget 2 closes it.
class SG_WINDOW_HELP : public JCWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_HELP";
  enum Widget : int32_t { kClose = 2, kBack = 3, kForward = 4 };

  void OnLoadXml(const pugi::xml_node& node) override;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void OnButton(int32_t widgetId) override;

  JCPages* GetPages() const { return pages_; }

 private:
  JCPages* pages_ = nullptr;  // one of the window's bots
  int32_t pageNumberId_ = 0;
};

}  // namespace QOR
