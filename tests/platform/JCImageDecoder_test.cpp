#include "engine/platform/JCImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// The fixtures are made by tests/platform/fixtures/make_images.py.
namespace QOR {
namespace {

std::vector<char> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(QOR_TEST_SOURCE_DIR) + "/tests/platform/fixtures/" + name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Channels of an ARGB word within tolerance (JPEG is lossy).
void ExpectPixel(uint32_t actual, uint32_t expected, int tolerance, size_t index) {
  for (int shift : {24, 16, 8, 0}) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    EXPECT_LE(std::abs(a - e), tolerance) << "pixel " << index << " channel at bit " << shift << ": " << std::hex
                                          << actual << " instead of " << expected;
  }
}

TEST(JCImageDecoderTest, ReadsEachLayoutOfPngAndJpegAsArgbWords) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<uint32_t> pixels;  // one word: every pixel has it
    int tolerance;
  };
  const Case cases[] = {
      {"rgba_2x2.png", 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu}, 0},
      {"rgba_interlaced_2x2.png", 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu}, 0},
      {"grey_2x2.png", 2, 2, {0xFF000000u, 0xFFFFFFFFu, 0xFF404040u, 0xFF808080u}, 0},
      {"palette_2x2.png", 2, 2, {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0xFFFF0000u}, 0},
      // 16 bits a channel keep their high bytes.
      {"rgba16_1x1.png", 1, 1, {0xFF12569Au}, 0},
      {"grey_8x8.jpg", 8, 8, {0xFF808080u}, 2},
      {"red_progressive_8x8.jpg", 8, 8, {0xFFC82828u}, 4},
      {"luma_8x8.jpg", 8, 8, {0xFF606060u}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<char> bytes = ReadFixture(c.name);
    ASSERT_FALSE(bytes.empty());
    JSImage image;
    std::string error;
    ASSERT_TRUE(JCImageDecoder::Decode(bytes.data(), bytes.size(), image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(c.width * c.height));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      ExpectPixel(image.pixels[i], c.pixels.size() == 1 ? c.pixels[0] : c.pixels[i], c.tolerance, i);
    }
    int width = 0;
    int height = 0;
    EXPECT_TRUE(JCImageDecoder::ReadSize(bytes.data(), bytes.size(), width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

// Files that anyone can edit or cut short: each is refused with a reason, the
// image handed in is left as it was, and (under the sanitizers) no byte of them
// drives the decoder into undefined behaviour.
TEST(JCImageDecoderTest, BrokenFilesAreRefusedWithoutUndefinedBehaviour) {
  const char* const files[] = {
      "huffman_overflow_9b.jpg",  // code counts of 510 symbols in one Huffman table
      "empty_idat.png",           // a data chunk of length 0
      "cut_short.png",
      "cut_short.jpg",
      "rgb_2x2.bmp",  // formats the engine does not read
      "one_2x2.gif",
  };
  std::vector<std::vector<char>> inputs;
  for (const char* name : files) {
    inputs.push_back(ReadFixture(name));
    ASSERT_FALSE(inputs.back().empty()) << name;
  }
  // Signatures alone, and a byte or two of them.
  inputs.push_back({'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'});
  inputs.push_back({'\xFF', '\xD8'});
  inputs.push_back({'\xFF'});
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i < std::size(files) ? std::string(files[i]) : "short input " + std::to_string(i));
    JSImage image;
    image.width = 3;
    image.height = 1;
    image.pixels = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(JCImageDecoder::Decode(inputs[i].data(), inputs[i].size(), image, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{1, 2, 3}));
  }
  JSImage image;
  std::string error;
  EXPECT_FALSE(JCImageDecoder::Decode(nullptr, 0, image, error));
  int width = 0;
  int height = 0;
  EXPECT_FALSE(JCImageDecoder::ReadSize(nullptr, 0, width, height));
}

// A header may claim a picture of gigabytes in a few bytes: it is refused from
// the header, whatever follows it (here: nothing that could be decoded).
TEST(JCImageDecoderTest, OversizedHeadersAreRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"wide_8193x1.jpg", 8193, 1}, {"huge_header_only.png", 4097, 4097}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<char> bytes = ReadFixture(c.name);
    ASSERT_FALSE(bytes.empty());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(JCImageDecoder::ReadSize(bytes.data(), bytes.size(), width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    JSImage image;
    std::string error;
    EXPECT_FALSE(JCImageDecoder::Decode(bytes.data(), bytes.size(), image, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_TRUE(image.pixels.empty());
  }
}

// The loader thread decodes while the main thread may decode too: good and
// broken files on several threads at once give each its own answer.
TEST(JCImageDecoderTest, DecodesOnSeveralThreadsAtOnce) {
  const std::vector<char> good = ReadFixture("red_progressive_8x8.jpg");
  const std::vector<char> bad = ReadFixture("cut_short.jpg");
  const std::vector<char> png = ReadFixture("rgba_2x2.png");
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        JSImage image;
        std::string error;
        if (!JCImageDecoder::Decode(good.data(), good.size(), image, error) || image.width != 8) ++failures[t];
        if (JCImageDecoder::Decode(bad.data(), bad.size(), image, error)) ++failures[t];
        if (!JCImageDecoder::Decode(png.data(), png.size(), image, error) || image.pixels[1] != 0xFF00FF00u) {
          ++failures[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace QOR
