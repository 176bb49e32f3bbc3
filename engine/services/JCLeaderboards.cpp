/*
 * Turns a leaderboard configuration document into a name-to-id map: Load fetches the XML by key
 * from the global Repository and hands its root element to LoadFromNode, which fills the map that
 * GetId reads afterwards.
 */
#include "engine/services/JCLeaderboards.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"

namespace QOR {

bool JCLeaderboards::Load(const std::string& key) {
  const JCXmlHandle document = AcquireConfigXml(Repository, key);
  LoadFromNode(document->document_element());
  return true;
}

void JCLeaderboards::LoadFromNode(const pugi::xml_node& root) {
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    // Skips text, comment and other non-element nodes lying between the entries.
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute name = child.attribute(kAttrName);
    const pugi::xml_attribute id = child.attribute(kAttrId);
    if (!name || !id) continue;
    ids_.emplace(name.value(), id.value());
  }
}

std::string JCLeaderboards::GetId(const std::string& name) const {
  const auto found = ids_.find(name);
  // Returns by value, so the caller's string stays valid when the map changes later.
  return found == ids_.end() ? std::string() : found->second;
}

}  // namespace QOR
