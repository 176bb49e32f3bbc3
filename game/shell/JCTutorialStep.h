#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/gui/JC_GUI_OBJECT.h"

namespace pugi {
class xml_node;
}

namespace QOR {
class JCStringTable;
}

// One step of the tutorial, read from one element of the tutorial file: the
// triggers that open, complete ("compleat") and hide it, the lists that tell
// the screens and the gameplay what to disable, hide or keep usable while it
// is shown, and its own small GUI whose widget 3 is the close button.
// The event bus passes steps by this global name.
class JCTutorialStep {
 public:
  static constexpr int32_t kCloseButtonId = 3;

  JCTutorialStep(uint32_t index, const QOR::JCStringTable* strings, const pugi::xml_node& element);
  JCTutorialStep(const JCTutorialStep&) = delete;
  JCTutorialStep& operator=(const JCTutorialStep&) = delete;

  // An empty "open" or "compleat" never matches.
  bool IsOpenedBy(const std::string& text) const { return !open_.empty() && open_ == text; }
  bool IsCompletedBy(const std::string& text) const { return !compleat_.empty() && compleat_ == text; }
  bool IsHiddenBy(const std::string& text) const;
  bool IsCheckpoint() const { return checkpoint_; }

  uint32_t GetIndex() const { return index_; }
  const std::string& GetOpen() const { return open_; }
  const std::string& GetCompleat() const { return compleat_; }
  const std::deque<std::string>& GetHide() const { return hide_; }
  const std::deque<std::string>& GetDisableGui() const { return disableGui_; }
  const std::deque<std::string>& GetHideGui() const { return hideGui_; }
  const std::deque<std::string>& GetEnabledElements() const { return enabledElements_; }
  const std::string& GetCloseSound() const { return closeSound_; }
  QOR::JCGuiTree& GetGui() { return gui_; }

  // True when the pointer is on a widget of the step's GUI.
  bool OnPointerDown();
  bool OnPointerMove();
  // True only when the close button was released (its sound is played first).
  bool OnPointerUp();
  void Draw() { gui_.Draw(); }
  void LoadResources() { gui_.LoadResources(); }
  void ReleaseResources() { gui_.ReleaseResources(); }

 private:
  std::deque<std::string> disableGui_;
  std::deque<std::string> hideGui_;
  std::deque<std::string> enabledElements_;
  std::string open_;
  std::string compleat_;
  std::deque<std::string> hide_;
  QOR::JCGuiTree gui_;
  uint32_t index_ = 0;
  bool checkpoint_ = false;
  std::string closeSound_;
};
