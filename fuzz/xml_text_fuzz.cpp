// The XML check every reader of the data tree and the saves goes through
// (QOR::ParseXmlDocument), from bytes in any encoding: what it takes holds no
// character XML forbids in any name, attribute value or text, and is the very
// document the reader gives; what it refuses, read leniently and cleaned as a
// damaged save is, writes out as a document it takes. Either, written as the
// saves are, reads back as the same document.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "engine/core/JCXmlText.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool Clean(const char* text) {
  const std::size_t size = std::strlen(text);
  return QOR::FindNonXmlCharacter(reinterpret_cast<const unsigned char*>(text), size) == size;
}

// Every name, attribute and text of the document holds only XML characters.
bool AllClean(const pugi::xml_node& root) {
  struct Walker : pugi::xml_tree_walker {
    bool clean = true;
    bool for_each(pugi::xml_node& node) override {
      clean = clean && Clean(node.name()) && Clean(node.value());
      for (const pugi::xml_attribute attribute : node.attributes()) {
        clean = clean && Clean(attribute.name()) && Clean(attribute.value());
      }
      return clean;
    }
  } walker;
  const_cast<pugi::xml_node&>(root).traverse(walker);
  return walker.clean;
}

std::string Written(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document lenient;
  const bool parses = lenient.load_buffer(data, size);
  pugi::xml_document checked;
  std::string why;
  if (QOR::ParseXmlDocument(checked, data, size, &why)) {
    // Taken: the reader's own document, with nothing in it XML forbids.
    if (!parses || !AllClean(checked) || Written(checked) != Written(lenient)) __builtin_trap();
    // Written as the saves are, it reads back as the same document.
    const std::string saved = QOR::XmlDocumentText(checked);
    pugi::xml_document reread;
    if (!QOR::ParseXmlDocument(reread, saved.data(), saved.size()) || QOR::XmlDocumentText(reread) != saved) {
      __builtin_trap();
    }
    return 0;
  }
  if (why.empty() || checked.first_child()) __builtin_trap();
  if (!parses) return 0;
  // Refused but readable: cleaned as a damaged players file is, then written
  // as a save is; the check takes what was written, and a second cleaning
  // finds nothing.
  QOR::RemoveNonXmlCharacters(lenient);
  if (!AllClean(lenient) || QOR::RemoveNonXmlCharacters(lenient) != 0) __builtin_trap();
  const std::string text = Written(lenient);
  pugi::xml_document again;
  if (!QOR::ParseXmlDocument(again, text.data(), text.size(), &why)) __builtin_trap();
  // Read as a damaged players file now is (each bad character left out
  // alone) and written as a save is: the check takes it, and it reads back
  // as the same document.
  pugi::xml_document mended;
  if (!QOR::ParseXmlDocumentLeniently(mended, data, size) || !AllClean(mended)) __builtin_trap();
  const std::string saved = QOR::XmlDocumentText(mended);
  pugi::xml_document reread;
  if (!QOR::ParseXmlDocument(reread, saved.data(), saved.size()) || QOR::XmlDocumentText(reread) != saved) {
    __builtin_trap();
  }
  return 0;
}
