#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/JCStoreItem.h"

namespace QOR {

// The shop catalogue: the items of "shop_items.xml", in document order. Loaded
// on the loader thread, read on the main thread afterwards.
class JCStoreItemList {
 public:
  JCStoreItemList() = default;
  JCStoreItemList(const JCStoreItemList&) = delete;
  JCStoreItemList& operator=(const JCStoreItemList&) = delete;

  // False for an empty node (the list stays as it was). Else, from the node's
  // first child "item" on, that child and every following sibling element
  // becomes an item appended to the list; true. An item, nested or not, whose
  // price is below zero would pay the player for buying it: such a list is
  // refused whole (false, nothing appended) and GetLoadError names the item.
  bool Load(const pugi::xml_node& node);

  // Why the last Load refused its list; "" when it did not.
  const std::string& GetLoadError() const { return loadError_; }

  // JCStoreItem::FindAvailable on each item in order; the first answer, or null.
  const JCStoreItem* FindAvailable(const std::string& name, int32_t count) const;

  // The parts of a store path after "store": item name, property key. The
  // property of the item found with FindAvailable (name, -1); the shared empty
  // value when no item is found, the key is unknown or a part is missing.
  const JCPropertyValue& GetPropertyByPath(const std::deque<std::string>& parts) const;

  const std::vector<std::unique_ptr<JCStoreItem>>& GetItems() const { return items_; }

 private:
  std::vector<std::unique_ptr<JCStoreItem>> items_;
  std::string loadError_;
};

}  // namespace QOR
