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

bool IsCountFormat(const std::wstring& format) {
  int numbers = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') continue;
    ++i;
    if (i < format.size() && format[i] == L'%') continue;
    // An optional "0" flag and a width of at most two digits.
    size_t digits = 0;
    while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && digits < 3) {
      ++i;
      ++digits;
    }
    if (digits > 2 || i >= format.size()) return false;
    const wchar_t conversion = format[i];
    if (conversion != L'd' && conversion != L'i' && conversion != L'u') return false;
    if (++numbers > 1) return false;
  }
  return true;
}

std::wstring FormatCountText(const std::wstring& format, int32_t value) {
  if (!IsCountFormat(format)) return format;
  std::wstring text;
  FormatWString(text, format.c_str(), value);
  return text;
}

}  // namespace QOR
