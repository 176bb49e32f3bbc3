#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

class gLevelInfo;
class gLevelEntry;

// The text of a level's throws. In the bowling edition each throw is a mark:
// "X" for ten pins with the frame's first throw, "/" for a throw that makes
// the frame ten, else the pins of that throw; marks are joined by the
// separator. Otherwise: the sum of the throws, the separator and max. This
// one writes by the rules of the edition the game runs (gcEditionRules::Selected).
std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator);
// The same, for the rules given rather than the selected edition's.
std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator,
                                bool bowling);
// FormatBowlingScore with the level's throws and the entry's special-card count.
std::wstring FormatLevelScore(const gLevelInfo& level, const gLevelEntry& entry, const std::wstring& separator);
// The sum of the values; 0 for none.
uint32_t SumValues(const std::vector<uint32_t>& values);

// A text from the data used with one number: when it is a format with at most
// one integer placeholder (%d, %i or %u, with an optional 0 flag and width)
// and otherwise only "%%", the formatted text; anything else is answered as it
// stands, so that no text from the data drives the formatter.
std::wstring FormatCountText(const std::wstring& format, int32_t value);
// True when FormatCountText would format the text.
bool IsCountFormat(const std::wstring& format);

}  // namespace QOR
