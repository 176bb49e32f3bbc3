/*
 * Converts bytes to and from Base64 text. Encode packs each three input bytes into a 24-bit group
 * and emits four alphabet characters, padding a final one or two bytes with "=". Decode maps
 * characters back to 6-bit values through a table built at compile time from the same alphabet,
 * and turns every four of them into three bytes.
 */
#include "engine/core/Base64.h"

#include <array>
#include <cstdint>

namespace QOR::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries left at -1 mark characters outside the alphabet, which Decode skips.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Encode(const void* bytes, std::size_t size) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  std::string out;
  // The reserve is the exact output length: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const uint32_t group = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  // One leftover byte gives two characters and "=="; two leftover bytes give three characters and
  // "=".
  const std::size_t rest = size - i;
  if (rest > 0) {
    uint32_t group = uint32_t{in[i]} << 16;
    if (rest == 2) group |= uint32_t{in[i + 1]} << 8;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Encode(const std::vector<char>& bytes) { return Encode(bytes.data(), bytes.size()); }

std::vector<char> Decode(const char* text) {
  std::vector<char> out;
  if (!text) return out;
  uint32_t group = 0;
  int filled = 0;
  for (const char* p = text; *p && *p != '='; ++p) {
    const int8_t sextet = kDecode[static_cast<unsigned char>(*p)];
    if (sextet < 0) continue;
    group = (group << 6) | static_cast<uint32_t>(sextet);
    if (++filled == 4) {
      out.push_back(static_cast<char>((group >> 16) & 0xFF));
      out.push_back(static_cast<char>((group >> 8) & 0xFF));
      out.push_back(static_cast<char>(group & 0xFF));
      group = 0;
      filled = 0;
    }
  }
  // Two leftover sextets hold 12 bits, whose top 8 are one byte, hence the shift by 4. Three
  // sextets hold 18 bits, shifted by 10 and by 2 for two bytes. A lone sextet adds no byte.
  if (filled == 2) {
    out.push_back(static_cast<char>((group >> 4) & 0xFF));
  } else if (filled == 3) {
    out.push_back(static_cast<char>((group >> 10) & 0xFF));
    out.push_back(static_cast<char>((group >> 2) & 0xFF));
  }
  return out;
}

}  // namespace QOR::Base64
