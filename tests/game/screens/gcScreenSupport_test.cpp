// The one way the screens fill a text of the data with a value: every shipped
// format renders as the engine's formatter renders it. The rules for any
// other format are the engine's one-value substitution's (tests/core).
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
  for (const wchar_t* known : {L"Delete player \"%ls\"?", L"Level %d", L"Best: %ls", L"This time: %ls",
                               L"Pins down: %d",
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

}  // namespace
