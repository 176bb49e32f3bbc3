#pragma once

#include <map>
#include <string>

namespace pugi {
class xml_node;
}

namespace QOR {

// The game's leaderboard names ("money", "score") mapped to the ids of the
// outside service, read from the edition's leaderboard file. Scores go nowhere:
// this program reaches no network.
class JCLeaderboards {
 public:
  static constexpr const char* kAttrName = "name";
  static constexpr const char* kAttrId = "leaderboard_id";

  // The XML document of that resource key from the engine's repository, checked
  // by the configuration guard (a missing or malformed file ends the program),
  // read with LoadFromNode and released. True.
  bool Load(const std::string& key);
  // Each child element of the root with both "name" and "leaderboard_id" adds
  // the pair; one lacking either is skipped, a name already there keeps its id.
  void LoadFromNode(const pugi::xml_node& root);

  // The id of the name; "" for a name not in the map.
  std::string GetId(const std::string& name) const;

  const std::map<std::string, std::string>& GetIds() const { return ids_; }

 private:
  std::map<std::string, std::string> ids_;
};

}  // namespace QOR
