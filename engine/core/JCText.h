#pragma once

#include <cstdint>
#include <deque>
#include <string>

// Small text helpers for narrow (UTF-8) and wide texts. No state.
namespace QOR {

// Replaces every occurrence of `pattern` in `text` by `replacement`, searching
// on after each inserted replacement. An empty or null pattern changes nothing.
void ReplaceAll(std::string& text, const char* pattern, const char* replacement);
void ReplaceAllW(std::wstring& text, const wchar_t* pattern, const wchar_t* replacement);

// Splits `text` at `delimiter`. Each delimiter ends a piece, which keeps the
// delimiter unless `dropDelimiter` is set (so two delimiters in a row give an
// empty piece). What follows the last delimiter is a last piece when not empty.
std::deque<std::string> Split(const std::string& text, char delimiter, bool dropDelimiter);
void SplitInto(const std::string& text, char delimiter, std::deque<std::string>& pieces, bool dropDelimiter);

// The number at the start of the text, read as a string stream reads it; 0
// when nothing can be read (or the text is null), the type's limit when the
// number is too large for it.
int32_t StringToInt(const char* text);
uint32_t StringToUInt(const char* text);
float StringToFloat(const char* text);

// The text of a number as a string stream writes it (floats with 6 significant digits).
std::string IntToString(int32_t value);
std::string UIntToString(uint32_t value);
std::string FloatToString(float value);
// "1" or "0".
std::string BoolToString(bool value);

// The decimal wide text of a number.
std::wstring IntToWString(int32_t value);

}  // namespace QOR
