/*
 * Implements the text helpers with templates shared by the narrow and wide forms: one
 * search-and-replace loop, and string-stream reading and writing of numbers.
 */
#include "engine/core/JCText.h"

#include <cstring>
#include <cwchar>
#include <sstream>

namespace QOR {

namespace {

template <typename Text, typename Char>
void ReplaceAllIn(Text& text, const Char* pattern, size_t patternLength, const Char* replacement,
                  size_t replacementLength) {
  if (patternLength == 0) return;  // an empty pattern would match forever
  size_t at = text.find(pattern, 0, patternLength);
  while (at != Text::npos) {
    text.replace(at, patternLength, replacement, replacementLength);
    // The search resumes after the inserted replacement, so a replacement that contains the
    // pattern is not replaced again: "a" replaced by "aa" in "a" gives "aa" and stops.
    at = text.find(pattern, at + replacementLength, patternLength);
  }
}

template <typename Number>
Number ReadNumber(const char* text) {
  if (!text) return Number{};
  std::istringstream stream(text);
  Number value{};
  // The stream leaves 0 when nothing could be read, and the largest value of the
  // type (with its sign) when the number is too large for it.
  stream >> value;
  return value;
}

template <typename Number>
std::string WriteNumber(Number value) {
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

}  // namespace

void ReplaceAll(std::string& text, const char* pattern, const char* replacement) {
  if (!pattern) return;
  // A null replacement deletes each occurrence of the pattern.
  if (!replacement) replacement = "";
  ReplaceAllIn(text, pattern, std::strlen(pattern), replacement, std::strlen(replacement));
}

void ReplaceAllW(std::wstring& text, const wchar_t* pattern, const wchar_t* replacement) {
  if (!pattern) return;
  if (!replacement) replacement = L"";
  ReplaceAllIn(text, pattern, std::wcslen(pattern), replacement, std::wcslen(replacement));
}

std::deque<std::string> Split(const std::string& text, char delimiter, bool dropDelimiter) {
  std::deque<std::string> pieces;
  // SplitInto appends to the deque it is given, so this fresh deque holds only this text's pieces.
  SplitInto(text, delimiter, pieces, dropDelimiter);
  return pieces;
}

void SplitInto(const std::string& text, char delimiter, std::deque<std::string>& pieces, bool dropDelimiter) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != delimiter) continue;
    // With ',' on "a,b", the first piece is "a," when the delimiter is kept and "a" when it is
    // dropped; the last piece is "b" either way.
    const size_t end = dropDelimiter ? i : i + 1;
    pieces.push_back(text.substr(start, end - start));
    start = i + 1;
  }
  // A text ending in a delimiter leaves start at its size, so "a," gives the single piece "a," and
  // no empty last piece.
  if (start < text.size()) pieces.push_back(text.substr(start));
}

int32_t StringToInt(const char* text) { return ReadNumber<int32_t>(text); }
uint32_t StringToUInt(const char* text) { return ReadNumber<uint32_t>(text); }
float StringToFloat(const char* text) { return ReadNumber<float>(text); }

std::string IntToString(int32_t value) { return WriteNumber(value); }
std::string UIntToString(uint32_t value) { return WriteNumber(value); }
std::string FloatToString(float value) { return WriteNumber(value); }
std::string BoolToString(bool value) { return value ? "1" : "0"; }

std::wstring IntToWString(int32_t value) { return std::to_wstring(value); }

}  // namespace QOR
