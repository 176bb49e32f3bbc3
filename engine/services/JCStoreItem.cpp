/*
 * Builds a tree of shop items from nested XML elements, one level deeper per recursive
 * construction. FindAvailable walks it depth first in document order, testing each item before its
 * nested ones.
 */
#include "engine/services/JCStoreItem.h"

#include <pugixml.hpp>

namespace QOR {

JCStoreItem::JCStoreItem(const pugi::xml_node& node, int depth) {
  for (const char* key : {kKeyName, kKeyPrice, kKeyAnnotation, kKeyImage, kKeyValue}) {
    SetText(key, node.attribute(key).value());
  }
  SetText(kKeyInApp, node.attribute(kAttrInApp).value());
  SetBool(kKeyEndless, node.attribute(kKeyEndless).as_bool(false));
  // An item at depth 32 still keeps its own attributes; only the elements nested inside it are
  // dropped.
  if (depth >= kMaxDepth) return;
  for (pugi::xml_node child = node.child(kNodeItem); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    items_.push_back(std::make_unique<JCStoreItem>(child, depth + 1));
  }
}

const JCStoreItem* JCStoreItem::FindAvailable(const std::string& name, int32_t count) const {
  if (GetName() == name && (IsEndless() || GetValue() > count)) return this;
  for (const auto& item : items_) {
    if (const JCStoreItem* found = item->FindAvailable(name, count)) return found;
  }
  return nullptr;
}

}  // namespace QOR
