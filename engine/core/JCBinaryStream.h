#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace QOR {

// A small binary stream for save files: a 32-bit integer is 4 bytes in the
// machine's (little-endian) order, a byte is 1 byte, a text is an unsigned
// 32-bit byte count followed by that many bytes without a terminator. Every
// operation does nothing while the stream is not open.
class JCBinaryStream {
 public:
  // Opens a file in binary mode for reading, or for writing (truncating it).
  // False when it cannot be opened or a file is open already.
  bool OpenRead(const std::string& path);
  bool OpenWrite(const std::string& path);
  void Close();
  bool IsOpen() const { return open_; }

  // 0 when nothing could be read.
  int32_t ReadInt32();
  uint8_t ReadByte();
  // True when all `count` bytes were read.
  bool ReadBytes(void* buffer, uint32_t count);
  // "" when the count cannot be read or is longer than what is left in the file.
  std::string ReadString();

  void WriteInt32(int32_t value);
  void WriteByte(uint8_t value);
  void WriteString(const std::string& text);

 private:
  std::fstream stream_;
  bool open_ = false;
  bool reading_ = false;
};

}  // namespace QOR
