// The property-list codec: files written by Python's plistlib, the binary layout
// cases, the XML element table, the exact error texts and hostile input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Plist.h"

using namespace QOR;

namespace {

// Reads a fixture byte for byte from the test source tree. A missing file only records a failure
// here and returns an empty vector, so the test goes on and the read that follows throws the
// empty-data error as a second failure.
std::vector<char> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/tests/core/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a binary document. Any std::runtime_error the reader raises reaches the test body, where
// gtest reports it as a failure.
gDict Read(const std::vector<uint8_t>& bytes) {
  gDict dictionary;
  Plist::ReadFromBytes(bytes.data(), bytes.size(), dictionary);
  return dictionary;
}

// The same read over text, used for XML written inline in the tests.
gDict Read(const std::string& text) {
  gDict dictionary;
  Plist::ReadFromBytes(text.data(), text.size(), dictionary);
  return dictionary;
}

// The error text a read raises, or "" when it succeeds.
template <class Bytes>
std::string ReadError(const Bytes& bytes) {
  // The dictionary is local, so whatever a failed read left in it is thrown away. Only
  // std::runtime_error is caught; any other exception escapes to gtest.
  try {
    gDict dictionary;
    Plist::ReadFromBytes(bytes.data(), bytes.size(), dictionary);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

// On a missing key or a value that is not a dictionary, this returns a function-static empty
// dictionary. The reference stays valid, and the caller's further checks fail quietly instead of
// crashing.
const gDict& DictAt(const gDict& dictionary, const char* key) {
  static const gDict empty;
  auto found = dictionary.find(key);
  if (found == dictionary.end() || !found->second.As<gDict>()) {
    ADD_FAILURE() << "no dictionary under " << key;
    return empty;
  }
  return *found->second.As<gDict>();
}

// Returns a copy of the value under key. A missing key and a value of another type both add a
// failure and return T{}, so the caller's comparison then runs against a default value.
template <class T>
T ValueAt(const gDict& dictionary, const std::string& key) {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) {
    ADD_FAILURE() << "missing key " << key;
    return T{};
  }
  const T* value = found->second.As<T>();
  if (!value) {
    ADD_FAILURE() << "key " << key << " holds " << HeldTypeName(found->second);
    return T{};
  }
  return *value;
}

// --- Files written by plistlib ----------------------------------------------

// Integers are kept as 32-bit ints: narrow ones zero-extended, wide ones keep
// their low 32 bits (so 2^32 + 5 reads as 5, 2^63 - 1 as -1).
struct IntegerCase {
  const char* key;
  int32_t expected;
};
// Worked values: int64_min is -2^63, whose low 32 bits are all zero, so it reads as 0. uint32_max
// is 4294967295, all 32 bits set, so as a signed int it reads as -1.
const IntegerCase kIntegerCases[] = {
    {"int8_max", 127},       {"uint8_max", 255},
    {"uint8_over", 256},     {"int16_min", -32768},
    {"int16_max", 32767},    {"uint16_max", 65535},
    {"uint16_over", 65536},  {"int32_min", std::numeric_limits<int32_t>::min()},
    {"int32_max", std::numeric_limits<int32_t>::max()},
    {"uint32_max", -1},      {"uint32_over", 5},
    {"int64_min", 0},        {"int64_max", -1},
    {"zero", 0},             {"minus_one", -1},
};

// Shared by the XML and binary fixture tests, so both readers must give identical values for the
// same content.
void ExpectCommonValues(const gDict& top) {
  const gDict& integers = DictAt(top, "integers");
  for (const IntegerCase& row : kIntegerCases) {
    EXPECT_EQ(ValueAt<int32_t>(integers, row.key), row.expected) << row.key;
    // Checks that the stored value also prints as the signed decimal of its 32-bit form, so
    // 4294967295 must print as "-1".
    EXPECT_EQ(integers.at(row.key).ToText(), std::to_string(row.expected)) << row.key;
  }
  const gDict& reals = DictAt(top, "reals");
  // Exact double comparisons: each reader must give exactly the double that the literal compiles
  // to, with no rounding on the way.
  EXPECT_EQ(ValueAt<double>(reals, "tenth"), 0.1);
  EXPECT_EQ(ValueAt<double>(reals, "negative_tiny"), -2.5e-10);
  EXPECT_EQ(ValueAt<double>(reals, "huge"), 1e300);
  EXPECT_EQ(ValueAt<double>(reals, "half"), 0.5);
  EXPECT_EQ(ValueAt<double>(reals, "whole"), 3.0);
  EXPECT_TRUE(ValueAt<bool>(top, "yes"));
  EXPECT_FALSE(ValueAt<bool>(top, "no"));
  EXPECT_EQ(ValueAt<gData>(top, "data_short"), (gData{0, 1, static_cast<char>(0xFE), static_cast<char>(0xFF)}));
  // The long data block holds every byte value 0 to 255 in order.
  gData all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  EXPECT_EQ(ValueAt<gData>(top, "data_long"), all);
  // Dates are kept as seconds since the start of 2001.
  EXPECT_EQ(ValueAt<PlistDate>(top, "date").secondsSince2001, 730902896.0);
  EXPECT_EQ(ValueAt<std::string>(top, "ascii"), "plain text");
  EXPECT_EQ(ValueAt<std::string>(top, "long_ascii"), "a text longer than fourteen bytes");
  EXPECT_EQ(ValueAt<std::string>(top, "empty_string"), "");
  EXPECT_TRUE(DictAt(top, "empty_dict").empty());
  EXPECT_TRUE(ValueAt<gArray>(top, "empty_array").empty());

  // The array is copied out by ValueAt. The As<T> calls below give a pointer that is null when the
  // held type differs.
  const gArray array = ValueAt<gArray>(top, "array");
  ASSERT_EQ(array.size(), 5u);
  EXPECT_EQ(*array[0].As<int32_t>(), 1);
  EXPECT_EQ(*array[1].As<std::string>(), "two");
  EXPECT_EQ(*array[2].As<double>(), 3.5);
  const gArray& inner = *array[3].As<gArray>();
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_FALSE(*inner[0].As<bool>());
  EXPECT_EQ(ValueAt<std::string>(*inner[1].As<gDict>(), "deep"), "er");
  EXPECT_TRUE(array[4].As<gDict>()->empty());

  // This dictionary has 20 entries, more than the 14 a marker can count, so in binary it needs a
  // separate count object, as the fifteen-entry layout test shows. Keys k00 to k19 fit the 8-byte
  // buffer with their terminator.
  const gDict& many = DictAt(top, "many");
  ASSERT_EQ(many.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    char key[8] = {};
    std::snprintf(key, sizeof key, "k%02d", i);
    EXPECT_EQ(ValueAt<int32_t>(many, key), i);
  }
  const gArray rows = ValueAt<gArray>(top, "list_of_dicts");
  ASSERT_EQ(rows.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ValueAt<std::string>(*rows[i].As<gDict>(), "name"), "n" + std::to_string(i));
    EXPECT_EQ(ValueAt<int32_t>(*rows[i].As<gDict>(), "score"), i * 100);
  }
}

// The unicode keys are checked only in XML, because the binary writer stored non-ASCII text as
// UTF-16, which this reader refuses.
TEST(PlistFromPlistlib, ReadsXmlWithExpectedValues) {
  const std::vector<char> bytes = ReadFixture("plistlib_nested.xml");
  gDict top;
  Plist::ReadFromBytes(bytes.data(), bytes.size(), top);
  ExpectCommonValues(top);
  EXPECT_EQ(ValueAt<std::string>(top, "unicode"), "Привет, мир — ünïcödé ☃");
  EXPECT_EQ(ValueAt<std::string>(top, "unicode_key_é"), "value");
}

// This key is present only in the binary fixture. Its all-ones low 32 bits read as -1.
TEST(PlistFromPlistlib, ReadsBinaryWithExpectedValues) {
  const std::vector<char> bytes = ReadFixture("plistlib_nested.bplist");
  gDict top;
  Plist::ReadFromBytes(bytes.data(), bytes.size(), top);
  ExpectCommonValues(top);
  EXPECT_EQ(ValueAt<int32_t>(DictAt(top, "integers"), "uint64_max"), -1);  // 16-byte integer, low 32 bits
}

// plistlib writes non-ASCII text in binary as UTF-16 objects; this format has none.
TEST(PlistFromPlistlib, RefusesUtf16TextInBinary) {
  // The file is read in full and then refused with the generic unsupported-type text.
  EXPECT_EQ(ReadError(ReadFixture("plistlib_utf16.bplist")), "This type is not supported");
}

// Regression: the reader allowed no more references than the file had bytes, so
// plistlib's one array under 50 keys (2,100 values from 900 bytes) was refused.
TEST(PlistFromPlistlib, ReadsOneArraySharedByFiftyKeys) {
  // 51 keys: "title" plus level00 to level49. Each of these names the same 40-entry array whose
  // entries are i * 25.
  const std::vector<char> bytes = ReadFixture("plistlib_shared.bplist");
  gDict top;
  ASSERT_NO_THROW(Plist::ReadFromBytes(bytes.data(), bytes.size(), top));
  ASSERT_EQ(top.size(), 51u);
  EXPECT_EQ(ValueAt<std::string>(top, "title"), "shared");
  for (int level = 0; level < 50; ++level) {
    char key[16] = {};
    std::snprintf(key, sizeof key, "level%02d", level);
    const gArray scores = ValueAt<gArray>(top, key);
    ASSERT_EQ(scores.size(), 40u) << key;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(*scores[i].As<int32_t>(), i * 25) << key;
  }
}

// --- Binary layout -----------------------------------------------------------

TEST(PlistBinaryLayout, EmptyDictionary) {
  // Worked layout: the 8-byte header, then the dictionary 0xD0 at offset 8, then a one-entry
  // offset table at 9 holding 8. The trailer follows: offset and reference sizes 1, object count
  // 1, top object 0, and table offset 9.
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(gDict{}));
  const std::vector<uint8_t> expected = {'b', 'p', 'l', 'i', 's', 't', '0', '0',
                                         0xD0,                                           // the dictionary at 8
                                         0x08,                                           // offset table
                                         0, 0, 0, 0, 0, 0, 1, 1,                         // sizes
                                         0, 0, 0, 0, 0, 0, 0, 1,                         // object count
                                         0, 0, 0, 0, 0, 0, 0, 0,                         // top object
                                         0, 0, 0, 0, 0, 0, 0, 9};                        // table offset
  EXPECT_EQ(bytes, expected);
  // The exact bytes must also read back as an empty dictionary.
  EXPECT_TRUE(Read(bytes).empty());
}

// The object that holds the value stored under key "v" in a one-entry document:
// the dictionary, its key, then the value.
std::vector<uint8_t> ValueObject(const gAny& value) {
  // With one key, the writer places the dictionary at 8 (3 bytes) and the key "v" at 11 (2 bytes),
  // so the value starts at 13 and runs to the offset table. Only the low byte of the table offset
  // is taken, which holds because every case here is under 256 bytes.
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(gDict{{"v", value}}));
  // header 8, dict 3 (D1, key ref, value ref), key 2 (51 'v')
  const std::size_t tableOffset = bytes[bytes.size() - 1];
  return std::vector<uint8_t>(bytes.begin() + 13, bytes.begin() + tableOffset);
}

struct LayoutCase {
  const char* name;
  gAny value;
  std::vector<uint8_t> object;
};

// Non-negative integers take the smallest of 1, 2 or 4 bytes, while negatives always take 8 bytes
// (0x13). A float is widened to an 8-byte double. Text of 15 bytes or more takes 0x5F plus an
// integer object for its length. In the array case, 0x03 refers to object 3 (dictionary 0, key 1,
// array 2, true 3).
TEST(PlistBinaryLayout, ObjectsAsWritten) {
  const LayoutCase cases[] = {
      {"int 0", gAny(int32_t{0}), {0x10, 0x00}},
      {"int 255", gAny(int32_t{255}), {0x10, 0xFF}},
      {"int 256", gAny(int32_t{256}), {0x11, 0x01, 0x00}},
      {"int 65536", gAny(int32_t{65536}), {0x12, 0x00, 0x01, 0x00, 0x00}},
      {"int -1", gAny(int32_t{-1}), {0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"short -2", gAny(int16_t{-2}), {0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
      {"int64 2^32+5", gAny(int64_t{(int64_t{1} << 32) + 5}), {0x13, 0, 0, 0, 1, 0, 0, 0, 5}},
      {"int64 2^24", gAny(int64_t{1} << 24), {0x12, 0x01, 0x00, 0x00, 0x00}},
      {"double 1.0", gAny(1.0), {0x23, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"float 1.0", gAny(1.0f), {0x23, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"true", gAny(true), {0x09}},
      {"false", gAny(false), {0x08}},
      {"date", gAny(PlistDate{}), {0x33, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"data 2", gAny(gData{'a', 'b'}), {0x42, 'a', 'b'}},
      {"text 14", gAny("abcdefghijklmn"), {0x5E, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n'}},
      {"text 15", gAny("abcdefghijklmno"),
       {0x5F, 0x10, 0x0F, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'}},
      {"utf-8 text", gAny("é"), {0x52, 0xC3, 0xA9}},
      {"array", gAny(gArray{gAny(true)}), {0xA1, 0x03, 0x09}},
  };
  // Each case is written as its own document and only the value's bytes are compared.
  for (const LayoutCase& row : cases) EXPECT_EQ(ValueObject(row.value), row.object) << row.name;
}

// Object count 31 is the dictionary plus 15 keys plus 15 values. The trailer is 32 bytes long, so
// bytes.size() - 17 is the low byte of the 8-byte object count and bytes.size() - 25 is the
// reference size.
TEST(PlistBinaryLayout, FifteenEntriesUseACountObject) {
  gDict dictionary;
  for (int i = 0; i < 15; ++i) dictionary["k" + std::to_string(i + 10)] = gAny(int32_t{i});
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(dictionary));
  EXPECT_EQ(bytes[8], 0xDF);
  EXPECT_EQ(bytes[9], 0x10);
  EXPECT_EQ(bytes[10], 0x0F);
  EXPECT_EQ(bytes[bytes.size() - 17], 31);  // object count 31: reference size 1
  EXPECT_EQ(bytes[bytes.size() - 25], 1);
  EXPECT_EQ(Read(bytes).size(), 15u);
}

// The document passes 65,535 bytes, so offsets need 3 bytes and are not widened to 4. The object
// count still fits 2-byte references. bytes.size() - 26 is the trailer's offset-size byte.
TEST(PlistBinaryLayout, ReferenceAndOffsetSizesAreNotRoundedUp) {
  // 2 + 2 x 40000 objects: references need 3 bytes, offsets 3 bytes.
  gArray texts(40000, gAny("some text"));
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(gDict{{"t", gAny(texts)}}));
  EXPECT_EQ(bytes[bytes.size() - 26], 3);  // offset size
  EXPECT_EQ(bytes[bytes.size() - 25], 2);  // 40002 objects: reference size 2
  const gDict back = Read(bytes);
  EXPECT_EQ(back.at("t").As<gArray>()->size(), 40000u);
}

TEST(PlistBinaryLayout, RoundTripKeepsEveryWrittenType) {
  const gDict original = {
      {"int", gAny(int32_t{-7})},   {"short", gAny(int16_t{300})},  {"wide", gAny(int64_t{1} << 40)},
      {"real", gAny(2.25)},         {"single", gAny(0.5f)},         {"yes", gAny(true)},
      {"text", gAny("ünïcödé")},    {"data", gAny(gData{1, 2, 3})}, {"date", gAny(PlistDate{12.5})},
      {"array", gAny(gArray{gAny(int32_t{1}), gAny(gDict{{"x", gAny("y")}})})},
  };
  const gDict back = Read(Plist::WriteBinaryDocument(gAny(original)));
  EXPECT_EQ(ValueAt<int32_t>(back, "int"), -7);
  // Every integer width reads back as int32_t, and 2^40 keeps only its low 32 bits, which are all
  // zero.
  EXPECT_EQ(ValueAt<int32_t>(back, "short"), 300);  // every integer comes back as int
  EXPECT_EQ(ValueAt<int32_t>(back, "wide"), 0);     // low 32 bits of 2^40
  EXPECT_EQ(ValueAt<double>(back, "real"), 2.25);
  EXPECT_EQ(ValueAt<double>(back, "single"), 0.5);  // reals come back as double
  EXPECT_TRUE(ValueAt<bool>(back, "yes"));
  EXPECT_EQ(ValueAt<std::string>(back, "text"), "ünïcödé");
  EXPECT_EQ(ValueAt<gData>(back, "data"), (gData{1, 2, 3}));
  EXPECT_EQ(ValueAt<PlistDate>(back, "date").secondsSince2001, 12.5);
  const gArray array = ValueAt<gArray>(back, "array");
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(ValueAt<std::string>(*array[1].As<gDict>(), "x"), "y");
}

// Binary output has no unsigned integer form, while the XML writer does write uint32_t as
// uinteger.
TEST(PlistBinaryErrors, UnsignedIntCannotBeWritten) {
  try {
    Plist::WriteBinaryDocument(gAny(gDict{{"u", gAny(uint32_t{1})}}));
    FAIL() << "written";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Plist Error: Can't serialize type unsigned int");
  }
}

// --- Hostile and broken binary input -------------------------------------------

// A document of one dictionary whose objects the test writes by hand.
// objects: the object area after the header; offsets: the offset table.
std::vector<uint8_t> Document(const std::vector<uint8_t>& objects, const std::vector<uint8_t>& offsets,
                              uint8_t offsetSize, uint8_t referenceSize, uint32_t objectCount) {
  // Builds the trailer by hand. Only the low 32 bits of the object count and the low byte of the
  // table offset are written, so the header plus the objects must stay under 256 bytes. The top
  // object is always object 0.
  std::vector<uint8_t> bytes = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  bytes.insert(bytes.end(), objects.begin(), objects.end());
  const uint64_t tableOffset = bytes.size();
  bytes.insert(bytes.end(), offsets.begin(), offsets.end());
  const uint8_t trailer[32] = {0, 0, 0, 0, 0, 0, offsetSize, referenceSize,
                               0, 0, 0, 0, static_cast<uint8_t>(objectCount >> 24), static_cast<uint8_t>(objectCount >> 16),
                               static_cast<uint8_t>(objectCount >> 8), static_cast<uint8_t>(objectCount),
                               0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(tableOffset)};
  bytes.insert(bytes.end(), trailer, trailer + 32);
  return bytes;
}

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* error;
};

// Each variant changes only the table-offset byte. 200 points past the end of the document, and 0
// leaves no object area. tooShort is 9 bytes, less than one 32-byte trailer.
TEST(PlistBinaryErrors, ExactTextsAndHostileInput) {
  std::vector<uint8_t> tableBeyondEnd = Document({0xD0}, {8}, 1, 1, 1);
  tableBeyondEnd.back() = 200;
  std::vector<uint8_t> emptyArea = Document({0xD0}, {8}, 1, 1, 1);
  emptyArea.back() = 0;
  std::vector<uint8_t> tooShort = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD0};
  const BadCase cases[] = {
      {"null byte", Document({0x00}, {8}, 1, 1, 1), "Plist: null byte encountered, unsure how to parse"},
      {"fill byte", Document({0x0F}, {8}, 1, 1, 1), "Plist: fill byte encountered, unsure how to parse"},
      {"unknown header", Document({0x0C}, {8}, 1, 1, 1), "Plist: unknown header \x0C"},
      {"uid", Document({0x80, 0x01}, {8}, 1, 1, 1), "This type is not supported"},
      {"utf-16", Document({0x61, 0x00, 0x41}, {8}, 1, 1, 1), "This type is not supported"},
      {"top not a dictionary", Document({0x09}, {8}, 1, 1, 1), "Plist: top object is not a dictionary"},
      {"key not text", Document({0xD1, 0x01, 0x01, 0x10, 0x05}, {8, 11}, 1, 1, 2),
       "Error parsing dictionary.  Key can't be parsed as a string"},
      // A key object is read like any other before it must be a text.
      {"utf-16 key", Document({0xD1, 0x01, 0x01, 0x61, 0x00, 0x41}, {8, 11}, 1, 1, 2), "This type is not supported"},
      {"null byte key", Document({0xD1, 0x01, 0x01, 0x00}, {8, 11}, 1, 1, 2),
       "Plist: null byte encountered, unsure how to parse"},
      {"table beyond the end", tableBeyondEnd, "Out of bounds getRange"},
      {"shorter than a trailer", tooShort, "Out of bounds getRange"},
      {"empty object area", emptyArea, "Plist::vecData trying to get pointer to empty std::vector"},
      {"offset beyond the objects", Document({0xD0}, {90}, 1, 1, 1), "Out of bounds getRange"},
      {"object runs past the area", Document({0xD1, 0x01, 0x02, 0x55, 'a'}, {8, 11, 11}, 1, 1, 3),
       "Out of bounds getRange"},
      {"references run past the area", Document({0xDE, 0x01}, {8}, 1, 1, 1), "Out of bounds getRange"},
      {"huge count", Document({0x4F, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}, {8}, 1, 1, 1),
       "Out of bounds getRange"},
      {"huge array count",
       Document({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {8}, 1, 8, 1),
       "Out of bounds getRange"},
      {"offset size 0", Document({0xD0}, {8}, 0, 1, 1), "Plist: offset or reference size out of range"},
      {"reference size 9", Document({0xD0}, {8}, 1, 9, 1), "Plist: offset or reference size out of range"},
      {"array holding itself", Document({0xD1, 0x01, 0x02, 0x51, 'a', 0xA1, 0x02}, {8, 11, 13}, 1, 1, 3),
       "Plist: objects nested too deeply"},
      {"dictionary holding itself", Document({0xD1, 0x01, 0x00, 0x51, 'a'}, {8, 11}, 1, 1, 2),
       "Plist: objects nested too deeply"},
  };
  // Error texts are compared character for character, so any change to a message in the reader
  // breaks these rows.
  for (const BadCase& row : cases) EXPECT_EQ(ReadError(row.bytes), row.error) << row.name;
}

// Regression: references were followed without a check against the object count.
TEST(PlistBinaryErrors, ObjectReferencesAtOrBeyondTheObjectCountAreRefused) {
  // First case: the value reference 2 equals the object count 2. Second case: the count 9 claims
  // more objects than the 2-entry table holds, so the check must hold against the table too. Third
  // case: 0xFF lies far beyond both.
  const BadCase cases[] = {
      {"reference at the object count", Document({0xD1, 0x01, 0x02, 0x51, 'a'}, {8, 11, 11}, 1, 1, 2),
       "Plist: object reference out of range"},
      {"reference beyond the table", Document({0xD1, 0x01, 0x02, 0x51, 'a'}, {8, 11}, 1, 1, 9),
       "Plist: object reference out of range"},
      {"reference far outside", Document({0xD1, 0x01, 0xFF, 0x51, 'a'}, {8, 11}, 1, 1, 2),
       "Plist: object reference out of range"},
  };
  for (const BadCase& row : cases) EXPECT_EQ(ReadError(row.bytes), row.error) << row.name;
}

// Regression: objects were read recursively with no bound.
TEST(PlistBinaryErrors, NestingDeeperThanAnyRealFileIsRefused) {
  // Arrays nested one in the next, each written properly by the writer.
  gAny nested(gArray{});
  // kMaxDepth + 10 arrays, each holding the next, are written by the real writer, so only the
  // depth is at fault.
  for (int i = 0; i < Plist::kMaxDepth + 10; ++i) nested = gAny(gArray{nested});
  const std::vector<uint8_t> bytes = Plist::WriteBinaryDocument(gAny(gDict{{"n", nested}}));
  EXPECT_EQ(ReadError(bytes), "Plist: objects nested too deeply");

  gAny shallow(gArray{});
  for (int i = 0; i < 100; ++i) shallow = gAny(gArray{shallow});
  // 100 nested arrays under a dictionary must still read, so kMaxDepth has to stay above that
  // depth.
  EXPECT_EQ(ReadError(Plist::WriteBinaryDocument(gAny(gDict{{"n", shallow}}))), "");
}

// The dictionary is object 0 and the key "a" is object 1. Array i sits at index i + 2 and names
// index i + 3 twice. The last array names the key text instead, ending the chain. The offsets stay
// below 256 (8 + 5 + 3 * 60 = 193), so they fit one byte.
TEST(PlistBinaryErrors, SharedContainersCannotMultiplyWithoutEnd) {
  // Each array holds the next one twice: 2^60 paths in a few hundred bytes.
  std::vector<uint8_t> objects = {0xD1, 0x01, 0x02, 0x51, 'a'};
  std::vector<uint8_t> offsets = {8, 11};
  const int levels = 60;
  for (int i = 0; i < levels; ++i) {
    offsets.push_back(static_cast<uint8_t>(8 + objects.size()));
    const uint8_t next = static_cast<uint8_t>(i + 1 < levels ? i + 3 : 1);
    objects.insert(objects.end(), {0xA2, next, next});
  }
  EXPECT_EQ(ReadError(Document(objects, offsets, 1, 1, static_cast<uint32_t>(offsets.size()))),
            "Plist: too many object references");
}

// A read that throws must not have touched the caller's dictionary. A null pointer with size 0 and
// an empty string are both refused.
TEST(PlistBinaryErrors, FailedReadLeavesTheDictionaryAsItWas) {
  gDict dictionary = {{"kept", gAny(true)}};
  const std::vector<uint8_t> bytes = Document({0x00}, {8}, 1, 1, 1);
  EXPECT_THROW(Plist::ReadFromBytes(bytes.data(), bytes.size(), dictionary), std::runtime_error);
  EXPECT_EQ(dictionary.size(), 1u);
  EXPECT_THROW(Plist::ReadFromBytes(nullptr, 0, dictionary), std::runtime_error);
  EXPECT_EQ(ReadError(std::string()), "Plist: Empty plist data");
}

TEST(PlistBinaryErrors, LaterDuplicateKeyReplacesEarlier) {
  // Worked layout: the dictionary at 8 has two entries, both with key reference 1 ("a" at 13) and
  // values 2 and 3 (integers 1 and 2 at 15 and 17). The second pair overwrites the first.
  const gDict back = Read(Document({0xD2, 0x01, 0x01, 0x02, 0x03, 0x51, 'a', 0x10, 0x01, 0x10, 0x02},
                                   {8, 13, 15, 17}, 1, 1, 4));
  EXPECT_EQ(ValueAt<int32_t>(back, "a"), 2);
}

// --- XML element table -------------------------------------------------------

std::string Wrap(const std::string& value) {
  // One key "v" under the top dictionary, so each XML case tests a single element.
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>v</key>" + value + "</dict></plist>";
}

TEST(PlistXml, ElementTable) {
  EXPECT_EQ(ValueAt<std::string>(Read(Wrap("<string>a &amp; b</string>")), "v"), "a & b");
  EXPECT_EQ(ValueAt<std::string>(Read(Wrap("<string/>")), "v"), "");
  EXPECT_EQ(ValueAt<int32_t>(Read(Wrap("<integer>-42</integer>")), "v"), -42);
  // <integer> takes the leading digits and stops at the first other character; text with no digits
  // gives 0. 4294967295 keeps its 32 bits, so it reads as -1.
  EXPECT_EQ(ValueAt<int32_t>(Read(Wrap("<integer>12abc</integer>")), "v"), 12);
  EXPECT_EQ(ValueAt<int32_t>(Read(Wrap("<integer>abc</integer>")), "v"), 0);
  EXPECT_EQ(ValueAt<int32_t>(Read(Wrap("<integer>4294967295</integer>")), "v"), -1);
  // <uinteger> is held as uint32_t and keeps the full range.
  EXPECT_EQ(ValueAt<uint32_t>(Read(Wrap("<uinteger>4294967295</uinteger>")), "v"), 4294967295u);
  EXPECT_EQ(Read(Wrap("<uinteger>7</uinteger>")).at("v").ToText(), "7");
  EXPECT_EQ(ValueAt<double>(Read(Wrap("<real>2.5e3</real>")), "v"), 2500.0);
  // Text inside <true> is ignored.
  EXPECT_TRUE(ValueAt<bool>(Read(Wrap("<true>ignored</true>")), "v"));
  EXPECT_FALSE(ValueAt<bool>(Read(Wrap("<false/>")), "v"));
  EXPECT_EQ(ValueAt<gData>(Read(Wrap("<data>YWJj</data>")), "v"), (gData{'a', 'b', 'c'}));
  EXPECT_EQ(ValueAt<PlistDate>(Read(Wrap("<date/>")), "v").secondsSince2001, 0.0);
  // 86401 is one day of 86400 seconds plus one second after the origin.
  EXPECT_EQ(ValueAt<PlistDate>(Read(Wrap("<date>2001-01-02T00:00:01Z</date>")), "v").secondsSince2001, 86401.0);
  // Regression: fields out of range overflowed the arithmetic; such a text is the origin.
  EXPECT_EQ(ValueAt<PlistDate>(Read(Wrap("<date>2001-01-01T999999:00:00Z</date>")), "v").secondsSince2001, 0.0);
  EXPECT_EQ(ValueAt<PlistDate>(Read(Wrap("<date>2001-01-01T00:99:00Z</date>")), "v").secondsSince2001, 0.0);
  // Regression: fields were read with sscanf's %d, whose result is undefined for a
  // number no int holds (glibc kept its low 32 bits, so 2^32 + 1 hours read as 1).
  const char* const outOfRange[] = {
      "2001-01-01T4294967297:00:00Z",
      "4294969298-01-01T00:00:00Z",
      "2001-4294967298-01T00:00:00Z",
      "2001-01-01T00:00:99999999999999999999999Z",
  };
  // Each text has one field too large for an int. Each must fall back to the origin instead of
  // wrapping to a small value.
  for (const char* text : outOfRange)
    EXPECT_EQ(ValueAt<PlistDate>(Read(Wrap(std::string("<date>") + text + "</date>")), "v").secondsSince2001, 0.0)
        << text;
  EXPECT_TRUE(ValueAt<gDict>(Read(Wrap("<dict/>")), "v").empty());
  EXPECT_EQ(ValueAt<gArray>(Read(Wrap("<array><true/><integer>1</integer></array>")), "v").size(), 2u);
  // In XML too, a repeated key takes the later value.
  EXPECT_EQ(ValueAt<int32_t>(Read(Wrap("<integer>1</integer><key>v</key><integer>2</integer>")), "v"), 2);
}

TEST(PlistXml, BooleanElement) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"yes", true}, {"Yes", true}, {"true", true}, {"True", true}, {"1", true},
               {"no", false}, {"0", false},  {"", false},    {"false", false}};
  // Only the listed spellings are checked. Empty text reads as false.
  for (const auto& row : cases) {
    EXPECT_EQ(ValueAt<bool>(Read(Wrap(std::string("<boolean>") + row.text + "</boolean>")), "v"), row.expected)
        << row.text;
  }
}

// Writes one value as XML and prints only its element with pugixml's raw format, so no indentation
// or declaration enters the compared text.
std::string WriteXml(const gAny& value) {
  pugi::xml_document document;
  Plist::WriteXmlDocument(document, value);
  std::ostringstream out;
  document.first_child().print(out, "", pugi::format_raw);
  return out.str();
}

TEST(PlistXml, WrittenElements) {
  EXPECT_EQ(WriteXml(gAny(0.1)), "<real>0.1</real>");
  // Reals are printed with six significant digits, so 1234567.0 becomes 1.23457e+06.
  EXPECT_EQ(WriteXml(gAny(1234567.0)), "<real>1.23457e+06</real>");
  EXPECT_EQ(WriteXml(gAny(0.25f)), "<real>0.25</real>");
  EXPECT_EQ(WriteXml(gAny(int32_t{-5})), "<integer>-5</integer>");
  EXPECT_EQ(WriteXml(gAny(int16_t{7})), "<integer>7</integer>");
  EXPECT_EQ(WriteXml(gAny(int64_t{1} << 40)), "<integer>1099511627776</integer>");
  EXPECT_EQ(WriteXml(gAny(uint32_t{4294967295u})), "<uinteger>4294967295</uinteger>");
  EXPECT_EQ(WriteXml(gAny(true)), "<true/>");
  EXPECT_EQ(WriteXml(gAny(false)), "<false/>");
  EXPECT_EQ(WriteXml(gAny("x<y")), "<string>x&lt;y</string>");
  EXPECT_EQ(WriteXml(gAny(gData{'a', 'b', 'c', 'd'})), "<data>YWJjZA==</data>");
  EXPECT_EQ(WriteXml(gAny(PlistDate{86401.0})), "<date>2001-01-02T00:00:01Z</date>");
  // Regression: a date beyond the years the text can hold (as a binary file may
  // carry) overflowed the conversion; it is written with no text.
  EXPECT_EQ(WriteXml(gAny(PlistDate{1e300})), "<date/>");
  EXPECT_EQ(WriteXml(gAny(PlistDate{-1e18})), "<date/>");
  EXPECT_EQ(WriteXml(gAny(gArray{gAny(true)})), "<array><true/></array>");
  // The keys come out sorted, "a" before "b", not in the order they were given.
  EXPECT_EQ(WriteXml(gAny(gDict{{"b", gAny(false)}, {"a", gAny(true)}})),
            "<dict><key>a</key><true/><key>b</key><false/></dict>");
  // 1234567.0 is read back rounded to 6 digits.
  EXPECT_EQ(ValueAt<double>(Read(Wrap(WriteXml(gAny(1234567.0)))), "v"), 1234570.0);
}

TEST(PlistXml, ErrorTexts) {
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"parse", "<plist><dict>", "Plist: XML parsed with error Start-end tags mismatch"},
      {"key expected", Wrap("<string>x</string><string>y</string>"),
       "Plist: XML dictionary key expected but not found"},
      {"last key", "<plist><dict><key>last</key></dict></plist>",
       "Plist: XML dictionary value expected for key lastbut not found"},
      {"two keys", "<plist><dict><key>first</key><key>second</key><true/></dict></plist>",
       "Plist: XML dictionary value expected for key firstbut found another key node"},
      {"unknown element", Wrap("<float>1</float>"), "Plist: XML unknown node type float"},
      {"top not a dictionary", "<plist><array/></plist>", "Plist: top object is not a dictionary"},
      {"no plist element", "<other/>", "Plist: top object is not a dictionary"},
  };
  // Texts are compared whole, including the exact spacing of each message.
  for (const auto& row : cases) EXPECT_EQ(ReadError(row.text), row.error) << row.name;
  try {
    // A gAny that holds nothing cannot be written and raises the "empty" type name.
    WriteXml(gAny(gDict{{"x", gAny()}}));
    FAIL() << "written";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Plist Error: Can't serialize type empty");
  }
}

TEST(PlistXml, DeepNestingIsRefused) {
  std::string text = "<plist><dict><key>v</key>";
  // The XML reader enforces the same kMaxDepth as the binary one.
  for (int i = 0; i < Plist::kMaxDepth + 5; ++i) text += "<array>";
  for (int i = 0; i < Plist::kMaxDepth + 5; ++i) text += "</array>";
  text += "</dict></plist>";
  EXPECT_EQ(ReadError(text), "Plist: objects nested too deeply");
}

// --- Base64 ------------------------------------------------------------------

TEST(Base64, PaddingOfTheLastGroup) {
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
               {std::string("\0\xff\xfe", 3), "AP/+"}};
  for (const auto& row : cases) {
    // Each row is encoded and then decoded back to the same bytes.
    EXPECT_EQ(Base64::Encode(row.bytes.data(), row.bytes.size()), row.text);
    const std::vector<char> decoded = Base64::Decode(row.text);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), row.bytes) << row.text;
  }
}

TEST(Base64, BrokenLinesAndStrangersAreSkipped) {
  std::string bytes;
  // i * 7 wraps past 127, so the bytes cover the full range of char.
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 7);
  const std::string text = Base64::Encode(bytes.data(), bytes.size());
  std::string broken = "\n\t";
  // The encoded text is cut into 20-character lines separated by newlines, tabs and spaces. Decode
  // must skip every character outside the alphabet.
  for (std::size_t i = 0; i < text.size(); i += 20) broken += text.substr(i, 20) + "\n\t   ";
  const std::vector<char> decoded = Base64::Decode(broken.c_str());
  EXPECT_EQ(std::string(decoded.begin(), decoded.end()), bytes);
  // The first "=" ends the text; a lone sixth character gives nothing.
  const std::vector<char> stopped = Base64::Decode("YQ==YWJj");
  EXPECT_EQ(std::string(stopped.begin(), stopped.end()), "a");
  // A single character carries only 6 bits, less than one byte, so nothing is produced.
  EXPECT_TRUE(Base64::Decode("Y").empty());
  EXPECT_TRUE(Base64::Decode(nullptr).empty());
}

}  // namespace

namespace {

// The property lists shipped in the data tree read with the engine's codec, and
// what it writes from them reads back the same.
TEST(PlistShippedData, EditionsAndSettingsRead) {
  // Each shipped file is read, written as binary, read again, and both results are printed as XML.
  for (const char* path : {"Resources/data/share/main/other/editions.plist", "Resources/game.plist"}) {
    std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/" + path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gDict top;
    Plist::ReadFromBytes(text.data(), text.size(), top);
    EXPECT_FALSE(top.empty()) << path;
    const std::vector<uint8_t> binary = Plist::WriteBinaryDocument(gAny(top));
    gDict back;
    Plist::ReadFromBytes(binary.data(), binary.size(), back);
    EXPECT_EQ(back.size(), top.size()) << path;
    // Comparing the printed XML covers every nested value and type, which the top-level size check
    // alone would miss.
    EXPECT_EQ(WriteXml(gAny(back)), WriteXml(gAny(top))) << path;
  }
}

}  // namespace
