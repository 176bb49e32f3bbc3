/*
 * Keeps widget 2 as its message label once the GUI loads; a press on yes, no or close calls the
 * answer callback, then the result callback (1, -1 or 0), then asks its manager to close it.
 */
#include "engine/gui/JCWindow_Confirm.h"

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_WLABEL.h"

namespace QOR {

const std::string JCWindow_Confirm::kTypeName = "G_WINDOW_CONFIRM";

std::unique_ptr<JCWindow> JCWindow_Confirm::Create() { return std::make_unique<JCWindow_Confirm>(); }

void JCWindow_Confirm::OnGuiLoaded(const pugi::xml_node&) {
  JC_GUI_OBJECT* widget = GetGuiTree().FindById(kMessageId);
  // Null when widget 2 is missing or not a label.
  message_ = widget && widget->GetType() == kGuiTypeLabel ? static_cast<JC_GUI_WLABEL*>(widget) : nullptr;
}

void JCWindow_Confirm::OnButton(int32_t widgetId) {
  bool yes = false;
  int32_t result = 0;
  switch (widgetId) {
    case kYesId: yes = true; result = 1; break;
    case kNoId: result = -1; break;
    case kCloseId: break;
    // Other widgets return before any callback or close.
    default: return;
  }
  if (answerFunction_) answerFunction_(answerContext_, yes);
  if (resultFunction_) resultFunction_(resultContext_, result);
  // Not immediate: the window hides through its transition.
  if (GetManager()) GetManager()->CloseWindow(GetName(), false);
}

}  // namespace QOR
