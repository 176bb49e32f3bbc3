#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QOR::Base64 {

// Standard alphabet with "=" padding, no line breaks.
std::string Encode(const void* bytes, std::size_t size);
std::string Encode(const std::vector<char>& bytes);

// Skips every character outside the alphabet (blanks, line breaks); the first
// "=" ends the text. A final group of two or three characters gives 1 or 2 bytes.
std::vector<char> Decode(const char* text);

}  // namespace QOR::Base64
