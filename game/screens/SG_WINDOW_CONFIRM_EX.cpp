#include "game/screens/SG_WINDOW_CONFIRM_EX.h"

#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/screens/gcScreenSupport.h"

namespace QOR {

void SG_WINDOW_CONFIRM_EX::SetMessage(const std::wstring& text) {
  JC_GUI_WLABEL* label = GetMessageLabel();
  if (!label) return;
  if (!hasFormat_) {
    text_ = label->GetText();
    hasFormat_ = true;
  }
  // The player's text is only ever an argument, never the format.
  label->SetTextW(screens::FormatText(text_, text, kMessageCapacity));
}

}  // namespace QOR
