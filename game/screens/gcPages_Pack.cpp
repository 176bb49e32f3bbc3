/*
 * Builds one page item per pack of the pack list and keeps each item's score label, enabled state
 * and locked look in step with the player's progress. gcPages_Pack reads its locked look from the
 * layout, lets the base pages load, then appends a gcPagesItem_Pack per pack. Each item lends the
 * pack's widget root to its own tree and takes it back on destruction. Refresh reads the pack's
 * progress and calls ShowLock, which reads the locked look from the owning pages.
 */
#include "game/screens/gcPages_Pack.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/gui/JC_GUI_IMAGE.h"
#include "game/shell/gcEditionRules.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

gcPagesItem_Pack::gcPagesItem_Pack(gPackInfo* pack, int32_t index, const gcPages_Pack* pages)
    : pack_(pack), pages_(pages), index_(index) {
  if (!pack_) return;
  packName_ = screens::Text(pack_->GetName());
  size_ = JS_POINT(static_cast<int32_t>(pack_->GetSize().x), static_cast<int32_t>(pack_->GetSize().y));
  // The pages draw and hit-test the item's tree; it holds the pack's root
  // without owning it.
  tree_ = std::make_unique<JCGuiTree>();
  // The tree's root follows the item's transform and the pack's root follows the tree's root, so
  // moving the item moves the pack's widgets with it.
  tree_->GetRoot()->GetTransform()->parent = &transform_;
  tree_->AddChild(pack_->GetRoot());
  pack_->GetRoot()->GetTransform()->parent = tree_->GetRoot()->GetTransform();
  tree_->RebuildLayers();
}

gcPagesItem_Pack::~gcPagesItem_Pack() {
  if (pack_ && tree_) {
    // The root is detached before the tree is cleared, because the pack outlives the item and
    // would otherwise keep a parent pointer into this item's tree.
    pack_->GetRoot()->GetTransform()->parent = nullptr;
    tree_->Clear();
  }
}

int32_t gcPagesItem_Pack::OnMessage(int32_t message, float a, float b, float c, void* d) {
  if (pack_ && message == kMsgGetWidth) return static_cast<int32_t>(pack_->GetSize().x);
  if (pack_ && message == kMsgGetHeight) return static_cast<int32_t>(pack_->GetSize().y);
  return JCPagesItem::OnMessage(message, a, b, c, d);
}

void gcPagesItem_Pack::Refresh() {
  if (!pack_ || !screens::Player()) return;
  int total = 0;
  open_ = false;
  if (gPackList* packs = screens::Packs()) {
    if (const gPackProgress* progress = packs->GetPackProgress(pack_->GetName(), -1)) {
      total = progress->GetTotalScore();
      open_ = true;
    }
  }
  // A total of 12 with a score to win of 40 gives "12/40"; a pack with no progress record shows
  // "0/40".
  scoreText_ = screens::Decimal(total) + L"/" + screens::Decimal(pack_->GetScoreToWin());
  // A pack with no progress gets an empty score label unless the edition rules show closed packs'
  // scores.
  const bool shown = open_ || gcGlobals::Instance().GetRules().ShowsClosedPackScore();
  screens::SetLabel(*pack_, kLabelScore, shown ? scoreText_ : std::wstring());
  pack_->SetEnabled(open_);
  ShowLock(!open_);
}

void gcPagesItem_Pack::ShowLock(bool locked) {
  if (!pack_ || !pages_) return;
  pack_->GetRoot()->SetAlphaTree(locked ? pages_->GetLockedAlpha() : 1.0f);
  auto* icon = dynamic_cast<JC_GUI_IMAGE*>(pack_->FindById(kScoreIcon));
  if (!icon || pages_->GetLockedIcon().empty()) return;
  // Taken on the first call, before any lock texture is set, so unlocking can later put the icon's
  // own texture back.
  if (openIcon_.empty()) openIcon_ = icon->GetTextureName();
  const std::string& wanted = locked ? pages_->GetLockedIcon() : openIcon_;
  if (icon->GetTextureName() != wanted) icon->SetTexture(wanted);
}

void gcPages_Pack::LoadLayout(const pugi::xml_node& node, const JCStringTable* strings) {
  lockedIcon_ = node.attribute("locked_icon").as_string();
  // A missing attribute gives 1, meaning no fading; 1.5 becomes 1 and -0.2 becomes 0.
  lockedAlpha_ = std::clamp(node.attribute("locked_alpha").as_float(1.0f), 0.0f, 1.0f);
  JCPages::LoadLayout(node, strings);
  // Runs after the base load, so the pack items come after the layout's own items.
  AddPackItems();
}

void gcPages_Pack::LoadLayoutFile(const std::string& key) {
  JCPages::LoadLayoutFile(key);
  AddPackItems();
}

void gcPages_Pack::AddPackItems() {
  gPackList* packs = screens::Packs();
  if (!packs) return;
  // The loop stops at the first index with no pack, and each item's index is the pack's position
  // in the list.
  for (int index = 0; gPackInfo* pack = packs->GetPack(index); ++index) {
    // The pages show every item's tree in their own shown tree.
    AddItem(std::make_unique<gcPagesItem_Pack>(pack, index, this));
  }
}

// Every item hears the refresh message, the pack items included.
void gcPages_Pack::RefreshItems() { Refresh(); }

}  // namespace QOR
