/*
 * Builds the help window's page set when its XML loads, links it to a page-number widget once the
 * GUI tree exists, and turns pages with the back and forward buttons. The pages are given to the
 * window with AddBot, and pages_ keeps a non-owning pointer for button handling. The back button
 * starts hidden, and each press of back or forward hides the pressed button and shows the other.
 */
#include "game/screens/SG_WINDOW_HELP.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JCWindowManager.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
constexpr const char* kPagesNode = "gPages";
}  // namespace

// Without a "gPages" child the window gets no pages and pages_ stays null, which every later use
// checks.
void SG_WINDOW_HELP::OnLoadXml(const pugi::xml_node& node) {
  const pugi::xml_node description = node.child(kPagesNode);
  if (!description) return;
  auto pages = std::make_unique<JCPages>();
  pages->SetParent(&GetRootTransform());
  // The help's texts are read in the player's language.
  const std::string file = description.attribute("file").as_string();
  // With a "file" attribute and a repository, the layout comes from that separate config XML;
  // otherwise the node itself is the layout. Both routes read texts through the global string
  // table.
  if (!file.empty() && Repository) {
    const JCXmlHandle document = AcquireConfigXml(Repository, file);
    pages->LoadLayout(document->document_element(), gcGlobals::Instance().GetStringTable());
  } else {
    pages->LoadLayout(description, gcGlobals::Instance().GetStringTable());
  }
  // The position is set only when both coordinates are present; one alone is ignored.
  if (description.attribute("pos_x") && description.attribute("pos_y")) {
    pages->SetPosition(description.attribute("pos_x").as_float(), description.attribute("pos_y").as_float());
  }
  // A missing "gui" attribute reads as 0, which OnGuiLoaded treats as having no page-number
  // widget.
  pageNumberId_ = description.attribute("gui").as_int();
  pages_ = pages.get();
  // pages_ is taken before the move because the unique_ptr is empty afterwards; the window now
  // owns the pages.
  AddBot(std::move(pages));
}

void SG_WINDOW_HELP::OnGuiLoaded(const pugi::xml_node&) {
  if (JC_GUI_OBJECT* back = GetGuiTree().FindById(kBack)) back->SetVisible(false);
  if (!pages_ || pageNumberId_ == 0) return;
  // dynamic_cast gives null if the widget with that id is not a page-number widget.
  pages_->SetPageNumberWidget(dynamic_cast<JCGUI_PageNumber*>(GetGuiTree().FindById(pageNumberId_)));
}

void SG_WINDOW_HELP::OnButton(int32_t widgetId) {
  switch (widgetId) {
    case kClose:
      // Closing through the manager when there is one lets it do the closing; otherwise the window
      // closes itself.
      if (GetManager()) {
        GetManager()->CloseWindow(GetName(), false);
      } else {
        Close(false);
      }
      break;
    case kBack:
      if (pages_) pages_->PrevPage();
      if (JC_GUI_OBJECT* back = GetGuiTree().FindById(kBack)) back->SetVisible(false);
      if (JC_GUI_OBJECT* forward = GetGuiTree().FindById(kForward)) forward->SetVisible(true);
      break;
    case kForward:
      if (pages_) pages_->NextPage();
      if (JC_GUI_OBJECT* back = GetGuiTree().FindById(kBack)) back->SetVisible(true);
      if (JC_GUI_OBJECT* forward = GetGuiTree().FindById(kForward)) forward->SetVisible(false);
      break;
    default: break;
  }
}

}  // namespace QOR
