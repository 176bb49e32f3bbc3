/*
 * The credits window closes on its close button, through its manager when it has one, else by
 * itself.
 */
#include "game/screens/SG_WINDOW_CREDITS.h"

#include "engine/gui/JCWindowManager.h"

namespace QOR {

void SG_WINDOW_CREDITS::OnButton(int32_t widgetId) {
  if (widgetId != kClose) return;
  if (JCWindowManager* manager = GetManager()) {
    manager->CloseWindow(GetName(), false);
  } else {
    Close(false);
  }
}

}  // namespace QOR
