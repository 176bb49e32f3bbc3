#include "engine/core/JCXmlText.h"

#include <cstdint>

#include <pugixml.hpp>

namespace QOR {

std::size_t FindNonXmlCharacter(const unsigned char* bytes, std::size_t size) {
  const std::size_t end = size > 0 && bytes[size - 1] == 0 ? size - 1 : size;
  std::size_t at = 0;
  while (at < end) {
    const unsigned char lead = bytes[at];
    if (lead < 0x80) {
      if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return at;
      ++at;
      continue;
    }
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return at;  // a continuation byte, an overlong lead or a lead past U+10FFFF
    }
    if (end - at < length) return at;
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned char next = bytes[at + i];
      if ((next & 0xC0) != 0x80) return at;
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool nonCharacter = code == 0xFFFE || code == 0xFFFF;
    if (overlong || surrogate || nonCharacter || code > 0x10FFFF) return at;
    at += length;
  }
  return size;
}

bool ParseXmlDocument(pugi::xml_document& document, const void* bytes, std::size_t size, std::string* error) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  const pugi::xml_parse_result parsed = document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    if (error) *error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    document.reset();
    return false;
  }
  // Only UTF-8 is checked byte by byte; a UTF-16 or UTF-32 text shows itself
  // by its byte-order mark (or its zero bytes, which the reader decodes).
  const bool wide = size >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF) ||
                                  (text[0] == 0 && text[1] == 0) || (text[0] == '<' && text[1] == 0) ||
                                  (text[0] == 0 && text[1] == '<'));
  if (wide) return true;
  const std::size_t bad = FindNonXmlCharacter(text, size);
  if (bad == size) return true;
  if (error) {
    *error = "a byte that is no XML character (not UTF-8, or a control character) at byte " + std::to_string(bad);
  }
  document.reset();
  return false;
}

}  // namespace QOR
