/*
 * Answers each edition-dependent question from one of two flags, chain and bowling. Matching
 * compares card values by their distance modulo the thirteen ranks. The pairs' value queue is
 * drawn with a shrinking stride. Bowling throws decide whether a frame goes on and how it is
 * written. The three shared rule sets are each built once, on first use.
 */
#include "game/shell/gcEditionRules.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/gPlist.h"

namespace QOR {

namespace {
// Absolute difference folded into 0..12: values 3 and 16 give 13 % 13 = 0, a pair; 0 and 12 give
// 12, which the chain takes as neighbours.
int32_t Distance(int32_t a, int32_t b) {
  int32_t d = a - b;
  if (d < 0) d = -d;
  return d % gcEditionRules::kRanks;
}
}  // namespace

gcEditionRules gcEditionRules::ForEdition(const gPlist& edition) {
  return gcEditionRules(edition.GetBool("chain"), edition.GetBool("bowling"));
}

const gcEditionRules& gcEditionRules::Pair() {
  static const gcEditionRules rules(false, false);
  return rules;
}

const gcEditionRules& gcEditionRules::Chain() {
  static const gcEditionRules rules(true, false);
  return rules;
}

const gcEditionRules& gcEditionRules::Bowling() {
  static const gcEditionRules rules(false, true);
  return rules;
}

bool gcEditionRules::IsMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) const {
  return chain_ ? IsChainMatch(valueA, jokerA, valueB, jokerB) : IsPairMatch(valueA, jokerA, valueB, jokerB);
}

bool gcEditionRules::IsPairMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) {
  if (jokerA || jokerB) return true;
  return Distance(valueA, valueB) == 0;
}

bool gcEditionRules::IsChainMatch(int32_t valueA, bool jokerA, int32_t valueB, bool jokerB) {
  if (jokerA || jokerB) return true;
  const int32_t d = Distance(valueA, valueB);
  return d == 1 || d == kRanks - 1;
}

// The queue must hold a value, since an empty one is not handled here. Pairs, refilled with 52
// values: stride becomes 13, n=52 is a multiple of four, so stride drops to 12 and index 0 is
// taken. Then n=51, 50, 49 take indices 12, 24, 36, and at n=48 stride drops to 11.
int32_t gcEditionRules::TakeNextValue(std::deque<int32_t>& queue, int32_t& stride, bool refilled) const {
  if (chain_) {
    const int32_t value = queue.front();
    queue.pop_front();
    return value;
  }
  if (refilled) stride = kRanks;
  const std::size_t n = queue.size();
  std::size_t index = 0;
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

int32_t gcEditionRules::SlotCount(int32_t playerSlots) const { return chain_ ? 1 : std::max(1, playerSlots); }

bool gcEditionRules::IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) const {
  return bowling_ && IsAnotherBowlingThrow(frame, throws);
}

// Frames one to nine stop after two throws or a ten: {3} goes on, {10} stops. The tenth allows
// three, a third only when the first two reach ten: {4,5} stops, {4,6} goes on.
bool gcEditionRules::IsAnotherBowlingThrow(int32_t frame, const std::vector<int32_t>& throws) {
  int64_t sum = 0;
  for (int32_t pins : throws) sum += pins;
  const size_t count = throws.size();
  if (frame != 10) return count < 2 && sum < 10;
  if (count >= 3) return false;
  if (count == 2 && sum < 10) return false;
  return true;
}

std::wstring gcEditionRules::FormatThrows(const std::vector<uint32_t>& throws, uint32_t max,
                                          const std::wstring& separator) const {
  std::wstring text;
  if (!bowling_) {
    // Counted wide: values read from a players file may be anything.
    uint64_t sum = 0;
    for (const uint32_t value : throws) sum += value;
    text = std::to_wstring(sum);
    text += separator;
    text += std::to_wstring(max);
    return text;
  }
  // The frame's pins so far and its throw count; a ten closes the frame.
  uint64_t frame = 0;
  uint32_t count = 0;
  // Trace with {10, 3, 7, 4} and a space separator: X, then 3, then 3+7 makes ten so /, then 4,
  // giving "X 3 / 4".
  for (size_t i = 0; i < throws.size(); ++i) {
    const uint32_t pins = throws[i];
    ++count;
    if (frame + pins == 10) {
      text += count == 1 ? L"X" : L"/";
      frame = 0;
      count = 0;
    } else {
      // After the frame's first throw only that throw's own pins are written: {3, 4} gives "3 4".
      frame = count > 1 ? pins : frame + pins;
      text += std::to_wstring(frame);
    }
    if (i + 1 < throws.size()) text += separator;
  }
  return text;
}

}  // namespace QOR
