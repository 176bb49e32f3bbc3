#pragma once

#include <cstddef>
#include <string>

namespace pugi {
class xml_document;
}

namespace QOR {

// Parses XML bytes for a document the game builds something from (windows,
// GUI descriptions, configuration). The XML reader is lenient about bytes no
// XML document may hold: a UTF-8 text that is not valid UTF-8, or a control
// character, still gives a document, and a window built from it comes out
// different with nothing said. Such text is refused here. False with `error`
// (what, and the byte offset) when the bytes do not parse or hold such text;
// the document is then emptied. Texts in UTF-16 or UTF-32 (by their byte-order
// mark) are left to the reader.
bool ParseXmlDocument(pugi::xml_document& document, const void* bytes, std::size_t size,
                      std::string* error = nullptr);

// The offset of the first byte of a UTF-8 text that does not begin a valid
// character allowed in XML (tab, line feed and carriage return are the only
// control characters allowed); `size` when there is none. One zero byte at
// the very end (a reader's terminator) is allowed.
std::size_t FindNonXmlCharacter(const unsigned char* bytes, std::size_t size);

}  // namespace QOR
