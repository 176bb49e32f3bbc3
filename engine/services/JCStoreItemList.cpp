/*
 * Reads top-level shop items into the list and answers name lookups over them. Load builds items
 * into a local vector, checks each tree for a negative price, and appends only when every item
 * passes. GetPropertyByPath resolves a store path by calling FindAvailable with count -1.
 */
#include "engine/services/JCStoreItemList.h"

#include <pugixml.hpp>

namespace QOR {

namespace {

// The first item, depth first, whose price is below zero; null when none is.
const JCStoreItem* FindNegativePrice(const JCStoreItem& item) {
  if (item.GetPrice() < 0) return &item;
  for (const auto& nested : item.GetItems()) {
    if (const JCStoreItem* found = FindNegativePrice(*nested)) return found;
  }
  return nullptr;
}

}  // namespace

bool JCStoreItemList::Load(const pugi::xml_node& node) {
  // Cleared first, so a refusal's text does not outlive a later load, including one that returns
  // false for an empty node.
  loadError_.clear();
  if (node.empty()) return false;
  std::vector<std::unique_ptr<JCStoreItem>> read;
  for (pugi::xml_node child = node.child(JCStoreItem::kNodeItem); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    read.push_back(std::make_unique<JCStoreItem>(child));
    if (const JCStoreItem* bad = FindNegativePrice(*read.back())) {
      // Quotes the price as its stored attribute text, giving for instance: the item "coin" has
      // the price -5.
      loadError_ = "the item \"" + bad->GetName() + "\" has the price " + bad->Get(JCStoreItem::kKeyPrice).GetText() +
                   "; a price is never below zero";
      return false;
    }
  }
  for (auto& item : read) items_.push_back(std::move(item));
  return true;
}

const JCStoreItem* JCStoreItemList::FindAvailable(const std::string& name, int32_t count) const {
  for (const auto& item : items_) {
    if (const JCStoreItem* found = item->FindAvailable(name, count)) return found;
  }
  return nullptr;
}

const JCPropertyValue& JCStoreItemList::GetPropertyByPath(const std::deque<std::string>& parts) const {
  // A function-local static empty map, so the returned reference stays valid after the call,
  // unlike one into a temporary.
  static const JCPropertyMap kNoItem;
  if (parts.size() < 2) return kNoItem.Get("");
  const JCStoreItem* item = FindAvailable(parts[0], -1);
  return item ? item->Get(parts[1]) : kNoItem.Get(parts[1]);
}

}  // namespace QOR
