#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// The engine's own small wide-character formatter, used for the score and
// counter texts on screen. It knows %s, %d, %i, %u, %f and %%, with an optional
// "0" flag and width; precisions (except for %f) and an "l" are skipped, and
// any other conversion writes just its conversion character.
namespace QOR {

// Formats into `buffer`, which holds `capacity` wide characters (terminator
// included) and always ends terminated. Answers the number of characters
// written; -1 when the output was cut at capacity - 1 characters; 0 when the
// buffer, the capacity or the format is missing, or a %s argument is null.
int FormatWideV(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args);
int FormatWide(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);

// Formats into `out`, growing the work buffer while the output is cut.
void FormatWString(std::wstring& out, const wchar_t* format, ...);

// A text from outside the program (the data, a mod) filled with one value:
// "Level %d", "Delete player %ls?". The format is read as FormatWideV reads
// it, but nothing is ever read from an argument list: the first conversion of
// s, d, i, u or f takes the value whatever its kind, and every later one
// stays as it is written. So a "%s" where a number was meant shows the number,
// a "%d" where a text was meant the text, and a second conversion itself; no
// format reads memory. A number is padded like %d (zeros after the sign with
// the "0" flag, except in a %s), a text with blanks. The result holds at most
// `capacity` - 1 characters. What a player typed is only ever the value, never
// the format.
constexpr size_t kNoWideLimit = static_cast<size_t>(-1);
std::wstring FormatWideInt(const std::wstring& format, int64_t value, size_t capacity = kNoWideLimit);
std::wstring FormatWideText(const std::wstring& format, const std::wstring& value, size_t capacity = kNoWideLimit);

// The C library's wide sprintf, bounded by `capacity`; answers what vswprintf
// answers (-1 when the output did not fit).
int FormatWideCrt(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);

}  // namespace QOR
