#include "game/gameplay/gcEditionRules.h"


#include "engine/core/gPlist.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
int32_t Distance(int32_t a, int32_t b) {
  int32_t d = a - b;
  if (d < 0) d = -d;
  return d % gcCardSheet::kColumns;
}
}  // namespace

gcEditionRules gcEditionRules::ForEdition(const gPlist& edition) {
  if (edition.GetBool("chain")) return Chain();
  if (edition.GetBool("bowling")) return Bowling();
  return Pair();
}

gcEditionRules gcEditionRules::Selected() { return ForEdition(gcGlobals::Instance().GetEdition()); }

const gcEditionRules& gcEditionRules::Pair() {
  static const gcEditionRules rules(kPair);
  return rules;
}

const gcEditionRules& gcEditionRules::Chain() {
  static const gcEditionRules rules(kChain);
  return rules;
}

const gcEditionRules& gcEditionRules::Bowling() {
  static const gcEditionRules rules(kBowling);
  return rules;
}

bool gcEditionRules::IsMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) const {
  return kind_ == kChain ? IsChainMatch(valueA, jokerA, valueB, jokerB) : IsPairMatch(valueA, jokerA, valueB, jokerB);
}

bool gcEditionRules::IsPairMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) {
  if (jokerA || jokerB) return true;
  return Distance(valueA, valueB) == 0;
}

bool gcEditionRules::IsChainMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) {
  if (jokerA || jokerB) return true;
  const int32_t d = Distance(valueA, valueB);
  return d == 1 || d == gcCardSheet::kColumns - 1;
}

}  // namespace QOR
