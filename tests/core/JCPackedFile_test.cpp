/*
 * Tests JCPackedFile, which reads a file that is either packed (it starts with a magic and a
 * header) or plain, through Open, GetSize, ReadAll and Close. Fixtures are found by FixturePath.
 * The packed fixtures hold PackedText output, so the expected bytes are rebuilt here, not stored.
 */
#include "engine/core/JCPackedFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/ResourceFixture.h"

namespace {

using QOR::JCPackedFile;
using qor_test::FixturePath;

// Each line is 32 characters while i stays under 10000, so 200 lines give 6400 bytes.
std::string PackedText(size_t lines) {
  std::string text;
  char line[64] = {};
  for (size_t i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "line %04zu of the packed fixture\n", i);
    text += line;
  }
  return text;
}

TEST(JCPackedFileTest, ReadsPackedAndPlainFiles) {
  struct Case {
    const char* file;
    bool packed;
    std::string content;
  };
  const std::string text = PackedText(200);
  const Case cases[] = {
      {"data/packed/hello.qor", true, text},
      {"data/packed/best.qor", true, text.substr(0, 1000)},
      {"data/packed/best9.qor", true, text},
      {"data/packed/tiny.bin", false, "abc"},  // shorter than the magic: plain
      {"data/packed/plain.bin", false, "qorLZO is not the magic"},
      {"main.txt", false, "main entry text\n"},
  };
  for (const Case& c : cases) {
    JCPackedFile file;
    ASSERT_TRUE(file.Open(FixturePath(c.file))) << c.file;
    EXPECT_EQ(file.IsPacked(), c.packed) << c.file;
    ASSERT_EQ(file.GetSize(), c.content.size()) << c.file;
    // One spare byte filled with 0xEE: if it survives, ReadAll wrote exactly GetSize bytes.
    std::vector<uint8_t> buffer(file.GetSize() + 1, 0xEE);
    // Taken before ReadAll to check that reading leaves the reported length unchanged.
    const uint64_t length = file.GetFileLength();
    EXPECT_TRUE(file.ReadAll(buffer.data())) << c.file;
    EXPECT_EQ(std::string(buffer.begin(), buffer.end() - 1), c.content) << c.file;
    EXPECT_EQ(buffer.back(), 0xEE) << "wrote past the size: " << c.file;
    EXPECT_EQ(file.GetFileLength(), length);
    EXPECT_TRUE(file.Close());
    // A second Close fails because nothing is open anymore.
    EXPECT_FALSE(file.Close());
  }
}

// Open refuses a missing file and a second file while one is open. ReadAll refuses a null buffer.
// A never-opened reader reads nothing and reports length 0.
TEST(JCPackedFileTest, OpenRefusesASecondFileAndMissingFiles) {
  JCPackedFile file;
  EXPECT_FALSE(file.Open(FixturePath("no/such/file")));
  ASSERT_TRUE(file.Open(FixturePath("main.txt")));
  EXPECT_FALSE(file.Open(FixturePath("main.txt")));
  EXPECT_FALSE(file.ReadAll(nullptr));
  JCPackedFile closed;
  uint8_t byte = 0;
  EXPECT_FALSE(closed.ReadAll(&byte));
  EXPECT_EQ(closed.GetFileLength(), 0u);
}

// The reader used to accept a packed file too short for its header.
TEST(JCPackedFileTest, RefusesFileShorterThanHeader) {
  // The false Close shows that the refused Open left no file open.
  JCPackedFile file;
  EXPECT_FALSE(file.Open(FixturePath("data/packed/short.qor")));
  EXPECT_FALSE(file.Close());  // nothing stays open
}

// A declared size of 4 GiB used to wrap to 0 when one was added for the
// terminator, and a large one was allocated whatever the data could hold.
TEST(JCPackedFileTest, RefusesHugeDeclaredSize) {
  JCPackedFile file;
  // A refused Open leaves GetSize at 0.
  EXPECT_FALSE(file.Open(FixturePath("data/packed/huge.qor")));
  EXPECT_EQ(file.GetSize(), 0u);
}

// These open because their headers pass, but ReadAll fails on their data and must not touch bytes
// past GetSize, which the 16 guard bytes check.
TEST(JCPackedFileTest, RefusesCorruptOrMissizedData) {
  for (const char* name : {"data/packed/corrupt.qor", "data/packed/wrongsize.qor", "data/packed/shortsize.qor"}) {
    JCPackedFile file;
    ASSERT_TRUE(file.Open(FixturePath(name))) << name;
    std::vector<uint8_t> buffer(file.GetSize() + 16, 0xEE);
    EXPECT_FALSE(file.ReadAll(buffer.data())) << name;
    for (size_t i = file.GetSize(); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << name;
  }
}

}  // namespace
