/*
 * Owns the trophies read from a document and routes stat updates to them by name. Update lets the
 * found trophy test the stat and passes an earned result on to the bus.
 */
#include "engine/services/JCTrophyList.h"

#include <pugixml.hpp>

#include "engine/core/JCEventBus.h"

namespace QOR {

bool JCTrophyList::Load(const pugi::xml_node& root) {
  if (root.empty()) return false;
  // A second Load appends instead of replacing, so a repeated name is shadowed: Find always
  // returns the earlier trophy.
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    trophies_.push_back(std::make_unique<G_TROPHY>(child));
  }
  return true;
}

G_TROPHY* JCTrophyList::Find(const std::string& name) const {
  for (const auto& trophy : trophies_) {
    if (trophy->GetName() == name) return trophy.get();
  }
  return nullptr;
}

bool JCTrophyList::Update(const std::string& name, const JS_TROPHY_STAT& stat) {
  G_TROPHY* trophy = Find(name);
  if (!trophy) return false;
  const bool earned = trophy->TestStat(stat);
  if (earned && bus_) bus_->SendTrophy(kEventTrophyEarned, false, trophy);
  return earned;
}

void JCTrophyList::ResetEarned() {
  for (const auto& trophy : trophies_) trophy->SetEarned(false);
}

}  // namespace QOR
