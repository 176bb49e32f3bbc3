/*
 * Checks the text helpers against expected results: splitting on one separator, replacing every
 * occurrence of a pattern, and converting numbers and booleans to and from strings.
 */
#include "engine/core/JCText.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using namespace QOR;

TEST(JCTextTest, Split) {
  struct Case {
    const char* text;
    bool drop;
    std::deque<std::string> pieces;
  };
  // With drop set, the separator is left out; without it, the separator stays on the end of its
  // piece, and two separators in a row yield one empty piece.
  const Case cases[] = {
      {"a b", true, {"a", "b"}},
      {"a b", false, {"a ", "b"}},
      {"a  b", true, {"a", "", "b"}},
      {"a b ", true, {"a", "b"}},  // no empty last piece
      {"", true, {}},
      {" ", true, {""}},
      {"abc", true, {"abc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, ' ', c.drop), c.pieces) << '"' << c.text << '"';

  // SplitInto appends, keeping what the list held before.
  std::deque<std::string> list{"first"};
  SplitInto("x,y", ',', list, true);
  EXPECT_EQ(list, (std::deque<std::string>{"first", "x", "y"}));
}

TEST(JCTextTest, Replace) {
  std::string path = "a\\b\\c";
  ReplaceAll(path, "\\", "/");
  EXPECT_EQ(path, "a/b/c");
  std::string grow = "aa";
  ReplaceAll(grow, "a", "aa");  // searches on after the replacement: no endless loop
  EXPECT_EQ(grow, "aaaa");
  std::string same = "abc";
  // An empty pattern matches nowhere, leaving the text unchanged.
  ReplaceAll(same, "", "x");
  EXPECT_EQ(same, "abc");
  std::wstring wide = L"one\ntwo\nthree";
  ReplaceAllW(wide, L"\n", L" ");
  EXPECT_EQ(wide, L"one two three");
}

TEST(JCTextTest, Numbers) {
  EXPECT_EQ(StringToInt("12abc"), 12);
  EXPECT_EQ(StringToInt("abc"), 0);
  EXPECT_EQ(StringToInt("-45"), -45);
  EXPECT_EQ(StringToInt(nullptr), 0);
  // Too large for a signed value, yet read whole as unsigned.
  EXPECT_EQ(StringToUInt("4000000000"), 4000000000u);
  EXPECT_EQ(StringToInt("99999999999"), 2147483647);  // as the stream reads it: its limit
  EXPECT_EQ(StringToInt("-99999999999"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(StringToFloat("2.5x"), 2.5f);
  EXPECT_EQ(StringToFloat("x"), 0.0f);
  EXPECT_EQ(IntToString(-17), "-17");
  EXPECT_EQ(UIntToString(4000000000u), "4000000000");
  // Six significant digits are kept, and 0.5 shows no trailing zeros.
  EXPECT_EQ(FloatToString(3.14159265f), "3.14159");
  EXPECT_EQ(FloatToString(0.5f), "0.5");
  EXPECT_EQ(BoolToString(true), "1");
  EXPECT_EQ(BoolToString(false), "0");
  EXPECT_EQ(IntToWString(-2147483647 - 1), L"-2147483648");
}

}  // namespace
