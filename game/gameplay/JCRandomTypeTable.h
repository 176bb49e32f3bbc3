#pragma once

#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JCRandom.h"

namespace QOR {

// A weighted table of texts (the bonus types). Every draw answers one of the
// listed types: the draw is scaled to the sum of the weights, so a table whose
// weights do not add up to one still never answers "no type".
class JCRandomTypeTable {
 public:
  struct Entry {
    std::string type;
    float probability = 0.0f;
  };

  // Every child of `bonuses` that has a "probability" becomes an entry
  // (its "type", its "probability"); negative or non-finite weights count as 0.
  void Load(const pugi::xml_node& bonuses);
  void Clear() { entries_.clear(); }
  void Add(const std::string& type, float probability);

  // One draw among the entries `allowed` accepts (all when empty), with the
  // table's one generator. "" only when no accepted entry has a weight above 0.
  std::string Pick(const std::function<bool(const std::string&)>& allowed = {});

  JCRandom& GetRandom() { return random_; }
  const std::vector<Entry>& GetEntries() const { return entries_; }

 private:
  JCRandom random_;
  std::vector<Entry> entries_;
};

}  // namespace QOR
