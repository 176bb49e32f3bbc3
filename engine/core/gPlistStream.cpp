// The loads and saves of property lists over the engine's binary stream.
#include <stdexcept>
#include <vector>

#include "engine/core/JCBinaryStream.h"
#include "engine/core/Plist.h"
#include "engine/core/gPlist.h"

namespace QOR {

namespace Plist {

void WriteBinaryToStream(JCBinaryStream& stream, const gAny& value) {
  const std::vector<uint8_t> bytes = WriteBinaryDocument(value);
  stream.WriteInt32(static_cast<int32_t>(bytes.size()));
  for (uint8_t byte : bytes) stream.WriteByte(byte);
}

}  // namespace Plist

bool gPlist::LoadFromStream(JCBinaryStream& stream) {
  const int32_t size = stream.ReadInt32();
  if (size <= 0) throw std::runtime_error("Plist: Empty plist data");
  // The count comes from a file: grow the buffer as the bytes arrive, so a
  // count larger than the file allocates no more than the file holds.
  constexpr uint32_t kChunk = 64 * 1024;
  std::vector<uint8_t> bytes;
  uint32_t left = static_cast<uint32_t>(size);
  while (left > 0) {
    const uint32_t step = left < kChunk ? left : kChunk;
    bytes.resize(bytes.size() + step);
    if (!stream.ReadBytes(bytes.data() + bytes.size() - step, step)) throw std::runtime_error("Out of bounds getRange");
    left -= step;
  }
  return LoadFromBuffer(bytes.data(), bytes.size());
}

bool gPlist::SaveToStream(JCBinaryStream& stream) const {
  Plist::WriteBinaryToStream(stream, gAny(entries_));
  return true;
}

}  // namespace QOR
