/*
 * Shows a spinning image while an in-app purchase runs, pausing the level on open and resuming it
 * on hide; its buttons do nothing.
 */
#include "game/screens/SG_WINDOW_SHOP_FREEZE.h"

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "game/screens/gcScreenSupport.h"

namespace QOR {

namespace {
// This gives null when the widget is missing or is not an image, so the spinner is simply skipped.
G_ANIMATION* Spinner(const JCGuiTree& tree) {
  JC_GUI_OBJECT* widget = tree.FindById(SG_WINDOW_SHOP_FREEZE::kImageSpinner);
  if (!widget || widget->GetType() != kGuiTypeImage) return nullptr;
  return static_cast<JC_GUI_IMAGE*>(widget)->GetAnimation();
}
}  // namespace

void SG_WINDOW_SHOP_FREEZE::OnOpen() {
  if (G_ANIMATION* spinner = Spinner(GetGuiTree())) spinner->Play(0.0f);
  // The pause is sent even without a spinner.
  screens::Command("level_pause");
}

void SG_WINDOW_SHOP_FREEZE::OnHidden() {
  if (G_ANIMATION* spinner = Spinner(GetGuiTree())) spinner->Stop();
  screens::Command("level_resume");
}

}  // namespace QOR
