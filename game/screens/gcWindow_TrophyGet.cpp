#include "game/screens/gcWindow_TrophyGet.h"

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/services/G_TROPHY.h"
#include "engine/services/JCTrophyList.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

std::unique_ptr<JCWindow> gcWindow_TrophyGet::Create() { return std::make_unique<gcWindow_TrophyGet>(); }

void gcWindow_TrophyGet::OnGuiLoaded(const pugi::xml_node&) {
  const JCGuiTree& tree = GetGuiTree();
  JC_GUI_OBJECT* image = tree.FindById(1);
  display_.image = image && image->GetType() == kGuiTypeImage ? static_cast<JC_GUI_IMAGE*>(image) : nullptr;
  display_.name = screens::Label(tree, 3);
  display_.description = screens::Label(tree, 4);
  display_.value = screens::Label(tree, 5);
}

// The value format is the label's first text once the window's texts are
// localised, which happens after its GUI is built.
void gcWindow_TrophyGet::KeepValueFormat() {
  if (display_.value && !valueFormatKept_) {
    display_.valueFormat = display_.value->GetText();
    valueFormatKept_ = true;
  }
}

void gcWindow_TrophyGet::OnOpen() {
  if (queue_.empty()) return;
  G_TROPHY* trophy = queue_.back();
  queue_.pop_back();
  KeepValueFormat();
  display_.Show(*trophy, true);
  screens::Command("level_pause");
  pausedLevel_ = true;
}

// Only its own pause is taken back: after an opening that sent none, a resume
// would take back another window's pause and run the level under it.
void gcWindow_TrophyGet::OnHidden() {
  if (!pausedLevel_) return;
  pausedLevel_ = false;
  screens::Command("level_resume");
}

void gcWindow_TrophyGet::OnCommand(const std::string& command, const std::string& argument) {
  if (command != "set_trophy") return;
  const JCTrophyList* trophies = gcGlobals::Instance().GetTrophyList();
  G_TROPHY* trophy = trophies ? trophies->Find(argument) : nullptr;
  if (!trophy) return;
  KeepValueFormat();
  display_.Show(*trophy, true);
}

void gcWindow_TrophyGet::OnButton(int32_t widgetId) {
  if (widgetId != kButtonOk) return;
  screens::Close(GetName());
  gcGlobals::Instance().SaveAll();
}

void gcWindow_TrophyGet::QueueTrophy(G_TROPHY* trophy) {
  if (trophy) queue_.push_back(trophy);
}

}  // namespace QOR
