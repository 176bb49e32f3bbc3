#pragma once

#include <cstdarg>
#include <cstddef>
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

// The C library's wide sprintf, bounded by `capacity`; answers what vswprintf
// answers (-1 when the output did not fit).
int FormatWideCrt(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);

}  // namespace QOR
