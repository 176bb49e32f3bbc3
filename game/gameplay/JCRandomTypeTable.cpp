#include "game/gameplay/JCRandomTypeTable.h"

#include <cmath>

namespace QOR {

namespace {

float Weight(float probability) { return std::isfinite(probability) && probability > 0.0f ? probability : 0.0f; }

}  // namespace

void JCRandomTypeTable::Load(const pugi::xml_node& bonuses) {
  for (pugi::xml_node child = bonuses.first_child(); child; child = child.next_sibling()) {
    // The same element list also carries the value and text of each type;
    // only the children with a weight are entries of the draw.
    if (!child.attribute("probability")) continue;
    Add(child.attribute("type").as_string(), child.attribute("probability").as_float());
  }
}

void JCRandomTypeTable::Add(const std::string& type, float probability) {
  entries_.push_back(Entry{type, Weight(probability)});
}

std::string JCRandomTypeTable::Pick(const std::function<bool(const std::string&)>& allowed) {
  double total = 0.0;
  for (const Entry& entry : entries_)
    if (!allowed || allowed(entry.type)) total += entry.probability;
  if (total <= 0.0) return "";
  // One draw scaled to the accepted weights: whatever the table sums to, the
  // walk below always ends on an accepted entry.
  const double r = static_cast<double>(random_.NextFloat(0.0f, 1.0f)) * total;
  const Entry* last = nullptr;
  double sum = 0.0;
  for (const Entry& entry : entries_) {
    if ((allowed && !allowed(entry.type)) || entry.probability <= 0.0f) continue;
    last = &entry;
    sum += entry.probability;
    if (sum > r) return entry.type;
  }
  // r equal to the total (the draw's upper end) lands on the last accepted entry.
  return last ? last->type : "";
}

}  // namespace QOR
