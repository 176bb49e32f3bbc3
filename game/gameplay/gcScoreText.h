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
// one writes by the rules of the edition the game runs (gcGlobals::GetRules).
std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator);
// The same, for the rules given rather than the selected edition's.
std::wstring FormatBowlingScore(const std::vector<uint32_t>& throws, uint32_t max, const std::wstring& separator,
                                bool bowling);
// FormatBowlingScore with the level's throws and the entry's special-card count.
std::wstring FormatLevelScore(const gLevelInfo& level, const gLevelEntry& entry, const std::wstring& separator);
// The sum of the values; 0 for none.
uint32_t SumValues(const std::vector<uint32_t>& values);

// A count's text from the data ("Level %d", "+%d joker") filled with the
// number by the engine's one-value substitution (FormatWideInt): the first
// conversion takes it, whatever its letter, so a "%s" shows the number too;
// a later one stays as written; at most 255 characters.
std::wstring FormatCountText(const std::wstring& format, int32_t value);

}  // namespace QOR
