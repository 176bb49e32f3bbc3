/*
 * Chooses an edition's rules from its description and answers matches, value dealing, slot counts
 * and bowling throws from the kind each instance holds. Pair, Chain and Bowling are function-local
 * statics built on first use, while ForEdition and Selected return copies.
 */
#include "game/gameplay/gcEditionRules.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/gPlist.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcScoreText.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
// Values that differ by a multiple of kColumns are at distance 0, so rank is value modulo
// kColumns.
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
  // Distance kColumns - 1 lets the highest and the lowest rank follow each other.
  return d == 1 || d == gcCardSheet::kColumns - 1;
}

int32_t gcEditionRules::TakeNextValue(std::deque<int32_t>& queue, int32_t& stride, bool refilled) const {
  if (kind_ == kChain) {
    const int32_t value = queue.front();
    queue.pop_front();
    return value;
  }
  if (refilled) stride = gcCardSheet::kColumns;
  const std::size_t n = queue.size();
  std::size_t index = 0;
  // Each group of four starts at the front with the stride one smaller; the next three are each
  // stride places on. With 8 values and stride 2, the four takes hit positions 0, 2, 4 and 6 of
  // the original queue.
  if (n % 4 == 0) {
    --stride;
  } else {
    index = (4 - n % 4) * static_cast<std::size_t>(std::max(stride, 0));
  }
  // Only a queue that another dealer order has been taking from could put
  // the step past its end.
  if (index >= n) index = n - 1;
  const int32_t value = queue[index];
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
  return value;
}

int32_t gcEditionRules::SlotCount(int32_t playerSlots) const {
  // The chain always has one slot; other editions have at least one.
  return kind_ == kChain ? 1 : std::max(1, playerSlots);
}

bool gcEditionRules::IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) const {
  return kind_ == kBowling && IsAnotherBowlingThrow(frame, throws);
}

bool gcEditionRules::IsAnotherBowlingThrow(int32_t frame, const std::vector<int32_t>& throws) {
  int64_t sum = 0;
  for (int32_t pins : throws) sum += pins;
  const size_t count = throws.size();
  // Outside the tenth frame another throw follows only one throw that left pins: {7} gives true,
  // {10} false. The tenth allows up to three, the third only after two totalling 10 or more.
  if (frame != 10) return count < 2 && sum < 10;
  if (count >= 3) return false;
  if (count == 2 && sum < 10) return false;
  return true;
}

std::wstring gcEditionRules::FormatThrows(const std::vector<uint32_t>& throws, uint32_t max,
                                          const std::wstring& separator) const {
  return FormatBowlingScore(throws, max, separator, kind_ == kBowling);
}

}  // namespace QOR
