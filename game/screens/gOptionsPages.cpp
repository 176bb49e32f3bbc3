/*
 * Builds the options window's exclusive choices. Each item loads a widget tree holding one check
 * box and hangs it under its own transform, and the pages keep at most one item ticked. A click
 * reaches OnItemClicked, which ticks that item alone through Choose and sets clicked_. The next
 * press clears clicked_ before the base handles it. SelectIndex ticks an item by position, and
 * GetSelectedIndex reports the chosen item's index, or 100500 when there is none.
 */
#include "game/screens/gOptionsPages.h"

#include <pugixml.hpp>

#include "engine/gui/JC_GUI_CHECKBOX5.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

namespace {
constexpr const char* kCheckbox = "checkbox";
constexpr int32_t kCheckboxId = 1;
}  // namespace

void gOptionsPagesItem::Load(const pugi::xml_node& node, const JCStringTable*) {
  tree_ = std::make_unique<JCGuiTree>();
  // Parenting the tree's root to the item's transform makes the box follow the item wherever the
  // pages place it.
  tree_->GetRoot()->GetTransform()->parent = &transform_;
  checkbox_ = new JC_GUI_CHECKBOX5(kCheckboxId, node.attribute(kCheckbox).as_string());
  tree_->AddWidget(checkbox_);
  tree_->RebuildLayers();
  if (pugi::xml_node property = node.child("property")) properties_.LoadFromXml(property);
}

// Width and height come from the box's quad, cut to whole units, so the item measures as large as
// its box; with no box or no quad both are 0.
int32_t gOptionsPagesItem::OnMessage(int32_t message, float a, float b, float c, void* d) {
  const JCTexturedQuad* quad = checkbox_ ? checkbox_->GetQuad() : nullptr;
  switch (message) {
    case kMsgGetWidth: return quad ? static_cast<int32_t>(quad->GetWidth()) : 0;
    case kMsgGetHeight: return quad ? static_cast<int32_t>(quad->GetHeight()) : 0;
    default: return JCPagesItem::OnMessage(message, a, b, c, d);
  }
}

int32_t gOptionsPagesItem::OnPointerUp() {
  if (!tree_) return 0;
  // A release that the box's tree did not take gives 0, so the pages handle it themselves.
  return tree_->OnPointerUp() ? -109 : 0;
}

void gOptionsPages::Draw() {
  for (const auto& item : GetItems()) item->OnMessage(kMsgDraw, 0.0f, 0.0f, 0.0f, nullptr);
}

std::unique_ptr<JCPagesItem> gOptionsPages::CreateItem(const pugi::xml_node& node, int32_t index) {
  auto item = std::make_unique<gOptionsPagesItem>();
  item->Load(node, nullptr);
  item->SetIndex(index);
  return item;
}

int32_t gOptionsPages::OnPointerDown(int32_t button) {
  // Cleared before the base sees the press, so WasItemClicked reports only a choice made by the
  // release that follows this press.
  clicked_ = false;
  return JCPages::OnPointerDown(button);
}

void gOptionsPages::OnItemClicked(JCPagesItem* item) {
  // Items of any other class are ignored, and both the tick and clicked_ stay as they were.
  if (auto* choice = dynamic_cast<gOptionsPagesItem*>(item)) {
    Choose(choice);
    clicked_ = true;
  }
}

int32_t gOptionsPages::GetSelectedIndex() const { return selected_ ? selected_->GetIndex() : kNoSelection; }

void gOptionsPages::SelectIndex(int32_t index) {
  gOptionsPagesItem* choice = nullptr;
  if (index >= 0 && static_cast<size_t>(index) < GetItems().size()) {
    choice = dynamic_cast<gOptionsPagesItem*>(GetItems()[static_cast<size_t>(index)].get());
  }
  // A value no item stands for ticks none: a tick left where it was would
  // show a choice that is not in use.
  Choose(choice);
}

void gOptionsPages::Choose(gOptionsPagesItem* item) {
  // Every box is unticked first, so the chosen one ends as the only ticked box even when it was
  // already the selection.
  for (const auto& each : GetItems()) {
    auto* choice = dynamic_cast<gOptionsPagesItem*>(each.get());
    if (JC_GUI_CHECKBOX5* box = choice ? choice->GetCheckbox() : nullptr) box->SetChecked(false, true);
  }
  if (JC_GUI_CHECKBOX5* box = item ? item->GetCheckbox() : nullptr) box->SetChecked(true, true);
  selected_ = item;
}

}  // namespace QOR
