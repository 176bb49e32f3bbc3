/*
 * Turns a level's throws and counts into display text. The throw text is written by an edition
 * rules object: either the one gcGlobals holds or one built from a flag. A count text is filled by
 * the engine's wide integer formatter.
 */
#include "game/gameplay/gcScoreText.h"

#include <cwchar>

#include "engine/core/JCFormatWide.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gcEditionRules.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator) {
  // Which edition's rules apply is read from gcGlobals on every call.
  return gcGlobals::Instance().GetRules().FormatThrows(throws, max, separator);
}

std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator,
                                bool bowling) {
  // A temporary rules object built from the flag writes the text, so the edition gcGlobals holds
  // is not read.
  return gcEditionRules(false, bowling).FormatThrows(throws, max, separator);
}

std::wstring FormatLevelScore(const gLevelInfo& level, const gLevelEntry& entry, const std::wstring& separator) {
  const int special = entry.GetSpecialCardCount();
  // A count of zero or below becomes max 0: -2 gives 0, 3 gives 3.
  return FormatBowlingScore(level.progress, special > 0 ? static_cast<uint32_t>(special) : 0u, separator);
}

uint32_t SumValues(const std::vector<uint32_t>& values) {
  uint32_t sum = 0;
  // An unsigned sum past 2^32 - 1 wraps around, as C++ defines for unsigned arithmetic.
  for (const uint32_t value : values) sum += value;
  return sum;
}

std::wstring FormatCountText(const std::wstring& format, int32_t value) {
  // As the level's name, cut at 255 characters: no width written in the data
  // makes a count's text grow without end.
  constexpr size_t kCountTextCapacity = 256;
  return FormatWideInt(format, value, kCountTextCapacity);
}

}  // namespace QOR
