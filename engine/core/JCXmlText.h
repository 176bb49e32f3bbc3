#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pugi {
class xml_attribute;
class xml_document;
class xml_node;
}  // namespace pugi

namespace QOR {

// Parses XML bytes for a document the game builds something from (windows,
// GUI descriptions, configuration, property lists, the save files). The XML
// reader is lenient about characters no XML document may hold: a UTF-8 text
// that is not valid UTF-8, a control character, a character reference to a
// control character, to a surrogate or past the last character (which it
// wraps round, or cuts the text at, for &#0;), or a UTF-16 text with a lone
// surrogate (which it drops). Any of these still gives a document, and what is
// built from it comes out different with nothing said. Such text is refused
// here, whatever encoding the reader decoded (UTF-8, UTF-16, UTF-32,
// ISO-8859-1): every element and attribute name, attribute value and text is
// checked after decoding. False with `error` (what, and where) when the bytes
// do not parse or hold such text; the document is then emptied.
bool ParseXmlDocument(pugi::xml_document& document, const void* bytes, std::size_t size,
                      std::string* error = nullptr);

// The offset of the first byte of a UTF-8 text that does not begin a valid
// character allowed in XML (tab, line feed and carriage return are the only
// control characters allowed); `size` when there is none. One zero byte at
// the very end (a reader's terminator) is allowed.
std::size_t FindNonXmlCharacter(const unsigned char* bytes, std::size_t size);

// Takes every character no XML text may hold (see above) out of the names,
// attribute values and texts of `node` and everything under it: for a
// document that was read leniently and is to be used all the same, and before
// a document is written, so that no writer ever puts such a character out (the
// XML writer would spell a control character as a reference that no reader
// should take). Answers how many characters were taken out.
std::size_t RemoveNonXmlCharacters(pugi::xml_node node);

// Reads XML bytes that are to be used even though they hold characters no XML
// text may hold: each such character, as a byte or as a reference, is left out
// alone and every other character is kept (the reader's own decoding would cut
// a text at "&#0;" and wrap a reference past the last character round to some
// other character). False with `error` when the bytes do not parse; the
// document is then emptied. `cleaned`, when given, receives every attribute
// whose value lost a character.
bool ParseXmlDocumentLeniently(pugi::xml_document& document, const void* bytes, std::size_t size,
                               std::string* error = nullptr, std::vector<pugi::xml_attribute>* cleaned = nullptr);

// The document as the save files are written (UTF-8 with a byte-order mark,
// indented by tabs), every text spelled so that a reader gives it back as it
// was: a carriage return in a text, and a text of blanks alone, which a reader
// would turn into a line feed or drop, are written as character references.
std::string XmlDocumentText(const pugi::xml_document& document);

}  // namespace QOR
