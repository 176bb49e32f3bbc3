#pragma once

#include <cstdint>
#include <memory>

#include "engine/gui/JCPages.h"
#include "engine/gui/JCPagesItem.h"

namespace QOR {

class JC_GUI_CHECKBOX5;

// One choice of the options window: a check box made from the item's
// "checkbox" texture, standing on the item. The item is as large as its box.
class gOptionsPagesItem : public JCPagesItem {
 public:
  void Load(const pugi::xml_node& node, const JCStringTable* strings) override;
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  // -109 only when the box itself answered the release.
  int32_t OnPointerUp() override;

  JC_GUI_CHECKBOX5* GetCheckbox() const { return checkbox_; }
  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }

 private:
  JC_GUI_CHECKBOX5* checkbox_ = nullptr;  // the item's tree owns it
  int32_t index_ = 0;
};

// A set of exclusive choices (card faces, card backs): choosing one unchecks
// every other.
class gOptionsPages : public JCPages {
 public:
  static constexpr int32_t kNoSelection = 100500;

  void Draw() override;
  std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& node, int32_t index) override;
  void OnItemClicked(JCPagesItem* item) override;

  // 100500 when nothing is chosen.
  int32_t GetSelectedIndex() const;
  // Ticks that item alone; an index outside the items ticks none.
  void SelectIndex(int32_t index);
  gOptionsPagesItem* GetSelected() const { return selected_; }
  // True when the last release chose an item; cleared by the next press.
  bool WasItemClicked() const { return clicked_; }
  int32_t OnPointerDown(int32_t button) override;

 private:
  // Ticks the item alone (none for null).
  void Choose(gOptionsPagesItem* item);

  gOptionsPagesItem* selected_ = nullptr;  // one of the items
  bool clicked_ = false;
};

}  // namespace QOR
