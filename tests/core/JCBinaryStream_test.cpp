/*
 * Round-trips values through a file-backed JCBinaryStream. Each test writes to its own temporary
 * file, then checks the raw bytes or reads the values back. It also checks that reading past the
 * end, using a closed stream, or giving an oversized string length all yield empty results.
 */
#include "engine/core/JCBinaryStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/core/ResourceFixture.h"

namespace {

using QOR::JCBinaryStream;

class JCBinaryStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is named after the running test so that tests never share a file, and TearDown
    // removes it even when an assertion fails.
    path_ = (std::filesystem::temp_directory_path() /
             ("qor_stream_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bin"))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path_;
};

TEST_F(JCBinaryStreamTest, WritesTheGivenBytes) {
  JCBinaryStream out;
  ASSERT_TRUE(out.OpenWrite(path_));
  out.WriteString("abc");
  out.WriteInt32(-2);
  out.WriteByte(0x7F);
  out.Close();
  // The explicit length of 12 is needed because the literal holds zero bytes. The bytes are a
  // four-byte little-endian length of 3, then the text, then -2 in two's complement, then the
  // byte.
  EXPECT_EQ(qor_test::ReadFile(path_), std::string("\x03\x00\x00\x00" "abc" "\xFE\xFF\xFF\xFF" "\x7F", 12));

  JCBinaryStream in;
  ASSERT_TRUE(in.OpenRead(path_));
  EXPECT_EQ(in.ReadString(), "abc");
  EXPECT_EQ(in.ReadInt32(), -2);
  EXPECT_EQ(in.ReadByte(), 0x7F);
  EXPECT_EQ(in.ReadInt32(), 0);  // past the end
  char byte = 0;
  EXPECT_FALSE(in.ReadBytes(&byte, 1));
}

TEST_F(JCBinaryStreamTest, DoesNothingWhileClosed) {
  JCBinaryStream stream;
  stream.WriteInt32(5);
  stream.WriteString("x");
  EXPECT_EQ(stream.ReadInt32(), 0);
  EXPECT_EQ(stream.ReadString(), "");
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_FALSE(stream.OpenRead(path_ + ".missing"));
}

TEST_F(JCBinaryStreamTest, RefusesTextLongerThanTheFile) {
  JCBinaryStream out;
  ASSERT_TRUE(out.OpenWrite(path_));
  // Read back as an unsigned length this is 0xFFFFFFFF, far more than the single byte that
  // follows.
  out.WriteInt32(-1);  // declares 4 GiB of text
  out.WriteByte('a');
  out.Close();
  JCBinaryStream in;
  ASSERT_TRUE(in.OpenRead(path_));
  EXPECT_EQ(in.ReadString(), "");
}

}  // namespace
