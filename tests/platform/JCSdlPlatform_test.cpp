#include "engine/platform/JCSdlPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace QOR {
namespace {

struct KeyCase {
  int32_t sdlKeycode;
  int32_t virtualKey;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapTest, MapsBothWays) {
  EXPECT_EQ(JCSdlPlatform::VirtualKeyFromSdl(GetParam().sdlKeycode), GetParam().virtualKey);
  EXPECT_EQ(JCSdlPlatform::SdlKeycodeFromVirtualKey(GetParam().virtualKey), GetParam().sdlKeycode);
}

// SDL key codes are the key's character for printable keys; others carry bit 30.
constexpr int32_t kSdlScancodeBit = 1 << 30;

INSTANTIATE_TEST_SUITE_P(Keys, KeyMapTest,
                         ::testing::Values(KeyCase{'\b', 8}, KeyCase{'\r', 13}, KeyCase{27, 27},
                                           KeyCase{kSdlScancodeBit | 225, 16},   // left shift
                                           KeyCase{kSdlScancodeBit | 224, 17},   // left control
                                           KeyCase{kSdlScancodeBit | 57, 20},    // caps lock
                                           KeyCase{kSdlScancodeBit | 77, 35},    // end
                                           KeyCase{kSdlScancodeBit | 74, 36},    // home
                                           KeyCase{kSdlScancodeBit | 80, 37},    // left
                                           KeyCase{kSdlScancodeBit | 82, 38},    // up
                                           KeyCase{kSdlScancodeBit | 79, 39},    // right
                                           KeyCase{kSdlScancodeBit | 81, 40},    // down
                                           KeyCase{kSdlScancodeBit | 73, 45},    // insert
                                           KeyCase{127, 46},                     // delete
                                           KeyCase{'a', 'A'}, KeyCase{'z', 'Z'}, KeyCase{'0', '0'},
                                           KeyCase{'9', '9'}, KeyCase{' ', 32}));

struct LayoutKeyCase {
  int32_t sdlKeycode;  // the character the key types on its layout
  int32_t scancode;    // its position (SDL scan code)
  int32_t virtualKey;
};

class OtherLayoutKeyTest : public ::testing::TestWithParam<LayoutKeyCase> {};

// Regression: keys typing characters the key table did not know (the digit row
// of a French layout, the "<" and "+" keys of a German one) were dropped, so
// names could not be typed on those layouts.
TEST_P(OtherLayoutKeyTest, KeysOfOtherLayoutsTakeTheVirtualKeyOfTheirPosition) {
  EXPECT_EQ(JCSdlPlatform::VirtualKeyFromSdl(GetParam().sdlKeycode, GetParam().scancode), GetParam().virtualKey);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OtherLayoutKeyTest,
                         ::testing::Values(LayoutKeyCase{'&', 30, '1'},        // French digit row, 1
                                           LayoutKeyCase{0xE9, 31, '2'},       // French digit row, 2
                                           LayoutKeyCase{'(', 34, '5'},        // French digit row, 5
                                           LayoutKeyCase{'+', 48, 221},        // German "+" key
                                           LayoutKeyCase{'<', 100, 226},       // German "<" key
                                           LayoutKeyCase{0xE4, 52, 222},       // German umlaut a
                                           LayoutKeyCase{0x439, 20, 'Q'},      // Cyrillic short i
                                           LayoutKeyCase{'!', 0, 223},         // a character of no known position
                                           LayoutKeyCase{'a', 20, 'A'},        // the key code wins over the position
                                           LayoutKeyCase{'-', 56, 189}));

TEST(KeyMapTest, KeysWithoutAVirtualKey) {
  EXPECT_EQ(JCSdlPlatform::VirtualKeyFromSdl(kSdlScancodeBit | 300), 0);
  EXPECT_EQ(JCSdlPlatform::SdlKeycodeFromVirtualKey(255), 0);
}

TEST(SdlPlatformTest, TimeIsASteadyMillisecondCounter) {
  JCSdlPlatform platform;
  const uint32_t first = platform.NowMs();
  platform.SleepMs(2);
  EXPECT_GE(static_cast<uint32_t>(platform.NowMs() - first), 2u);
}

// Regression guard: the address reaches the opener as one argument, whatever
// it holds; no shell ever reads it.
TEST(SdlPlatformTest, OpenerGetsTheTextAsOneArgument) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qor-opener-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path record = folder / "arguments";
  const std::filesystem::path opener = folder / "xdg-open";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '" << record.string()
           << ".part' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);

  JCSdlPlatform platform;
  const std::string address = "https://example.org/a b;touch " + (folder / "pwned").string() + "&$(id)";
  EXPECT_TRUE(platform.OpenWithDesktop(address));
  EXPECT_FALSE(platform.OpenWithDesktop(""));
  setenv("PATH", oldPath.c_str(), 1);

  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, address);
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  std::filesystem::remove_all(folder);
}

TEST(SdlPlatformTest, MessageBoxesArePrintedWhenAskedTo) {
  setenv("QOR_MESSAGE_BOX", "print", 1);
  JCSdlPlatform platform;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform.ShowMessageBox(nullptr, "Warning", "No sound device"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Warning] No sound device\n");
}

}  // namespace
}  // namespace QOR

namespace QOR {
namespace {

struct Utf8Case {
  const char* bytes;
  std::u32string characters;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

// Typed text from the window system is decoded without trusting its bytes.
TEST_P(Utf8Test, DecodesValidSequencesAndSkipsBadBytes) {
  EXPECT_EQ(JCSdlPlatform::DecodeUtf8(GetParam().bytes), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test,
                         ::testing::Values(Utf8Case{"a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x82\xa1", U"a\u00e9\u65e5\U0001F0A1"},
                                           Utf8Case{"\xc0\xaf" "b", U"b"},            // overlong slash
                                           Utf8Case{"\xe0\x80\xaf" "c", U"c"},       // overlong, three bytes
                                           Utf8Case{"\xed\xa0\x80" "d", U"d"},       // a surrogate
                                           Utf8Case{"\xf4\x90\x80\x80" "e", U"e"},  // beyond U+10FFFF
                                           Utf8Case{"f\xe6\x97", U"f"},             // cut short
                                           Utf8Case{"\x80\xbf" "g\xff", U"g"},       // stray bytes
                                           Utf8Case{"", U""}));

TEST(PlatformThreadTest, OnlyTheThreadThatRanMainIsTheMainThread) {
  EXPECT_TRUE(OnMainThread());
  bool onOther = true;
  std::thread other([&onOther] { onOther = OnMainThread(); });
  other.join();
  EXPECT_FALSE(onOther);
}

}  // namespace
}  // namespace QOR
