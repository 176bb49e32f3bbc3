/*
 * Reads and writes save data through one std::fstream: a 32-bit integer as four bytes, lowest
 * first, and a text as such an integer count followed by its bytes. The flags open_ and reading_
 * choose the direction, so reads work only after OpenRead and writes only after OpenWrite. Close
 * resets both flags. A failed read gives 0 or an empty text instead of reporting an error.
 */
#include "engine/core/JCBinaryStream.h"

namespace QOR {

bool JCBinaryStream::OpenRead(const std::string& path) {
  if (open_) return false;
  stream_.open(path, std::ios::in | std::ios::binary);
  open_ = stream_.is_open();
  reading_ = open_;
  return open_;
}

bool JCBinaryStream::OpenWrite(const std::string& path) {
  if (open_) return false;
  stream_.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
  open_ = stream_.is_open();
  reading_ = false;
  return open_;
}

void JCBinaryStream::Close() {
  if (!open_) return;
  stream_.close();
  // Clears the end-of-file or failure flags left by the last reads, so the stream starts the next
  // file without them.
  stream_.clear();
  open_ = false;
  reading_ = false;
}

int32_t JCBinaryStream::ReadInt32() {
  unsigned char bytes[4] = {};
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  // Byte 0 is the lowest: the bytes 01 00 00 00 give 1, and FF FF FF FF give -1 after the cast.
  const uint32_t value = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                         (uint32_t{bytes[3]} << 24);
  return static_cast<int32_t>(value);
}

uint8_t JCBinaryStream::ReadByte() {
  uint8_t value = 0;
  if (!ReadBytes(&value, 1)) return 0;
  return value;
}

bool JCBinaryStream::ReadBytes(void* buffer, uint32_t count) {
  if (!open_ || !reading_ || !buffer) return false;
  stream_.read(static_cast<char*>(buffer), count);
  // A short read at the end of the file leaves gcount below count and gives false; the buffer then
  // holds only the bytes that came.
  return static_cast<uint32_t>(stream_.gcount()) == count;
}

std::string JCBinaryStream::ReadString() {
  if (!open_ || !reading_) return {};
  // A count that cannot be read comes back as 0, which gives an empty text.
  const uint32_t count = static_cast<uint32_t>(ReadInt32());
  // A damaged count must not make a giant allocation: it cannot exceed what is left.
  const std::streampos at = stream_.tellg();
  // Seeking to the end and back measures the bytes left without moving the read position; after a
  // failed count read tellg gives -1, which the at < 0 test turns into an empty text.
  stream_.seekg(0, std::ios::end);
  const std::streampos end = stream_.tellg();
  stream_.seekg(at);
  // For example, a count of 1000 with 10 bytes left returns an empty text before any allocation.
  if (at < 0 || end < at || static_cast<uint64_t>(end - at) < count) return {};
  std::string text(count, '\0');
  if (!ReadBytes(text.data(), count)) return {};
  return text;
}

void JCBinaryStream::WriteInt32(int32_t value) {
  if (!open_ || reading_) return;
  const uint32_t bits = static_cast<uint32_t>(value);
  const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                         static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
  stream_.write(bytes, sizeof bytes);
}

void JCBinaryStream::WriteByte(uint8_t value) {
  if (!open_ || reading_) return;
  stream_.put(static_cast<char>(value));
}

void JCBinaryStream::WriteString(const std::string& text) {
  if (!open_ || reading_) return;
  // The size goes out as 32 bits, so ReadString reads it back as the count.
  WriteInt32(static_cast<int32_t>(text.size()));
  stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace QOR
