#include "engine/core/JCFormatWide.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>

namespace {

using namespace QOR;

// One row: a format and the arguments both formatters get.
struct Row {
  const wchar_t* format;
  int i;
  unsigned u;
  double f;
  const wchar_t* s;
};

// Formats a row's conversions, in the order of the format, with both formatters.
template <typename Formatter>
int FormatRow(Formatter formatter, wchar_t* buffer, size_t capacity, const Row& row) {
  // Every format of the table takes its arguments in the order int, unsigned, double, text.
  return formatter(buffer, capacity, row.format, row.i, row.u, row.f, row.s);
}

TEST(FormatWideTest, MatchesTheCLibraryOnItsConversions) {
  const Row rows[] = {
      {L"%d %u %f %ls", 42, 7u, 1.5, L"abc"},
      {L"%5d|%u|%.2f|%8ls", 42, 7u, 3.14159, L"abc"},
      {L"%05d|%03u|%08.3f|%ls", 42, 7u, -2.5, L""},
      {L"%d|%u|%.0f|%2ls", -7, 4000000000u, 2.5, L"long text"},
      {L"%05d|%u|%10.4f|%ls", -42, 0u, 123.456, L"x"},
      {L"%i|%5u|%lf|%ls", INT_MIN, 123u, 1e10, L"end"},
      {L"100%% of %d|%u|%.3f|[%3ls]", 100, 1u, 0.0005, L"ab"},
      {L"Score: %d  Money: %u  Time %.1f %ls", 123456, 99u, 59.95, L"s"},
      {L"%d|%u|%12f|%10ls", 2147483647, 4294967295u, -0.0, L"wide"},
  };
  for (const Row& row : rows) {
    wchar_t ours[256] = {};
    wchar_t theirs[256] = {};
    // The engine's %s is a wide text, as %ls is for the C library: give ours the same format with %s.
    std::wstring ourFormat = row.format;
    for (size_t at = ourFormat.find(L"ls"); at != std::wstring::npos; at = ourFormat.find(L"ls", at)) {
      ourFormat.erase(at, 1);
    }
    const Row ourRow{ourFormat.c_str(), row.i, row.u, row.f, row.s};
    const int a = FormatRow(FormatWide, ours, 256, ourRow);
    const int b = FormatRow(std::swprintf, theirs, 256, row);
    EXPECT_EQ(std::wstring(ours), std::wstring(theirs)) << "format " << std::wstring(row.format).size();
    EXPECT_EQ(a, b);
  }
}

TEST(FormatWideTest, GivenCases) {
  struct Case {
    const wchar_t* format;
    int value;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"%05d", 42, L"00042"}, {L"%5d", 42, L"   42"}, {L"%d", -7, L"-7"},
      {L"%x", 42, L"x"},        {L"100%%", 0, L"100%"},  {L"%.3d", 5, L"5"},
  };
  for (const Case& c : cases) {
    wchar_t buffer[32] = {};
    FormatWide(buffer, 32, c.format, c.value);
    EXPECT_EQ(std::wstring(buffer), c.expected);
  }
  wchar_t buffer[32] = {};
  EXPECT_EQ(FormatWide(buffer, 32, L"%8s", L"abc"), 8);
  EXPECT_EQ(std::wstring(buffer), L"     abc");
  EXPECT_EQ(FormatWide(buffer, 32, L"%08s", L"abc"), 8);  // the 0 flag does not pad texts
  EXPECT_EQ(std::wstring(buffer), L"     abc");
  EXPECT_EQ(FormatWide(buffer, 32, L"%ld/%lu", 5, 6u), 3);  // "l" is skipped
  EXPECT_EQ(std::wstring(buffer), L"5/6");
  EXPECT_EQ(FormatWide(buffer, 32, L"end%"), 3);  // a lone "%" at the end writes nothing
  EXPECT_EQ(std::wstring(buffer), L"end");
}

TEST(FormatWideTest, CutAtCapacity) {
  wchar_t buffer[8] = {L'z', L'z', L'z', L'z', L'z', L'z', L'z', L'z'};
  EXPECT_EQ(FormatWide(buffer, 4, L"%d", 12345), -1);
  EXPECT_EQ(std::wstring(buffer), L"123");
  EXPECT_EQ(buffer[4], L'z');  // nothing past the capacity
  EXPECT_EQ(FormatWide(buffer, 4, L"%d", 123), 3);  // exactly fits
  EXPECT_EQ(FormatWide(buffer, 4, L"abcd"), -1);
  EXPECT_EQ(std::wstring(buffer), L"abc");
  EXPECT_EQ(FormatWide(buffer, 1, L"a"), -1);
  EXPECT_EQ(buffer[0], L'\0');
}

TEST(FormatWideTest, MissingPiecesAnswerZero) {
  wchar_t buffer[16] = {L'q'};
  EXPECT_EQ(FormatWide(nullptr, 16, L"x"), 0);
  EXPECT_EQ(FormatWide(buffer, 0, L"x"), 0);
  EXPECT_EQ(FormatWide(buffer, 16, nullptr), 0);
  EXPECT_EQ(FormatWide(buffer, 16, L"a%sb", static_cast<const wchar_t*>(nullptr)), 0);
}

// A %f conversion used to be formatted into a buffer of no stated size; a wide
// conversion must stay within the caller's capacity and never overflow.
TEST(FormatWideTest, FloatConversionIsBounded) {
  wchar_t buffer[10] = {};
  EXPECT_EQ(FormatWide(buffer, 10, L"%300.2f", 1.0), -1);
  EXPECT_EQ(std::wstring(buffer), L"         ");
  EXPECT_EQ(FormatWide(buffer, 10, L"%f", 1e300), -1);
  EXPECT_EQ(std::wstring(buffer), L"100000000");
  wchar_t large[600] = {};
  const int n = FormatWide(large, 600, L"%.1f", 1e300);
  EXPECT_EQ(n, 303);
  EXPECT_EQ(std::wstring(large).substr(0, 4), L"1000");
  EXPECT_EQ(FormatWide(buffer, 10, L"%2147483648f", 1.0), 0);  // an impossible width: nothing written
}

TEST(FormatWideTest, FormatWStringGrows) {
  std::wstring out;
  const std::wstring text(300, L'w');
  FormatWString(out, L"[%s] %d", text.c_str(), 5);
  EXPECT_EQ(out, L"[" + text + L"] 5");
  FormatWString(out, L"%d coins", 12);
  EXPECT_EQ(out, L"12 coins");
}

TEST(FormatWideTest, CrtFormatterIsBounded) {
  wchar_t buffer[6] = {};
  EXPECT_EQ(FormatWideCrt(buffer, 6, L"%.2f", 1.5), 4);
  EXPECT_EQ(std::wstring(buffer), L"1.50");
  EXPECT_EQ(FormatWideCrt(buffer, 6, L"%.2f", 12345.5), -1);
}

// A text from outside filled with one value: read as the formatter reads a
// format, but the one value is all it ever takes, so no text can make it
// read anything else or write past its capacity.
TEST(FormatWideTest, OneValueFillsTheFirstConversionAndReadsNothingElse) {
  // The value is the text, or the number when there is no text.
  struct Case {
    const wchar_t* format;
    int64_t number;
    const wchar_t* text;
    size_t capacity;
    std::wstring shown;
  };
  constexpr size_t kAny = kNoWideLimit;
  const Case cases[] = {
      {L"%s pins", 7, nullptr, kAny, L"7 pins"},            // a text's conversion takes a number
      {L"%s", 15, nullptr, kAny, L"15"},
      {L"Level %d", 0, L"two", kAny, L"Level two"},         // and a number's a text
      {L"%f", 15, nullptr, kAny, L"15"},                    // %f too: no floating point is read
      {L"%f", 0, L"x", kAny, L"x"},
      {L"%d/%d", 5, nullptr, kAny, L"5/%d"},                // nothing to fill a second one
      {L"%d and %d", 15, nullptr, kAny, L"15 and %d"},
      {L"%ls and %ls", 0, L"a", kAny, L"a and %ls"},
      {L"%s", 0, L"100%s %d", kAny, L"100%s %d"},           // the value is never a format
      {L"+%d", 15, nullptr, kAny, L"+15"},
      {L"%i points", 15, nullptr, kAny, L"15 points"},
      {L"%u", 15, nullptr, kAny, L"15"},
      {L"%04d", 15, nullptr, kAny, L"0015"},
      {L"%05d", -42, nullptr, kAny, L"-0042"},              // zeros after the sign
      {L"%5d", -42, nullptr, kAny, L"  -42"},
      {L"%05s", 0, L"ab", kAny, L"   ab"},                  // texts are padded with blanks
      {L"%05s", 7, nullptr, kAny, L"    7"},                // and so is a number in a text's place
      {L"%123d", 15, nullptr, kAny, std::wstring(121, L' ') + L"15"},
      {L"%.3ld!", 12, nullptr, kAny, L"12!"},               // precision and "l" skipped
      {L"%ld", 15, nullptr, kAny, L"15"},
      {L"%x%d", 3, nullptr, kAny, L"x3"},                   // an unknown conversion writes its letter
      {L"100%%", 1, nullptr, kAny, L"100%"},
      {L"100%% +%d", 15, nullptr, kAny, L"100% +15"},
      {L"end%", 1, nullptr, kAny, L"end"},                  // a conversion cut off writes nothing
      {L"50%", 15, nullptr, kAny, L"50"},
      {L"%", 15, nullptr, kAny, L""},
      {L"no number", 15, nullptr, kAny, L"no number"},
      {L"%d", 12345, nullptr, 4, L"123"},                   // at most capacity - 1 characters
      {L"%s", 0, L"abcdef", 4, L"abc"},
      {L"abc", 1, nullptr, 0, L""},
      {L"%d", INT64_MIN, nullptr, kAny, L"-9223372036854775808"},
      {L"%99999999999d", 1, nullptr, 8, L"       "},        // a huge width is cut at the capacity
      {L"", 1, nullptr, kAny, L""},
  };
  for (const Case& c : cases) {
    const std::wstring shown =
        c.text ? FormatWideText(c.format, c.text, c.capacity) : FormatWideInt(c.format, c.number, c.capacity);
    EXPECT_EQ(shown, c.shown) << c.format;
  }
}

}  // namespace
