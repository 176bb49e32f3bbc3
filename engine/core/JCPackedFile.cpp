/*
 * Reads a resource file whole into a caller's buffer, whether raw or an LZO1X stream behind a
 * ten-byte header: six magic bytes, then the unpacked size as four little-endian bytes. Open
 * probes the kind and sets size_, the byte count ReadAll writes, so the buffer must be sized from
 * it before ReadAll.
 */
#include "engine/core/JCPackedFile.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <new>

namespace QOR {

namespace {

constexpr char kMagic[6] = {'q', 'o', 'r', 'l', 'z', 'o'};
// The six magic bytes plus the four size bytes.
constexpr uint64_t kHeaderSize = 10;
// LZO1X grows a match or a literal run by at most 255 bytes per input byte
// (its length-extension bytes), so no honest stream expands more than this.
constexpr uint64_t kMostExpansion = 256;
// With both bounds, a 100-byte body may declare at most 100 x 256 + 1024 = 26624 unpacked bytes.
constexpr uint64_t kExpansionSlack = 1024;

bool LzoReady() {
  // Initialised once, on the first packed file; if lzo_init fails, every packed Open fails.
  static const bool ready = lzo_init() == LZO_E_OK;
  return ready;
}

}  // namespace

JCPackedFile::~JCPackedFile() {
  if (file_) std::fclose(file_);
}

bool JCPackedFile::Open(const std::string& path) {
  if (file_) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;

  const uint64_t length = GetFileLength();
  char head[sizeof kMagic] = {};
  packed_ = std::fread(head, 1, sizeof head, file_) == sizeof head && std::memcmp(head, kMagic, sizeof kMagic) == 0;
  bool ok = true;
  if (!packed_) {
    // A raw file is rewound past the probed bytes so ReadAll starts at its first byte.
    ok = std::fseek(file_, 0, SEEK_SET) == 0 && length <= kLargestResourceSize;
    size_ = ok ? static_cast<uint32_t>(length) : 0;
  } else {
    unsigned char sizeBytes[4] = {};
    ok = length >= kHeaderSize && std::fread(sizeBytes, 1, sizeof sizeBytes, file_) == sizeof sizeBytes;
    if (ok) {
      // Little-endian: bytes 01 02 00 00 give 513.
      const uint32_t declared = uint32_t{sizeBytes[0]} | (uint32_t{sizeBytes[1]} << 8) |
                                (uint32_t{sizeBytes[2]} << 16) | (uint32_t{sizeBytes[3]} << 24);
      const uint64_t compressed = length - kHeaderSize;
      ok = declared <= kLargestResourceSize && declared <= compressed * kMostExpansion + kExpansionSlack &&
           compressed <= kLargestResourceSize && LzoReady();
      size_ = ok ? declared : 0;
    }
  }
  if (!ok) {
    std::fclose(file_);
    file_ = nullptr;
    packed_ = false;
    size_ = 0;
  }
  return ok;
}

bool JCPackedFile::ReadAll(uint8_t* buffer) {
  if (!file_ || !buffer) return false;
  if (!packed_) return std::fread(buffer, 1, size_, file_) == size_;

  const uint64_t compressed = GetFileLength() - kHeaderSize;
  std::unique_ptr<uint8_t[]> source(new (std::nothrow) uint8_t[compressed + 1]);
  if (!source) return false;
  if (std::fseek(file_, static_cast<long>(kHeaderSize), SEEK_SET) != 0) return false;
  if (std::fread(source.get(), 1, compressed, file_) != compressed) return false;
  // produced starts as the buffer's room; only exactly size_ decompressed bytes count as success.
  lzo_uint produced = size_;
  const int result = lzo1x_decompress_safe(source.get(), static_cast<lzo_uint>(compressed), buffer, &produced, nullptr);
  return result == LZO_E_OK && produced == size_;
}

bool JCPackedFile::Close() {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed;
}

uint64_t JCPackedFile::GetFileLength() const {
  if (!file_) return 0;
  const long at = std::ftell(file_);
  if (at < 0 || std::fseek(file_, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file_);
  // Restores the read position, so a call between reads leaves them in place.
  std::fseek(file_, at, SEEK_SET);
  return end < 0 ? 0 : static_cast<uint64_t>(end);
}

}  // namespace QOR
