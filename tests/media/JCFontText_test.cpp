// Fonts: layout of the hand-written fixture font (advances, kerning, per-line
// alignment, capacity), the glyph-by-glyph font's "?" fallback, the font set,
// font references, and broken font files.
#include "engine/media/fonts/JCFontText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/media/fonts/JCBitmapFont.h"
#include "engine/media/fonts/JCFontRef.h"
#include "engine/media/fonts/JCFontSet.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {
namespace {

class FontTest : public FontMediaTest {
 protected:
  void SetUp() override {
    FontMediaTest::SetUp();
    // Load refuses a null texture, so every test needs this one. A failed creation stops the test
    // here.
    texture = renderer->CreateTexture(64, 32);
    ASSERT_NE(texture, nullptr);
  }
  // Reads a file under the "fonts " key prefix from the repository. A missing file is reported
  // with its name, but the null is still returned, so the Load that takes it fails as well.
  pugi::xml_document* Description(const char* name) {
    pugi::xml_document* doc = repository->AcquireXml(std::string("fonts ") + name);
    EXPECT_NE(doc, nullptr) << name;
    return doc;
  }
  // The left edge and top of quad `q` of the last layout.
  static float Left(const JCFontText& font, int q) { return font.GetVertices()[q * 4].x; }
  // Each quad is four vertices, so q * 4 is the first vertex of quad q.
  static float Top(const JCFontText& font, int q) { return font.GetVertices()[q * 4].y; }

  JCTexture* texture = nullptr;
};

TEST_F(FontTest, LoadReadsCommonGlyphsAndKerningOfTheSecondCharacter) {
  JCFontText font;
  // Load fails on a null description and on a null texture, and a failed Load leaves the font
  // unloaded.
  EXPECT_FALSE(font.Load(static_cast<const pugi::xml_document*>(nullptr), texture, 10));
  EXPECT_FALSE(font.Load(Description("tiny_font.xml"), nullptr, 10));
  EXPECT_FALSE(font.IsLoaded());
  ASSERT_TRUE(font.Load(Description("tiny_font.xml"), texture, 10));
  EXPECT_EQ(font.GetName(), "Tiny");
  EXPECT_EQ(font.GetLineHeight(), 20);
  EXPECT_EQ(font.GetBase(), 16);
  EXPECT_EQ(font.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(font.GetAlignment(), 4);
  EXPECT_EQ(font.GetRenderFlags(), 0x2432u);
  // B's rectangle runs from pixel 10 to 18 across and ends at 10 down, over the 64 by 32 texture.
  // The A-B pair is stored on B, the second character, keyed by the first, A.
  const JCFontGlyph* b = font.FindGlyph('B');
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->leftU, 10.0f / 64.0f);
  EXPECT_FLOAT_EQ(b->rightU, 18.0f / 64.0f);
  EXPECT_FLOAT_EQ(b->bottomV, 10.0f / 32.0f);
  ASSERT_EQ(b->kerning.size(), 1u);
  EXPECT_EQ(b->kerning.at('A'), -2);
  EXPECT_EQ(font.FindGlyph('Z'), nullptr);  // the pair ending in "Z" was ignored
}

TEST_F(FontTest, KerningShiftsOnlyTheKernedQuadAndAdvancesAddUp) {
  JCFontText font;
  ASSERT_TRUE(font.Load(Description("tiny_font.xml"), texture, 10));
  // Anchor 0 adds no offset, so each quad sits at its glyph's own offsets from the origin.
  font.SetAlignment(0);
  ASSERT_EQ(font.Layout(L"AB"), 2);
  EXPECT_FLOAT_EQ(Left(font, 0), 1.0f);                 // A: xoffset 1
  EXPECT_FLOAT_EQ(Left(font, 1), 10.0f - 2.0f + 0.0f);  // B: after A's advance, kerned by -2
  // B's top is 2, its y offset, on the first line.
  EXPECT_FLOAT_EQ(Top(font, 1), 2.0f);
  EXPECT_EQ(font.TextWidth(L"AB"), 19);  // the pen ignores kerning: 10 + 9
  ASSERT_EQ(font.Layout(L"ABC"), 3);
  // C starts at 19, the sum of A's and B's advances. So B's kerning moved only B's quad and not
  // the pen.
  EXPECT_FLOAT_EQ(Left(font, 2), 19.0f);
  // A character without a glyph is skipped and keeps the previous one.
  ASSERT_EQ(font.Layout(L"AZB"), 2);
  // Z is skipped without breaking the A-B pair: B still lands at 10 - 2 = 8.
  EXPECT_FLOAT_EQ(Left(font, 1), 8.0f);
  EXPECT_EQ(font.TextWidth(L"AB\nCCCC"), 19);  // the first line only
}

TEST_F(FontTest, EachLineIsCentredOnItsOwnWidthAndTheBlockRaisedByHalfItsHeight) {
  JCFontText font;
  ASSERT_TRUE(font.Load(Description("tiny_font.xml"), texture, 10));
  // line1X and line2X are the horizontal shifts of "AB" and "C", and blockY is the vertical shift
  // of the whole two-line block.
  struct Row {
    int anchor;
    float line1X, line2X, blockY;
  };
  const Row rows[] = {
      {0, 0.0f, 0.0f, 0.0f},      {1, -9.5f, -3.5f, 0.0f},     {2, -19.0f, -7.0f, 0.0f},
      {3, 0.0f, 0.0f, -20.0f},    {4, -9.5f, -3.5f, -20.0f},   {5, -19.0f, -7.0f, -20.0f},
      {6, 0.0f, 0.0f, -40.0f},    {7, -9.5f, -3.5f, -40.0f},   {8, -19.0f, -7.0f, -40.0f},
  };
  // The column is anchor % 3 and the row is anchor / 3. For anchor 4, "AB" (19 wide) moves by
  // -9.5, "C" (7 wide) by -3.5, and the two 20-high lines together by -20.
  for (const Row& row : rows) {
    font.SetAlignment(row.anchor);
    ASSERT_EQ(font.Layout(L"AB\nC"), 3) << row.anchor;
    // A adds its x offset 1 and y offset 2. C, on the second line, is 20 lower: one line height.
    EXPECT_FLOAT_EQ(Left(font, 0), row.line1X + 1.0f) << row.anchor;
    EXPECT_FLOAT_EQ(Top(font, 0), row.blockY + 2.0f) << row.anchor;
    EXPECT_FLOAT_EQ(Left(font, 2), row.line2X) << row.anchor;
    EXPECT_FLOAT_EQ(Top(font, 2), row.blockY + 20.0f + 2.0f) << row.anchor;
  }
}

TEST_F(FontTest, WholeTextIsOneBatchInTheTextColourAtItsPosition) {
  JCFontText font;
  ASSERT_TRUE(font.Load(Description("tiny_font.xml"), texture, 10));
  font.SetAlignment(0);
  font.SetColor(0x80FF0000u);
  const auto draws = Frame([&] { font.DrawFormat(100.0f, 50.0f, L"%s%d", L"AB", 5); });
  // "AB5": the 5 has no glyph.
  ASSERT_EQ(draws.size(), 1u);
  // Two quads, each with four vertices and six indices.
  ASSERT_EQ(draws[0].vertices.size(), 8u);
  EXPECT_EQ(draws[0].indices.size(), 12u);
  EXPECT_EQ(draws[0].texture, texture->GetHandle());
  // The first vertex is the position 100, 50 plus A's offsets 1 and 2.
  EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 101.0f);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 52.0f);
  for (const auto& v : draws[0].vertices) EXPECT_EQ(v.color, 0x80FF0000u);
}

TEST_F(FontTest, TextOfExactlyTheCapacityFitsAndOneMoreDrawsNothing) {
  JCFontText font;
  // Capacity 5: five characters fill it exactly. A sixth makes the whole text draw nothing, not a
  // cut text.
  ASSERT_TRUE(font.Load(Description("tiny_font.xml"), texture, 5));
  EXPECT_EQ(Frame([&] { font.DrawFormat(0, 0, L"%s", L"ABCAB"); }).size(), 1u);
  EXPECT_TRUE(Frame([&] { font.DrawFormat(0, 0, L"%s", L"ABCABC"); }).empty());
  EXPECT_EQ(Frame([&] { font.DrawText(0, 0, L"ABCAB"); }).size(), 1u);
  EXPECT_TRUE(Frame([&] { font.DrawText(0, 0, L"ABCABC"); }).empty());
  // Empty text, formatted or not, produces no draw.
  EXPECT_TRUE(Frame([&] { font.DrawFormat(0, 0, L""); }).empty());
  EXPECT_TRUE(Frame([&] { font.DrawText(0, 0, L""); }).empty());
}

TEST_F(FontTest, PlayerTextIsDrawnAsItStandsNeverAsAFormat) {
  JCFontText font;
  ASSERT_TRUE(font.Load(Description("tiny_font.xml"), texture, 10));
  font.SetAlignment(0);
  // "%s" typed by a player: two glyphs, and no argument is ever read.
  const auto typed = Frame([&] { font.DrawText(0, 0, std::wstring(L"%s%s%s")); });
  ASSERT_EQ(typed.size(), 1u);
  // Six glyphs of four vertices each, so the typed text is laid out character by character.
  EXPECT_EQ(typed[0].vertices.size(), 24u);
  // The same text given as an argument of a format is drawn as it stands too.
  const auto formatted = Frame([&] { font.DrawFormat(0, 0, L"%s", L"%s"); });
  ASSERT_EQ(formatted.size(), 1u);
  // The argument "%s" alone gives two quads, 8 vertices.
  EXPECT_EQ(formatted[0].vertices.size(), 8u);
}

TEST_F(FontTest, BrokenFontFileDrawsWhatItCan) {
  JCFontText font;
  ASSERT_TRUE(font.Load(Description("broken_font.xml"), texture, 10));
  font.SetAlignment(0);
  ASSERT_NE(font.FindGlyph('B'), nullptr);
  // B still loads from the broken file, with an advance of 0.
  EXPECT_EQ(font.FindGlyph('B')->xadvance, 0);
  EXPECT_EQ(font.FindGlyph('C')->kerning.size(), 1u);  // the pair without "first"
  // D has no glyph, leaving three quads. C starts at 10, because B adds nothing to the pen.
  ASSERT_EQ(font.Layout(L"ABCD"), 3);
  EXPECT_FLOAT_EQ(Left(font, 2), 10.0f);
  EXPECT_EQ(Frame([&] { font.DrawText(0, 0, L"ABCD"); }).size(), 1u);

  JCBitmapFont bitmap(Description("broken_font.xml"), texture, 10);
  EXPECT_TRUE(bitmap.IsLoaded());
  // The bitmap font reports a capacity of 600, although 10 was passed.
  EXPECT_EQ(bitmap.GetCapacity(), 600);
  EXPECT_EQ(bitmap.GetWidthValue(), 20);
  EXPECT_EQ(bitmap.DrawChar(L'D', 0, 0), 0);  // no glyph and no "?": nothing
  // "ABCD" still draws, with D left out.
  EXPECT_FALSE(Frame([&] { bitmap.DrawText(0, 0, L"ABCD"); }).empty());
}

// Font files are data: numbers at the ends of the integer range (ids, places,
// sizes, advances, the line height) must not overflow the layout's arithmetic.
TEST_F(FontTest, HugeNumbersInAFontFileNeverOverflow) {
  pugi::xml_document doc;
  // The first glyph's id is one past the 32-bit range, and all its numbers are INT32_MAX. A's
  // place, width and x offset are INT32_MIN, and its advance is INT32_MAX.
  ASSERT_TRUE(doc.load_string(R"(<font><common lineHeight="2147483647" scaleW="64" scaleH="32"/><chars>)"
                              R"(<char id="4294967296" x="2147483647" y="2147483647" width="2147483647")"
                              R"( height="2147483647" xoffset="2147483647" yoffset="2147483647" xadvance="2147483647"/>)"
                              R"(<char id="65" x="-2147483648" y="0" width="-2147483648" height="10" xoffset="-2147483648")"
                              R"( yoffset="0" xadvance="2147483647"/></chars></font>)"));
  JCFontText font;
  ASSERT_TRUE(font.Load(&doc, texture, 10));
  // Three advances of INT32_MAX stop at INT32_MAX instead of wrapping.
  EXPECT_EQ(font.TextWidth(L"AAA"), 2147483647);
  font.SetAlignment(8);
  // Anchor 8 raises the text by the whole height of three INT32_MAX lines, computed as a float
  // beyond the int range.
  EXPECT_LT(font.AlignOffsetY(L"A\nA\nA"), -2147483647.0f);
  EXPECT_EQ(Frame([&] { font.DrawText(0, 0, L"AA\nA"); }).size(), 1u);

  JCBitmapFont bitmap(&doc, texture, 10);
  // Spacings of INT32_MAX are added on top of the file's numbers, and the sums are clamped too.
  bitmap.SetLineSpacing(2147483647);
  bitmap.SetLetterSpacing(2147483647);
  EXPECT_EQ(bitmap.TextWidth(L"AAA"), 2147483647);
  bitmap.SetAlignment(8);
  // Three lines of the largest height: the whole block's height, clamped.
  EXPECT_EQ(bitmap.AlignOffsetY(L"A\nA\nA"), INT32_MIN);
  EXPECT_FALSE(Frame([&] { bitmap.DrawText(2147483647, 2147483647, L"AA\nA\nA"); }).empty());
}

// The bitmap font's offsets for every anchor of the 3 by 3 grid, with line
// heights and widths at the ends of int: worked out as 64-bit numbers and
// clamped to int, never by negating the smallest int.
TEST_F(FontTest, BitmapFontOffsetsAtTheEndsOfIntAreClampedForEveryAnchor) {
  // Works the expected offsets out in 64 bits and clamps only once, at the end.
  const auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // Column (x) or row (y) of the anchor: 0 none, 1 half the size back, 2 all of it.
  const auto offset = [&](int64_t size, int step) { return clamp(step == 0 ? 0 : step == 1 ? -(size / 2) : -size); };
  struct Case {
    const char* lineHeight;
    const wchar_t* text;
    int64_t height;
  };
  // height is the line height times the number of lines, as a 64-bit number. For example,
  // -1073741824 * 2 = -2147483648 and 2147483647 * 2 = 4294967294.
  const Case cases[] = {
      {"-2147483648", L"A", INT64_C(-2147483648)},
      {"-1073741824", L"A\nA", INT64_C(-2147483648)},
      {"2147483647", L"A", INT64_C(2147483647)},
      {"2147483647", L"A\nA", INT64_C(4294967294)},
      {"-2147483648", L"A\nA\nA", INT64_C(-6442450944)},
      {"7", L"A\nA", INT64_C(14)},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    const std::string xml = std::string(R"(<font><common lineHeight=")") + c.lineHeight +
                            R"(" scaleW="64" scaleH="32"/><chars><char id="65" x="0" y="0" width="4" height="4")"
                            R"( xoffset="0" yoffset="0" xadvance="5"/></chars></font>)";
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    JCBitmapFont font(&doc, texture, 10);
    // Negative line heights are kept as read.
    ASSERT_EQ(font.GetLineHeight(), std::stoi(c.lineHeight));
    for (int anchor = 0; anchor < 9; ++anchor) {
      SCOPED_TRACE(std::string(c.lineHeight) + " anchor " + std::to_string(anchor));
      font.SetAlignment(anchor);
      // Take line height INT32_MIN, one line and a bottom-row anchor (6 to 8): the offset is
      // -(-2147483648) = 2147483648, which clamps to INT32_MAX. The width of "A" is its advance 5,
      // so the middle column gives -(5 / 2) = -2 by integer division.
      EXPECT_EQ(font.AlignOffsetY(c.text), offset(c.height, anchor / 3));
      EXPECT_EQ(font.AlignOffsetX(c.text), offset(5, anchor % 3));
      EXPECT_FALSE(Frame([&] { font.DrawText(100, 100, c.text); }).empty());
    }
  }
  // Widths at the ends of int, from letter spacings that large.
  pugi::xml_document doc;
  // A glyph with no place, under a common element without a texture size, still loads.
  ASSERT_TRUE(doc.load_string(R"(<font><common lineHeight="10"/><chars><char id="65" width="4" height="4")"
                              R"( xadvance="5"/></chars></font>)"));
  JCBitmapFont font(&doc, texture, 10);
  for (const int spacing : {INT32_MIN, INT32_MAX}) {
    font.SetLetterSpacing(spacing);
    const int64_t width = font.TextWidth(L"AA");
    // The width of "AA" is clamped to whichever end of int the spacing pushes it towards.
    EXPECT_EQ(width, spacing < 0 ? INT32_MIN : INT32_MAX);
    for (int anchor = 0; anchor < 9; ++anchor) {
      SCOPED_TRACE("spacing " + std::to_string(spacing) + " anchor " + std::to_string(anchor));
      font.SetAlignment(anchor);
      EXPECT_EQ(font.AlignOffsetX(L"AA"), offset(width, anchor % 3));
    }
  }
}

TEST_F(FontTest, BitmapFontDrawsQuestionMarkForMissingGlyphsAndSpacesLetters) {
  JCBitmapFont font(Description("tiny_font.xml"), texture, 10);
  EXPECT_EQ(font.GetLineHeight(), 20);
  // Z has no glyph, so its advance is 0. DrawChar still draws the "?" glyph in its place and
  // returns 6.
  EXPECT_EQ(font.GlyphAdvance(L'Z'), 0);
  std::vector<struct JCRecordingDevice::Draw> draws = Frame([&] { EXPECT_EQ(font.DrawChar(L'Z', 10, 10), 6); });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 10.0f);
  // The y of 12 is 10 plus the glyph's y offset 2. The quad is 6 wide, and its left U is pixel 30
  // over 64.
  EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 12.0f);
  EXPECT_FLOAT_EQ(draws[0].vertices[1].x - draws[0].vertices[0].x, 6.0f);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 30.0f / 64.0f);

  EXPECT_EQ(font.TextWidth(L"AB"), 19);
  font.SetLetterSpacing(2);
  // Each letter gets the spacing after it. The widest line, AB, is 10 + 2 + 9 + 2 = 23.
  EXPECT_EQ(font.TextWidth(L"AB\nC"), 23);
  font.SetAlignment(1);
  // Anchor 1 centres by -(23 / 2) = -11, by integer division. Anchor 5 is the right column and
  // middle row: -23 across, and half of two 20-high lines, -20, up.
  EXPECT_EQ(font.AlignOffsetX(L"AB"), -11);
  font.SetAlignment(5);
  EXPECT_EQ(font.AlignOffsetX(L"AB"), -23);
  EXPECT_EQ(font.AlignOffsetY(L"A\nB"), -20);
  // Formatted, and cut texts draw nothing.
  JCBitmapFont small(Description("tiny_font.xml"), texture, 1);
  // 700 characters are more than the font takes, so nothing is drawn.
  EXPECT_TRUE(Frame([&] { small.DrawFormat(0, 0, L"%s", std::wstring(700, L'A').c_str()); }).empty());
  EXPECT_FALSE(Frame([&] { small.DrawFormat(0, 0, L"%d", 5); }).empty());  // "5" shows as "?"
  // 599 characters still draw and 600 draw nothing, even though 1 was passed as the capacity.
  EXPECT_FALSE(Frame([&] { small.DrawText(0, 0, std::wstring(599, L'A').c_str()); }).empty());
  EXPECT_TRUE(Frame([&] { small.DrawText(0, 0, std::wstring(600, L'A').c_str()); }).empty());
}

TEST_F(FontTest, FontSetKeepsTheFirstOfTwoEqualNamesAndSkipsIncompleteEntries) {
  JCFontSet fonts;
  EXPECT_FALSE(fonts.Load("fonts missing.xml"));
  ASSERT_TRUE(fonts.Load("fonts fonts.xml"));
  EXPECT_EQ(fonts.Size(), 2u);
  ASSERT_NE(fonts.Find("tiny"), nullptr);
  // Find takes the key from the set file, while GetName gives the name inside the font file.
  EXPECT_EQ(fonts.Find("tiny")->GetName(), "Tiny");
  EXPECT_EQ(fonts.Find("tiny")->GetCapacity(), 600);
  ASSERT_NE(fonts.Find("broken"), nullptr);
  EXPECT_EQ(fonts.Find("no_xml"), nullptr);
  // Each font in the set holds its image, 8 pixels wide, until ReleaseTextures hands back the
  // default texture.
  JCTexture* held = fonts.Find("tiny")->GetTexture();
  EXPECT_NE(held, renderer->GetDefaultTexture());
  EXPECT_EQ(held->GetWidth(), 8);
  fonts.ReleaseTextures();
  EXPECT_EQ(fonts.Find("tiny")->GetTexture(), renderer->GetDefaultTexture());
  // fonts.xml, both BMFont files and the image once both fonts gave it back: nobody holds anything.
  EXPECT_EQ(repository->ReleaseUnused(), 4);
}

TEST_F(FontTest, FontReferenceReadsNameColourAndAnchor) {
  JCFontSet fonts;
  ASSERT_TRUE(fonts.Load("fonts fonts.xml"));
  pugi::xml_document doc;
  // a names a font, a colour and an anchor. b names a font the set lacks. c has no attributes.
  ASSERT_TRUE(doc.load_string(R"(<w><a fntName="tiny" fntColor="FF00FF00" fntHotSpot="HS_UL"/>)"
                              R"(<b fntName="none"/><c/></w>)"));
  JCFontRef a;
  a.Load(doc.child("w").child("a"), fonts);
  EXPECT_TRUE(a.IsValid());
  EXPECT_EQ(a.font, fonts.Find("tiny"));
  // fntColor is read as hexadecimal, and HS_UL becomes anchor 0.
  EXPECT_EQ(a.color, 0xFF00FF00u);
  EXPECT_EQ(a.anchor, 0);
  JCFontRef b;
  b.Load(doc.child("w").child("b"), fonts);
  // An unknown name leaves the reference invalid but keeps the name, with white and anchor 4 as
  // defaults.
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.fontName, "none");
  EXPECT_EQ(b.color, 0xFFFFFFFFu);
  EXPECT_EQ(b.anchor, 4);
  JCFontRef c;
  c.Load(doc.child("w").child("c"), fonts);
  EXPECT_TRUE(c.fontName.empty());
}

}  // namespace
}  // namespace QOR
