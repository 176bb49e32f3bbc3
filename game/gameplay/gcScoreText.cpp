#include "game/gameplay/gcScoreText.h"

#include <cwchar>

#include "engine/core/JCFormatWide.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/gameplay/gcEditionRules.h"

namespace QOR {

std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator) {
  return gcEditionRules::Selected().FormatThrows(throws, max, separator);
}

std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator,
                                bool bowling) {
  std::wstring text;
  if (!bowling) {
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
  for (size_t i = 0; i < throws.size(); ++i) {
    const uint32_t pins = throws[i];
    ++count;
    if (frame + pins == 10) {
      text += count == 1 ? L"X" : L"/";
      frame = 0;
      count = 0;
    } else {
      frame = count > 1 ? pins : frame + pins;
      text += std::to_wstring(frame);
    }
    if (i + 1 < throws.size()) text += separator;
  }
  return text;
}

std::wstring FormatLevelScore(const gLevelInfo& level, const gLevelEntry& entry, const std::wstring& separator) {
  const int special = entry.GetSpecialCardCount();
  return FormatBowlingScore(level.progress, special > 0 ? static_cast<uint32_t>(special) : 0u, separator);
}

uint32_t SumValues(const std::vector<uint32_t>& values) {
  uint32_t sum = 0;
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
