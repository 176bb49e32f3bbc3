/*
 * Shows the current pack's level pages and a set of score lines. The score pages are built once
 * from the "gPagesScore" layout, with this window as delegate so CreateItem makes each line, and
 * the window owns them as a bot. The level pages belong to the pack: each ShowPack releases the
 * previous pages, removes the BorrowedPages bot that forwarded messages to them, and wraps the new
 * pack's pages in a fresh one. Hiding releases and detaches them again; opening calls ShowPack,
 * and back fades to the packs screen.
 */
#include "game/screens/SG_WINDOW_LEVEL.h"

#include <pugixml.hpp>

#include "engine/core/JC_BASE.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
// Passes every message to pages it does not own.
class BorrowedPages : public JC_BASE {
 public:
  explicit BorrowedPages(JCPages* pages) : pages_(pages) { name = "level_pages"; }
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override {
    return pages_->OnMessage(message, a, b, c, d);
  }

 private:
  JCPages* pages_;
};
}  // namespace

SG_WINDOW_LEVEL::SG_WINDOW_LEVEL() = default;

SG_WINDOW_LEVEL::~SG_WINDOW_LEVEL() = default;

void SG_WINDOW_LEVEL::OnLoadXml(const pugi::xml_node& node) {
  const pugi::xml_node layout = node.child("gPagesScore");
  // A layout that names no file has no score pages (as the trophies' pages):
  // asking for the empty key would end the game with a message naming nothing.
  if (!layout || !layout.attribute("file") || scorePages_) return;
  // Reaching here needs a layout with a file and no score pages yet, so a second XML load keeps
  // the first set.
  auto pages = std::make_unique<JCPages>();
  scorePages_ = pages.get();
  // The delegate is set only while the layout file loads, so CreateItem is asked for items during
  // that load alone.
  scorePages_->SetDelegate(this);
  scorePages_->LoadLayoutFile(layout.attribute("file").as_string());
  scorePages_->SetDelegate(nullptr);
  scorePages_->SetParent(&GetRootTransform());
  AddBot(std::move(pages));
}

void SG_WINDOW_LEVEL::LoadSettings(const pugi::xml_node& settings) {
  // Defaults to false, so without the setting ShowPack loads each pack's own background.
  backgroundVisible_ = settings.attribute("background_visible").as_bool(false);
}

std::unique_ptr<JCPagesItem> SG_WINDOW_LEVEL::CreateItem(const pugi::xml_node& node, int32_t) {
  // The index is ignored: every score line is the same kind of item.
  return std::make_unique<gLevel_Score_Item>(node, screens::Strings());
}

void SG_WINDOW_LEVEL::OnOpen() {
  if (gcIGame* game = screens::Game()) game->ShowInterstitial("LevelsScreen");
  ShowPack();
}

void SG_WINDOW_LEVEL::DetachLevelPages() {
  if (levelPagesBot_) {
    // The bot is deleted only when RemoveBot reports having removed it; either way the pointer is
    // forgotten.
    if (RemoveBot(levelPagesBot_)) delete levelPagesBot_;
    levelPagesBot_ = nullptr;
  }
  // The pack's level pages themselves are never deleted here, only forgotten.
  levelPages_ = nullptr;
}

void SG_WINDOW_LEVEL::ShowPack() {
  gPackList* packs = screens::Packs();
  gPackInfo* pack = packs ? packs->GetCurrentPack() : nullptr;
  // With no pack list or no current pack, the window keeps whatever it showed before.
  if (!pack) return;
  // Released while levelPages_ still points at the previous pack's pages, before DetachLevelPages
  // forgets them.
  if (levelPages_) levelPages_->ReleaseResources();
  DetachLevelPages();
  // Pages that are not gPages_Level give null: no bot is added and no level pages show.
  levelPages_ = dynamic_cast<gPages_Level*>(pack->GetLevelPages());
  if (levelPages_) {
    levelPages_->SetParent(&GetRootTransform());
    levelPages_->LoadResources();
    auto bot = std::make_unique<BorrowedPages>(levelPages_);
    levelPagesBot_ = bot.get();
    AddBot(std::move(bot));
  }
  // progress may be null; each score item is then refreshed with null.
  const gPackProgress* progress = packs->GetPackProgress(pack->GetName(), -1);
  if (scorePages_) {
    for (const auto& item : scorePages_->GetItems()) {
      if (auto* score = dynamic_cast<gLevel_Score_Item*>(item.get())) score->Refresh(progress, pack);
    }
  }
  // Builds a one-element document naming the pack's background and loads it as though it came from
  // the window's XML.
  if (!backgroundVisible_) {
    if (GetBackground()) GetBackground()->ReleaseResources();
    pugi::xml_document document;
    document.append_child("background").text().set(pack->GetBackground().c_str());
    LoadBackground(document.document_element());
    // New background resources are loaded here only when the window is already loaded.
    if (IsLoaded()) GetBackground()->LoadResources();
  }
  screens::SetLabel(GetGuiTree(), kLabelPackName, screens::Text(pack->GetNameInGame()));
  // Without progress the total label keeps its previous text.
  if (progress) screens::SetLabel(GetGuiTree(), kLabelTotal, screens::Decimal(progress->GetTotalScore()));
}

void SG_WINDOW_LEVEL::OnShown() { screens::Close("window_black_screen"); }

void SG_WINDOW_LEVEL::OnHidden() {
  // A hidden window holds none of the pack's page resources; the next OnOpen attaches them again
  // through ShowPack.
  if (levelPages_) levelPages_->ReleaseResources();
  DetachLevelPages();
}

void SG_WINDOW_LEVEL::OnButton(int32_t widgetId) {
  if (widgetId != kButtonBack) return;
  if (gcITutorial* tutorial = screens::Tutorial()) tutorial->RestartFromCheckpoint();
  // The fade is given this window and OnBlackScreenShown, which opens the background and packs
  // windows and then closes the black screen.
  gcGlobals::Instance().FadeSwitchWindow(GetName(), this, &OnBlackScreenShown);
}

void SG_WINDOW_LEVEL::OnBlackScreenShown(void*) {
  screens::Open("window_background");
  screens::Open("packs");
  screens::Close("window_black_screen");
}

}  // namespace QOR
