// The one way the screens fill a text of the data with a value: every shipped
// format renders as the engine's formatter renders it, and no format, shipped
// or modded, can make it read an argument that was not passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/JCFormatWide.h"
#include "game/screens/gcScreenSupport.h"

namespace {

using QOR::screens::FormatInt;
using QOR::screens::FormatText;

// The conversion letter of the first conversion of a format ("%05ld" gives
// 'd'), or 0 without one.
wchar_t FirstConversion(const std::wstring& format) {
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != L'%') continue;
    size_t j = i + 1;
    if (format[j] == L'%') {
      i = j;
      continue;
    }
    while (j < format.size() && (format[j] == L'0' || (format[j] >= L'1' && format[j] <= L'9') || format[j] == L'.')) ++j;
    if (j < format.size() && format[j] == L'l') ++j;
    return j < format.size() ? format[j] : 0;
  }
  return 0;
}

// Every text of the shipped string tables that holds a "%".
std::vector<std::wstring> ShippedFormats() {
  std::vector<std::wstring> formats;
  pugi::xml_document strings;
  const std::string path = std::string(QOR_TEST_SOURCE_DIR) + "/Resources/data/en/strings.xml";
  EXPECT_TRUE(strings.load_file(path.c_str())) << path;
  for (const pugi::xpath_node& data : strings.select_nodes("//Row/Cell[2]/Data")) {
    const std::wstring text = pugi::as_wide(data.node().text().as_string());
    if (text.find(L'%') != std::wstring::npos) formats.push_back(text);
  }
  return formats;
}

std::wstring Engine(const std::wstring& format, size_t capacity, int32_t value) {
  std::vector<wchar_t> buffer(capacity + 1, L'\0');
  QOR::FormatWide(buffer.data(), capacity, format.c_str(), value);
  return buffer.data();
}

std::wstring Engine(const std::wstring& format, size_t capacity, const std::wstring& value) {
  std::vector<wchar_t> buffer(capacity + 1, L'\0');
  QOR::FormatWide(buffer.data(), capacity, format.c_str(), value.c_str());
  return buffer.data();
}

TEST(ScreenFormatsTest, EveryShippedFormatRendersAsTheEngineFormatterRendersIt) {
  const std::vector<std::wstring> formats = ShippedFormats();
  // The texts the screens fill are among them.
  for (const wchar_t* known : {L"Delete player %ls?", L"Level %d", L"Best: %ls", L"This time: %ls", L"%d pins",
                               L"Hello, %s!", L"Unlock %ls", L"Total of the packs: %d", L"Bonus +%d",
                               L"%d coins to spend in the shop.",
                               L"Score %d more points in this pack to open the next one."}) {
    EXPECT_NE(std::find(formats.begin(), formats.end(), known), formats.end()) << known;
  }
  const int32_t numbers[] = {0, 7, -42, 123456, INT32_MAX, INT32_MIN};
  const std::wstring texts[] = {L"", L"Ann", L"Zo\u00eb \u540d", L"100%s %d", std::wstring(300, L'w')};
  for (const std::wstring& format : formats) {
    const wchar_t conversion = FirstConversion(format);
    // The capacities the screens use: a label's 256, the confirm's 512, a
    // throw word's own length and five.
    for (const size_t capacity : {size_t{256}, size_t{512}, format.size() + 5}) {
      if (conversion == L's') {
        for (const std::wstring& text : texts) {
          EXPECT_EQ(FormatText(format, text, capacity), Engine(format, capacity, text)) << format.c_str();
        }
      } else {
        ASSERT_TRUE(conversion == L'd' || conversion == L'i' || conversion == L'u') << format.c_str();
        for (const int32_t number : numbers) {
          EXPECT_EQ(FormatInt(format, number, capacity), Engine(format, capacity, number)) << format.c_str();
        }
      }
    }
  }
}

TEST(ScreenFormatsTest, FormatsFillOneValueAndReadNothingElse) {
  struct Case {
    const wchar_t* format;
    bool number;
    int64_t value;
    const wchar_t* text;
    size_t capacity;
    const wchar_t* shown;
  };
  constexpr size_t kAny = QOR::screens::kNoCapacityLimit;
  const Case cases[] = {
      {L"%s pins", true, 7, nullptr, kAny, L"7 pins"},        // a text's conversion takes a number
      {L"Level %d", false, 0, L"two", kAny, L"Level two"},    // and a number's a text
      {L"%d/%d", true, 5, nullptr, kAny, L"5/%d"},            // nothing to fill a second one
      {L"%ls and %ls", false, 0, L"a", kAny, L"a and %ls"},
      {L"%05d", true, -42, nullptr, kAny, L"-0042"},          // zeros after the sign
      {L"%5d", true, -42, nullptr, kAny, L"  -42"},
      {L"%05s", false, 0, L"ab", kAny, L"   ab"},            // texts are padded with blanks
      {L"%.3ld!", true, 12, nullptr, kAny, L"12!"},           // precision and "l" skipped
      {L"%x%d", true, 3, nullptr, kAny, L"x3"},               // an unknown conversion writes its letter
      {L"100%%", true, 1, nullptr, kAny, L"100%"},
      {L"end%", true, 1, nullptr, kAny, L"end"},             // a conversion cut off writes nothing
      {L"%d", true, 12345, nullptr, 4, L"123"},               // at most capacity - 1 characters
      {L"%d", true, INT64_MIN, nullptr, kAny, L"-9223372036854775808"},
      {L"%99999999999d", true, 1, nullptr, 8, L"       "},   // a huge width is cut at the capacity
      {L"", true, 1, nullptr, kAny, L""},
  };
  for (const Case& c : cases) {
    const std::wstring shown = c.number ? FormatInt(c.format, c.value, c.capacity) : FormatText(c.format, c.text, c.capacity);
    EXPECT_EQ(shown, c.shown) << c.format;
  }
}

}  // namespace
