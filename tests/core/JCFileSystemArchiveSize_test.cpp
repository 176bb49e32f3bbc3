// How much the archive reader allocates for an entry whose directory declares
// more than its bytes can hold. The reader allocates with nothrow new, which
// this program replaces to note the largest single request.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>

#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCStatus.h"
#include "tests/core/ResourceFixture.h"

namespace {
std::atomic<size_t> gLargestRequest{0};

void Note(size_t size) {
  size_t seen = gLargestRequest.load();
  while (size > seen && !gLargestRequest.compare_exchange_weak(seen, size)) {
  }
}
}  // namespace

// Forwarded to the ordinary operators, so every block is freed by the operator
// delete that matches how it was made.
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  Note(size);
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

using namespace QOR;
using qor_test::ResourceFolder;

void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One entry named "big.bin" whose headers declare the given sizes over `data`.
struct ZipEntry {
  uint16_t method;  // 0 stored, 8 deflated
  uint16_t flags;   // 1: encrypted
  std::string data;
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
};

std::string MakeZip(const ZipEntry& e) {
  const std::string name = "big.bin";
  std::string zip;
  Put32(zip, 0x04034b50);
  Put16(zip, 20);
  Put16(zip, e.flags);
  Put16(zip, e.method);
  Put16(zip, 0);  // time
  Put16(zip, 0x21);  // date
  Put32(zip, e.crc);
  Put32(zip, e.compressedSize);
  Put32(zip, e.size);
  Put16(zip, static_cast<uint32_t>(name.size()));
  Put16(zip, 0);
  zip += name;
  zip += e.data;
  const uint32_t directoryAt = static_cast<uint32_t>(zip.size());
  Put32(zip, 0x02014b50);
  Put16(zip, 20);
  Put16(zip, 20);
  Put16(zip, e.flags);
  Put16(zip, e.method);
  Put16(zip, 0);
  Put16(zip, 0x21);
  Put32(zip, e.crc);
  Put32(zip, e.compressedSize);
  Put32(zip, e.size);
  Put16(zip, static_cast<uint32_t>(name.size()));
  Put16(zip, 0);  // extra
  Put16(zip, 0);  // comment
  Put16(zip, 0);  // disk
  Put16(zip, 0);  // internal attributes
  Put32(zip, 0);  // external attributes
  Put32(zip, 0);  // local header offset
  zip += name;
  const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directoryAt;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, 1);
  Put16(zip, 1);
  Put32(zip, directorySize);
  Put32(zip, directoryAt);
  Put16(zip, 0);
  return zip;
}

std::string RawDeflate(const std::string& plain) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, plain.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

constexpr uint32_t kOneGiB = uint32_t{1} << 30;

// Regression: a 113-byte archive whose directory declared a 1 GiB entry made
// the reader allocate 1 GiB before reading a byte. What an entry can give back
// is bounded by its stored bytes (as they are when stored, at most 1032 times
// them when deflated), and those by the archive's own size.
TEST(JCFileSystemArchiveSizeTest, AnEntryGetsNoMoreThanItsBytesCanHold) {
  ResourceFolder folder;
  const std::string hello = "hello";
  const std::string helloDeflated = RawDeflate(hello);
  const std::string zeros(4u << 20, '\0');  // deflates about as far as deflate can
  const std::string zerosDeflated = RawDeflate(zeros);
  // Twelve bytes of cipher header and some data: never deciphered, the sizes refuse first.
  const std::string cipher(40, 'x');
  struct Case {
    const char* what;
    ZipEntry entry;
    const char* password;
    int expected;
    uint32_t expectedSize;
  };
  const Case cases[] = {
      {"stored, declaring 1 GiB", {0, 0, hello, Crc(hello), 5, kOneGiB}, "", kStatusNotRunning, 0},
      {"deflated, declaring 1 GiB", {8, 0, helloDeflated, Crc(hello), static_cast<uint32_t>(helloDeflated.size()), kOneGiB},
       "", kStatusNotRunning, 0},
      {"stored bytes beyond the archive", {0, 0, hello, Crc(hello), kOneGiB - 1, 5}, "", kStatusNotRunning, 0},
      {"encrypted, stored bytes beyond the archive", {8, 1, cipher, 0, kOneGiB - 1, 5}, "secret", kStatusNotRunning, 0},
      {"stored, honest", {0, 0, hello, Crc(hello), 5, 5}, "", kStatusOk, 5},
      {"deflated, honest and highly compressed",
       {8, 0, zerosDeflated, Crc(zeros), static_cast<uint32_t>(zerosDeflated.size()), static_cast<uint32_t>(zeros.size())},
       "", kStatusOk, static_cast<uint32_t>(zeros.size())},
  };
  for (const Case& c : cases) {
    const std::string zip = MakeZip(c.entry);
    folder.Write("big.zip", zip);
    JCResourceEntry entry;
    entry.path = "big.zip";
    entry.name = "big.bin";
    entry.password = c.password;
    gLargestRequest = 0;
    EXPECT_EQ(JCFileSystem::Instance().LoadResource(entry), c.expected) << c.what;
    EXPECT_EQ(entry.size, c.expectedSize) << c.what;
    if (c.expected != kStatusOk) {
      EXPECT_LE(gLargestRequest.load(), zip.size() * 1032) << c.what << " (archive of " << zip.size() << " bytes)";
      EXPECT_EQ(entry.kind, kResourceNone) << c.what;
      EXPECT_FALSE(entry.bytes) << c.what;
    } else {
      EXPECT_EQ(entry.bytes[entry.size], 0) << c.what;
    }
  }
}

}  // namespace
