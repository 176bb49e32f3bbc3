// What a binary property list may make a reader hold: hostile documents that
// name the same objects over and over are refused before the values they would
// produce outgrow the document, and large honest documents still read. The
// program counts every byte that operator new hands out, so it measures what a
// read holds rather than how long it takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Plist.h"

namespace {

// Bytes currently held through operator new, and the most held since the last reset.
std::size_t gHeld = 0;
std::size_t gPeak = 0;
constexpr std::size_t kHeader = 16;  // keeps the blocks 16-byte aligned

void* Allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  gHeld += size;
  if (gHeld > gPeak) gPeak = gHeld;
  return block + kHeader;
}

void Release(void* pointer) noexcept {
  if (!pointer) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  gHeld -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }

using namespace QOR;

namespace {

// A marker with its count, as the writer puts it (an 8-byte count object when
// the count does not fit the marker).
std::vector<uint8_t> Head(uint8_t kind, uint64_t count) {
  if (count < 15) return {static_cast<uint8_t>(kind | count)};
  std::vector<uint8_t> head = {static_cast<uint8_t>(kind | 0x0F), 0x13};
  for (int shift = 56; shift >= 0; shift -= 8) head.push_back(static_cast<uint8_t>(count >> shift));
  return head;
}

std::vector<uint8_t> Cat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A whole document of the given objects (object i has index i), with one-byte
// references: every test document has fewer than 256 objects.
std::vector<uint8_t> Document(const std::vector<std::vector<uint8_t>>& objects) {
  std::vector<uint8_t> bytes = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<uint64_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(bytes.size());
    bytes.insert(bytes.end(), object.begin(), object.end());
  }
  const uint64_t tableOffset = bytes.size();
  uint8_t offsetSize = 1;
  while (offsetSize < 8 && (offsets.back() >> (8 * offsetSize)) != 0) ++offsetSize;
  for (uint64_t offset : offsets)
    for (int shift = 8 * (offsetSize - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(offset >> shift));
  bytes.insert(bytes.end(), 6, 0);
  bytes.push_back(offsetSize);
  bytes.push_back(1);
  for (uint64_t value : {uint64_t{objects.size()}, uint64_t{0}, tableOffset})
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  return bytes;
}

// The top dictionary {"a": object 2}, then the given objects from index 2 on.
std::vector<uint8_t> UnderKeyA(std::vector<std::vector<uint8_t>> objects) {
  objects.insert(objects.begin(), {{0xD1, 0x01, 0x02}, {0x51, 'a'}});
  return Document(objects);
}

// An array of `count` references, all to object `target`.
std::vector<uint8_t> ArrayOf(uint64_t count, uint8_t target) {
  return Cat(Head(0xA0, count), std::vector<uint8_t>(count, target));
}

struct Read {
  std::string error;   // "" when the read succeeded
  std::size_t peak = 0;  // the most bytes held at once during the read
};

Read ReadCounted(const std::vector<uint8_t>& bytes) {
  Read result;
  const std::size_t before = gHeld;
  gPeak = gHeld;
  try {
    gDict dictionary;
    Plist::ReadFromBytes(bytes.data(), bytes.size(), dictionary);
  } catch (const std::runtime_error& error) {
    result.error = error.what();
  }
  result.peak = gPeak - before;
  return result;
}

// What a read of a document may hold: a few hundred bytes per byte of the
// document, plus a few megabytes that let small documents share freely.
std::size_t Allowed(std::size_t documentSize) { return 512 * documentSize + 16 * 1024 * 1024; }

struct HostileCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* error;
};

// Regression: the reader counted references, not what they produced, so one
// long text under every reference of an array made 8,000 copies of it (64 MB
// from 16 KB; 1.6 GB from 80 KB), and an array holding itself reserved room for
// all its references again at each of 512 levels before reading one.
TEST(PlistBinaryBudget, HostileDocumentsAreRefusedBeforeTheyOutgrowTheirSize) {
  const std::vector<uint8_t> longText = Cat(Head(0x50, 8000), std::vector<uint8_t>(8000, 'x'));
  const std::vector<uint8_t> longData = Cat(Head(0x40, 8000), std::vector<uint8_t>(8000, 'x'));
  std::vector<std::vector<uint8_t>> doubling;
  for (uint8_t level = 0; level < 60; ++level) doubling.push_back({0xA2, static_cast<uint8_t>(level + 3), static_cast<uint8_t>(level + 3)});
  doubling.push_back({0x51, 'x'});
  const HostileCase cases[] = {
      {"one long text under every reference", UnderKeyA({ArrayOf(8000, 3), longText}),
       "Plist: too much text and data for the document's size"},
      {"one long data block under every reference", UnderKeyA({ArrayOf(8000, 3), longData}),
       "Plist: too much text and data for the document's size"},
      {"long text as every key", Document({Cat(Head(0xD0, 4000), Cat(std::vector<uint8_t>(4000, 1), std::vector<uint8_t>(4000, 2))), longText, {0x09}}),
       "Plist: too much text and data for the document's size"},
      {"an array of arrays of one short text", UnderKeyA({ArrayOf(4000, 3), ArrayOf(4000, 4), {0x51, 'x'}}),
       "Plist: too many object references"},
      {"arrays doubling sixty times", UnderKeyA(doubling), "Plist: too many object references"},
      {"an array holding itself under every reference", UnderKeyA({ArrayOf(8000, 2)}),
       "Plist: objects nested too deeply"},
  };
  for (const HostileCase& row : cases) {
    const Read read = ReadCounted(row.bytes);
    EXPECT_EQ(read.error, row.error) << row.name;
    EXPECT_LE(read.peak, Allowed(row.bytes.size())) << row.name << ": " << row.bytes.size() << " bytes";
  }
}

// Documents written without sharing read whatever their size: the budget grows
// with the document.
TEST(PlistBinaryBudget, LargeDocumentsWithoutSharingRead) {
  gArray numbers;
  for (int32_t i = 0; i < 100000; ++i) numbers.push_back(gAny(i, TextOfInt));
  gArray texts;
  for (int i = 0; i < 2000; ++i) texts.push_back(gAny(std::string(1000, static_cast<char>('a' + i % 26))));
  const gDict top = {{"numbers", gAny(std::move(numbers))},
                     {"texts", gAny(std::move(texts))},
                     {"blob", gAny(gData(3 * 1024 * 1024, 'b'))}};
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(top));
  const Read read = ReadCounted(bytes);
  EXPECT_EQ(read.error, "");
  EXPECT_LE(read.peak, Allowed(bytes.size()));
}

}  // namespace
