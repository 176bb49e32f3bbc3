#include "engine/services/JCStoreItemList.h"

#include <pugixml.hpp>

namespace QOR {

bool JCStoreItemList::Load(const pugi::xml_node& node) {
  if (node.empty()) return false;
  for (pugi::xml_node child = node.child(JCStoreItem::kNodeItem); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    items_.push_back(std::make_unique<JCStoreItem>(child));
  }
  return true;
}

const JCStoreItem* JCStoreItemList::FindAvailable(const std::string& name, int32_t count) const {
  for (const auto& item : items_) {
    if (const JCStoreItem* found = item->FindAvailable(name, count)) return found;
  }
  return nullptr;
}

const JCPropertyValue& JCStoreItemList::GetPropertyByPath(const std::deque<std::string>& parts) const {
  static const JCPropertyMap kNoItem;
  if (parts.size() < 2) return kNoItem.Get("");
  const JCStoreItem* item = FindAvailable(parts[0], -1);
  return item ? item->Get(parts[1]) : kNoItem.Get(parts[1]);
}

}  // namespace QOR
