#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace QOR {

// The largest resource the engine will load into memory (1 GiB): anything
// declaring more is refused before any allocation.
inline constexpr uint64_t kLargestResourceSize = uint64_t{1} << 30;

// Reads one file that is either plain or packed: the 6 bytes "qorlzo", the
// unpacked size (unsigned 32-bit, little-endian), then one LZO1X stream.
// A file that does not begin with the magic is plain (its bytes are its content).
class JCPackedFile {
 public:
  JCPackedFile() = default;
  JCPackedFile(const JCPackedFile&) = delete;
  JCPackedFile& operator=(const JCPackedFile&) = delete;
  ~JCPackedFile();

  // Opens the file and reads its header. False when a file is already open, the
  // file cannot be opened, or a packed file is shorter than its header, declares
  // a size larger than its data could hold or than kLargestResourceSize, or the
  // LZO library does not start; nothing stays open then.
  bool Open(const std::string& path);
  // Reads the whole content, GetSize() bytes, into `buffer`. Packed data are
  // decompressed with the safe decompressor: true only when they decompress
  // without error to exactly the stored size; nothing is written past it.
  bool ReadAll(uint8_t* buffer);
  // False when no file was open or closing failed.
  bool Close();
  // The length of the open file (0 without one); the read position stays.
  uint64_t GetFileLength() const;

  // The unpacked size of a packed file, the length of a plain one.
  uint32_t GetSize() const { return size_; }
  bool IsPacked() const { return packed_; }

 private:
  std::FILE* file_ = nullptr;
  uint32_t size_ = 0;
  bool packed_ = false;
};

}  // namespace QOR
