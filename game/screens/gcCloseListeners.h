#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/gui/JCWindow.h"

namespace QOR {

// A list of callbacks that a screen runs when it has hidden, for whoever
// opened it and wants to hear of its end (the title adds one to the options
// and the shop that shows the title again). A screen with this list calls
// RunCloseListeners from its OnHidden. Each callback runs once: the list is
// emptied before the callbacks run, so a screen opened again from elsewhere
// does not take its last opener along, and a callback may add a new one.
class gcCloseListeners {
 public:
  virtual ~gcCloseListeners() = default;

  void AddCloseListener(void* context, JCWindow::Callback function) {
    if (function) closeListeners_.emplace_back(context, function);
  }
  void RunCloseListeners() {
    std::vector<std::pair<void*, JCWindow::Callback>> run;
    run.swap(closeListeners_);
    for (const auto& [context, function] : run) function(context);
  }
  // Runs only the newest callback and drops it: a screen that is opened by
  // several openers in turn brings back one of them per hide, the last first.
  void RunLastCloseListener() {
    if (closeListeners_.empty()) return;
    const std::pair<void*, JCWindow::Callback> last = closeListeners_.back();
    closeListeners_.pop_back();
    last.second(last.first);
  }
  size_t GetCloseListenerCount() const { return closeListeners_.size(); }

  // A hide that only steps aside to another window, which brings this screen
  // back (the options' help, the shop's coin shop), is no close: the
  // listeners wait for the real one. StepAside before the hide; the screen's
  // OnHidden asks SteppedAside, which counts the step off.
  void StepAside() { ++stepsAside_; }
  void CancelStepAside() {
    if (stepsAside_ > 0) --stepsAside_;
  }
  bool SteppedAside() {
    if (stepsAside_ == 0) return false;
    --stepsAside_;
    return true;
  }
  int32_t GetStepsAside() const { return stepsAside_; }

 private:
  std::vector<std::pair<void*, JCWindow::Callback>> closeListeners_;
  int32_t stepsAside_ = 0;
};

}  // namespace QOR
