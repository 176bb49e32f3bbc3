#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/gAny.h"

namespace QOR {

class JCBinaryStream;

// The property-list codec, binary ("bplist00") and XML (root "plist"). Every
// failure raises std::runtime_error with a fixed text; the target dictionary is
// only replaced after a whole document was read.
namespace Plist {

// Reads a whole property list held in memory: bytes beginning "bplist00" as the
// binary form, anything else as XML. The top value must be a dictionary.
void ReadFromBytes(const void* bytes, std::size_t size, gDict& dictionary);

// The two branches of ReadFromBytes.
void ReadBinary(const uint8_t* bytes, std::size_t size, gDict& dictionary);
void ReadXml(const char* bytes, std::size_t size, gDict& dictionary);

// Reads the first child element of an already parsed "plist" element. An
// integer past what 32 bits hold keeps its low 32 bits; with `clamped` given
// (counters) it stops at the nearest end of its range instead, and `*clamped`
// tells whether one did.
void ReadFromXmlNode(const pugi::xml_node& node, gDict& dictionary, bool* clamped = nullptr);

// The binary form of a value (the callers pass a dictionary).
std::vector<uint8_t> WriteBinaryDocument(const gAny& value);

// Writes the document's byte count (4 bytes, little-endian), then the document.
void WriteBinaryToStream(JCBinaryStream& stream, const gAny& value);

// Appends the XML element of a value (and everything under it) to the node.
void WriteXmlDocument(pugi::xml_node node, const gAny& value);

// The deepest nesting of containers either reader accepts; no real document
// comes near it, and it keeps a hostile one from exhausting the stack.
inline constexpr int kMaxDepth = 512;

}  // namespace Plist
}  // namespace QOR
