#include "engine/core/JCXmlText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

namespace QOR {

namespace {

// XML 1.0's Char: tab, line feed, carriage return, U+0020 to U+D7FF, U+E000
// to U+FFFD and U+10000 to U+10FFFF.
bool IsXmlCharacter(uint32_t code) {
  if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  if (code == 0xFFFE || code == 0xFFFF) return false;
  return code <= 0x10FFFF;
}

// The length of the UTF-8 sequence at `at` when it is whole and well formed
// (no overlong form, nothing past U+10FFFF), with its character; 0 when not.
std::size_t DecodeUtf8(const unsigned char* bytes, std::size_t end, std::size_t at, uint32_t& code) {
  const unsigned char lead = bytes[at];
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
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
    return 0;  // a continuation byte, an overlong lead or a lead past U+10FFFF
  }
  if (end - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = bytes[at + i];
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF) return 0;
  return length;
}

std::size_t FindInText(const char* text) {
  const std::size_t size = std::strlen(text);
  const std::size_t bad = FindNonXmlCharacter(reinterpret_cast<const unsigned char*>(text), size);
  return bad == size ? std::string::npos : bad;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The reader decodes "&#" digits ";" and "&#x" hex digits ";" (anything else
// beginning with "&#" stays as it is written), in 32 bits that wrap round, and
// "&#0;" ends the text. Each such reference must name an XML character. The
// text of the first one that does not; "" when all do. `ampersand` tells
// whether the text holds any reference at all.
std::string FindBadReference(const char* text, bool& ampersand) {
  for (const char* at = std::strchr(text, '&'); at; at = std::strchr(at + 1, '&')) {
    ampersand = true;
    if (at[1] != '#') continue;
    const bool hex = at[2] == 'x';
    const char* digit = at + (hex ? 3 : 2);
    uint64_t value = 0;
    const char* end = digit;
    while (hex ? IsHexDigit(*end) : (*end >= '0' && *end <= '9')) {
      const char c = *end;
      const uint32_t d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * (hex ? 16 : 10) + d;
      if (value > 0x110000) value = 0x110000;  // past every character; no wrap
      ++end;
    }
    if (end == digit || *end != ';') continue;  // not a reference: read as written
    if (!IsXmlCharacter(static_cast<uint32_t>(value))) return std::string(at, end + 1);
  }
  return {};
}

// A UTF-16 or UTF-32 text as the reader found it: a surrogate that is not one
// of a pair (UTF-16), or a unit that is no character (UTF-32), is dropped by
// the reader without a word. The offset of the first; `size` when none.
std::size_t FindBadWideUnit(const unsigned char* bytes, std::size_t size, pugi::xml_encoding encoding) {
  const bool utf16 = encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be;
  const bool utf32 = encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be;
  const bool little = encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf32_le;
  if (utf16) {
    auto unit = [&](std::size_t at) -> uint32_t {
      return little ? (bytes[at] | (bytes[at + 1] << 8)) : ((bytes[at] << 8) | bytes[at + 1]);
    };
    for (std::size_t at = 0; at + 1 < size; at += 2) {
      const uint32_t u = unit(at);
      if (u >= 0xDC00 && u <= 0xDFFF) return at;
      if (u >= 0xD800 && u <= 0xDBFF) {
        if (at + 3 >= size) return at;
        const uint32_t next = unit(at + 2);
        if (next < 0xDC00 || next > 0xDFFF) return at;
        at += 2;
      }
    }
  } else if (utf32) {
    for (std::size_t at = 0; at + 3 < size; at += 4) {
      const uint32_t u = little ? (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24))
                                : ((uint32_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]);
      if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return at;
    }
  }
  return size;
}

// Where in the document a text is, for the refusal's text: the element's
// name (null `attribute`), its text (""), or one of its attributes.
std::string WithoutNonXmlCharacters(const char* text, std::size_t& removed);

// Names in a refusal's text go to a message for the player: they are shown
// without the characters that are refused.
std::string Shown(const char* name) {
  std::size_t removed = 0;
  return WithoutNonXmlCharacters(name, removed);
}

std::string Owner(const pugi::xml_node& node) {
  pugi::xml_node element = node;
  while (element && element.type() != pugi::node_element) element = element.parent();
  return element ? "<" + Shown(element.name()) + ">" : std::string("the document");
}

std::string Place(const pugi::xml_node& node, const char* attribute) {
  const std::string owner = Owner(node);
  if (!attribute) return "the name of " + owner;
  if (!*attribute) return "the text of " + owner;
  return "the attribute \"" + Shown(attribute) + "\" of " + owner;
}

// Visits every node below `root` (not `root` itself) in document order,
// without recursion: a document may be nested deeper than a stack allows.
template <typename Visit>
bool EveryNode(pugi::xml_node root, Visit visit) {
  pugi::xml_node node = root.first_child();
  while (node) {
    if (!visit(node)) return false;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return true;
}

// Checks the decoded document; with `references`, a document read without
// decoding its references, whose references are checked as they are written.
bool CheckDocument(const pugi::xml_document& document, bool references, bool& ampersand, std::string* error) {
  constexpr const char* kNoCharacter = "a character that is no XML character";
  auto refuse = [&](const std::string& what, const std::string& where) {
    if (error) *error = what + " in " + where;
    return false;
  };
  return EveryNode(document, [&](const pugi::xml_node& node) {
    if (FindInText(node.name()) != std::string::npos) return refuse(kNoCharacter, Place(node, nullptr));
    if (FindInText(node.value()) != std::string::npos) return refuse(kNoCharacter, Place(node, ""));
    if (references && node.type() == pugi::node_pcdata) {
      const std::string bad = FindBadReference(node.value(), ampersand);
      if (!bad.empty()) return refuse("a reference to no XML character (" + bad + ")", Place(node, ""));
    }
    for (const pugi::xml_attribute attribute : node.attributes()) {
      if (FindInText(attribute.name()) != std::string::npos) {
        return refuse(kNoCharacter, "an attribute's name of " + Owner(node));
      }
      if (FindInText(attribute.value()) != std::string::npos) {
        return refuse(kNoCharacter, Place(node, attribute.name()));
      }
      if (references) {
        const std::string bad = FindBadReference(attribute.value(), ampersand);
        if (!bad.empty()) return refuse("a reference to no XML character (" + bad + ")", Place(node, attribute.name()));
      }
    }
    return true;
  });
}

// The text without the characters no XML text may hold: a well-formed UTF-8
// sequence of such a character goes whole, any other byte that begins no
// character goes alone.
std::string WithoutNonXmlCharacters(const char* text, std::size_t& removed) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t size = std::strlen(text);
  std::string kept;
  kept.reserve(size);
  std::size_t at = 0;
  while (at < size) {
    uint32_t code = 0;
    const std::size_t length = DecodeUtf8(bytes, size, at, code);
    if (length == 0) {
      ++removed;
      ++at;
      continue;
    }
    if (IsXmlCharacter(code)) {
      kept.append(text + at, length);
    } else {
      ++removed;
    }
    at += length;
  }
  return kept;
}

}  // namespace

std::size_t FindNonXmlCharacter(const unsigned char* bytes, std::size_t size) {
  const std::size_t end = size > 0 && bytes[size - 1] == 0 ? size - 1 : size;
  std::size_t at = 0;
  while (at < end) {
    uint32_t code = 0;
    const std::size_t length = DecodeUtf8(bytes, end, at, code);
    if (length == 0 || !IsXmlCharacter(code)) return at;
    at += length;
  }
  return size;
}

bool ParseXmlDocument(pugi::xml_document& document, const void* bytes, std::size_t size, std::string* error) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    document.reset();
    return false;
  };
  // Read first with the references left as written, so that each can be
  // checked as it is spelled: decoded, "&#0;" leaves no trace and a reference
  // past the last character wraps round to one that is allowed.
  constexpr unsigned kAsWritten = pugi::parse_default & ~pugi::parse_escapes;
  pugi::xml_parse_result parsed = document.load_buffer(bytes, size, kAsWritten, pugi::encoding_auto);
  if (!parsed) return fail(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
  if (parsed.encoding == pugi::encoding_utf8) {
    // The reader keeps UTF-8 bytes as they are, so the checks below would see
    // a bad one; this sees those outside any text too (comments, the
    // declaration), which no XML document may hold either.
    const std::size_t bad = FindNonXmlCharacter(text, size);
    if (bad != size) {
      return fail("a byte that is no XML character (not UTF-8, or a control character) at byte " +
                  std::to_string(bad));
    }
  } else {
    const std::size_t bad = FindBadWideUnit(text, size, parsed.encoding);
    if (bad != size) return fail("a unit that is no character (a lone surrogate) at byte " + std::to_string(bad));
  }
  bool ampersand = false;
  std::string why;
  if (!CheckDocument(document, true, ampersand, &why)) return fail(why);
  if (!ampersand) return true;  // nothing to decode: the same document as a default read gives
  parsed = document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_auto);
  if (!parsed) return fail(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
  if (!CheckDocument(document, false, ampersand, &why)) return fail(why);
  return true;
}

namespace {

// A name with characters taken out is still a name: one that would now begin
// with a digit, "-" or "." (or be empty) begins with "_".
std::string AsName(std::string name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.') name.insert(0, "_");
  return name;
}

}  // namespace

std::size_t RemoveNonXmlCharacters(pugi::xml_node root) {
  std::size_t removed = 0;
  std::vector<pugi::xml_node> blank;
  auto clean = [&](pugi::xml_node node) {
    if (FindInText(node.name()) != std::string::npos) {
      node.set_name(AsName(WithoutNonXmlCharacters(node.name(), removed)).c_str());
    }
    if (FindInText(node.value()) != std::string::npos) {
      const std::string value = WithoutNonXmlCharacters(node.value(), removed);
      // A text of blanks alone is none to the reader: it would never have
      // made this text without the characters now gone, nor will it read it
      // back from what is written.
      if (node.type() == pugi::node_pcdata && value.find_first_not_of(" \t\r\n") == std::string::npos) {
        blank.push_back(node);
      } else {
        node.set_value(value.c_str());
      }
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
      if (FindInText(attribute.name()) != std::string::npos) {
        attribute.set_name(AsName(WithoutNonXmlCharacters(attribute.name(), removed)).c_str());
      }
      if (FindInText(attribute.value()) != std::string::npos) {
        attribute.set_value(WithoutNonXmlCharacters(attribute.value(), removed).c_str());
      }
    }
    return true;
  };
  clean(root);
  EveryNode(root, clean);
  for (pugi::xml_node node : blank) node.parent().remove_child(node);
  return removed;
}

namespace {

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A text read with its references as written, decoded as the reader decodes
// one (the five named references, "&#" digits ";" and "&#x" hex digits ";";
// anything else beginning with "&" stays as written), except that a reference
// to no XML character is left out instead of cutting or wrapping. Counts the
// references left out in `dropped`.
std::string DecodeReferences(const char* text, std::size_t& dropped) {
  static constexpr struct {
    const char* name;
    char character;
  } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(std::strlen(text));
  const char* at = text;
  while (*at) {
    if (*at != '&') {
      out += *at++;
      continue;
    }
    bool named = false;
    for (const auto& entity : kNamed) {
      const std::size_t length = std::strlen(entity.name);
      if (std::strncmp(at, entity.name, length) == 0) {
        out += entity.character;
        at += length;
        named = true;
        break;
      }
    }
    if (named) continue;
    if (at[1] == '#') {
      const bool hex = at[2] == 'x';
      const char* digit = at + (hex ? 3 : 2);
      const char* end = digit;
      uint64_t value = 0;
      while (hex ? IsHexDigit(*end) : (*end >= '0' && *end <= '9')) {
        const char c = *end;
        const uint32_t d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * (hex ? 16 : 10) + d;
        if (value > 0x110000) value = 0x110000;  // past every character; no wrap
        ++end;
      }
      if (end != digit && *end == ';') {
        if (IsXmlCharacter(static_cast<uint32_t>(value))) {
          AppendUtf8(out, static_cast<uint32_t>(value));
        } else {
          ++dropped;
        }
        at = end + 1;
        continue;
      }
    }
    out += *at++;
  }
  return out;
}

// A text of blanks alone (space, tab, line feed, carriage return): the reader
// makes no text of one written as it is.
bool IsBlank(const char* text) {
  if (!*text) return false;
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  }
  return true;
}

void AppendReference(std::string& out, unsigned char c) {
  char reference[8];
  std::snprintf(reference, sizeof reference, "&#%02u;", static_cast<unsigned>(c));
  out += reference;
}

// A value as the XML writer spells one, but so that it reads back as it is:
// in an attribute the reader turns a tab, line feed or carriage return into a
// space, so every control character is a reference; in a text a carriage
// return (read back as a line feed) is, and for a `blank` text (read back as
// none) every character is.
std::string Escaped(const char* text, bool attribute, bool blank) {
  std::string out;
  for (; *text; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (attribute && c == '"') {
      out += "&quot;";
    } else if (!attribute && c == '>') {
      out += "&gt;";
    } else if (attribute ? c < 0x20 : (blank || c == '\r' || (c < 0x20 && c != '\t' && c != '\n'))) {
      AppendReference(out, c);
    } else {
      out += *text;
    }
  }
  return out;
}

}  // namespace

bool ParseXmlDocumentLeniently(pugi::xml_document& document, const void* bytes, std::size_t size, std::string* error,
                               std::vector<pugi::xml_attribute>* cleaned) {
  // Read with the references as written, and decoded here, so that a bad one
  // goes alone.
  constexpr unsigned kAsWritten = pugi::parse_default & ~pugi::parse_escapes;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes, size, kAsWritten, pugi::encoding_auto);
  if (!parsed) {
    if (error) *error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    document.reset();
    return false;
  }
  auto decode = [](const char* text, bool& changed) {
    std::size_t dropped = 0;
    const std::string decoded = DecodeReferences(text, dropped);
    std::size_t removed = 0;
    std::string kept = WithoutNonXmlCharacters(decoded.c_str(), removed);
    changed = dropped + removed > 0;
    return kept;
  };
  std::vector<pugi::xml_node> emptied;
  EveryNode(document, [&](pugi::xml_node node) {
    if (node.type() == pugi::node_pcdata) {
      bool changed = false;
      const std::string value = decode(node.value(), changed);
      // Nothing left of a text: no text at all, as the reader makes none of
      // an empty one.
      if (value.empty()) {
        emptied.push_back(node);
      } else {
        node.set_value(value.c_str());
      }
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
      bool changed = false;
      const std::string value = decode(attribute.value(), changed);
      attribute.set_value(value.c_str());
      if (changed && cleaned) cleaned->push_back(attribute);
    }
    return true;
  });
  for (pugi::xml_node node : emptied) node.parent().remove_child(node);
  // Names, and the texts of comments and other nodes, hold no references.
  RemoveNonXmlCharacters(document);
  return true;
}

std::string XmlDocumentText(const pugi::xml_document& document) {
  // The writer's own spelling cannot be told to write a reference where a
  // character would do, so every text is spelled here and written as it is.
  pugi::xml_document spelled;
  spelled.reset(document);
  EveryNode(spelled, [](pugi::xml_node node) {
    if (node.type() == pugi::node_pcdata && node.previous_sibling().type() != pugi::node_pcdata) {
      // Texts side by side are written as one and read back as one: blanks
      // are lost only when the whole run is blank.
      bool blank = false;
      for (pugi::xml_node text = node; text.type() == pugi::node_pcdata; text = text.next_sibling()) {
        if (!*text.value()) continue;
        blank = IsBlank(text.value());
        if (!blank) break;
      }
      for (pugi::xml_node text = node; text.type() == pugi::node_pcdata;) {
        const pugi::xml_node next = text.next_sibling();
        text.set_value(Escaped(text.value(), false, blank).c_str());
        text = next;
      }
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
      attribute.set_value(Escaped(attribute.value(), true, false).c_str());
    }
    return true;
  });
  std::ostringstream out;
  spelled.save(out, "\t", pugi::format_default | pugi::format_write_bom | pugi::format_no_escapes,
               pugi::encoding_utf8);
  return out.str();
}

}  // namespace QOR
