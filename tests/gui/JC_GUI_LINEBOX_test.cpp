// The line box on the shipped field image and font, typed into with synthetic
// key events as the message pump delivers them.
#include "engine/gui/JC_GUI_LINEBOX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include <pugixml.hpp>

#include "engine/gui/JCGuiLoader.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

const std::string kField = kGuiImages + "linebox.png";  // 380 x 48
const std::string kFontXml = kFonts + "font_medium.xml";
const std::string kFontPng = kFonts + "font_medium.png";

// The field around (400, 300); its input area (4 in from each edge) is 372 x 40.
constexpr int32_t kX = 400, kY = 300;
constexpr int32_t kBackspace = 8, kTab = 9, kLeft = 37, kRight = 39, kDelete = 46;

class LineBoxTest : public GuiTest {
 protected:
  JC_GUI_LINEBOX* MakeBox(bool load = true) {
    if (tree) tree->ReleaseResources();
    tree = std::make_unique<JCGuiTree>();
    box = new JC_GUI_LINEBOX(7, kField, kFontPng, kFontXml);
    tree->AddWidget(box);
    tree->RebuildLayers();
    box->SetPosition(static_cast<float>(kX), static_cast<float>(kY), 0.0f);
    if (load) tree->LoadResources();
    return box;
  }
  void TearDown() override {
    if (tree) tree->ReleaseResources();
    tree.reset();
    GuiTest::TearDown();
  }
  // A tick, a key press typing `text` (the tree hears it as a press), its release.
  int Key(int32_t key, const std::u32string& text = U"", bool shift = false) {
    Tick();
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::KeyDown;
    event.key = key;
    event.shift = shift;
    for (size_t i = 0; i < text.size() && i < JS_PLATFORM_EVENT::kTextCapacity; ++i) event.text[i] = text[i];
    input->HandleEvent(event, nullptr);
    JS_GUI_EVENT* answer = tree->OnPointerDown();
    const int kind = answer ? answer->kind : 0;
    event.kind = JS_PLATFORM_EVENT::Kind::KeyUp;
    input->HandleEvent(event, nullptr);
    tree->OnPointerUp();
    return kind;
  }
  int Type(const std::u32string& text) {
    int kind = 0;
    for (const char32_t c : text) {
      const int32_t key = c >= U'a' && c <= U'z' ? static_cast<int32_t>(c - U'a' + 'A') : (c == U' ' ? 32 : 223);
      kind = Key(key, std::u32string(1, c));
    }
    return kind;
  }
  int Click(int32_t x, int32_t y) {
    MoveTo(*tree, x, y);
    Tick();
    JS_GUI_EVENT* event = Press(*tree);
    const int kind = event ? event->kind : 0;
    Tick();
    Release(*tree);
    return kind;
  }

  std::unique_ptr<JCGuiTree> tree;
  JC_GUI_LINEBOX* box = nullptr;
};

TEST_F(LineBoxTest, CaretMovesAndKeysEdit) {
  enum Act { kClick, kKey, kType };
  struct Step {
    const char* what;
    Act act;
    int32_t key;  // or the x of a click
    std::u32string text;
    int kind;
    std::wstring result;
    uint32_t caret;
    bool shift = false;
  };
  const std::vector<Step> steps = {
      {"typing before the field has the focus", kType, 0, U"q", 0, L"", 0},
      {"a click inside takes the focus", kClick, kX, U"", kGuiPress, L"", 0},
      {"type a", kType, 0, U"a", kGuiValueChanged, L"a", 1},
      {"type b c", kType, 0, U"bc", kGuiValueChanged, L"abc", 3},
      {"left", kKey, kLeft, U"", 0, L"abc", 2},
      {"left", kKey, kLeft, U"", 0, L"abc", 1},
      {"backspace erases before the caret", kKey, kBackspace, U"", 0, L"bc", 0},
      {"backspace at the start", kKey, kBackspace, U"", 0, L"bc", 0},
      {"left at the start", kKey, kLeft, U"", 0, L"bc", 0},
      {"right", kKey, kRight, U"", 0, L"bc", 1},
      {"delete erases at the caret", kKey, kDelete, U"", 0, L"b", 1},
      {"delete at the end", kKey, kDelete, U"", 0, L"b", 1},
      {"right at the end", kKey, kRight, U"", 0, L"b", 1},
      {"left", kKey, kLeft, U"", 0, L"b", 0},
      {"typing inserts at the caret", kType, 0, U"x", kGuiValueChanged, L"xb", 1},
      {"shift types a capital", kKey, 'Y', U"y", kGuiValueChanged, L"xYb", 2, true},
      {"tab types nothing", kKey, kTab, U"\t", 0, L"xYb", 2},
      {"a click outside drops the focus", kClick, kX + 300, U"", 0, L"xYb", 2},
      {"typing without the focus", kType, 0, U"z", 0, L"xYb", 2},
  };
  MakeBox();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    int kind = 0;
    if (step.act == kClick) kind = Click(step.key, kY);
    if (step.act == kKey) kind = Key(step.key, step.text, step.shift);
    if (step.act == kType) kind = Type(step.text);
    EXPECT_EQ(kind, step.kind);
    EXPECT_EQ(box->GetText(), step.result);
    EXPECT_EQ(box->GetCaret(), step.caret);
  }
}

TEST_F(LineBoxTest, LimitsInCharactersAndPixels) {
  struct Case {
    const char* name;
    uint32_t maxLength;
    int32_t maxPixels;
    std::wstring refused;
    float margin;  // left and right of the input area
    std::u32string typed;
    std::wstring result;
  };
  // Advances in the font: a 15, b 16, c 13; "ab" is 31 pixels wide.
  const std::vector<Case> cases = {
      {"no limits", 0, 0, L"", 4, U"abcabc", L"abcabc"},
      {"three characters", 3, 0, L"", 4, U"abcd", L"abc"},
      {"31 pixels", 0, 31, L"", 4, U"abc", L"ab"},
      {"30 pixels: each character on its own", 0, 30, L"", 4, U"abc", L"ac"},
      {"a refused blank", 0, 0, L" ", 4, U"a b", L"ab"},
      {"an input area of 40: room for twice a glyph's width", 0, 0, L"", 170, U"aa", L"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBox();
    box->SetMaxLength(c.maxLength);
    box->SetMaxPixels(c.maxPixels);
    box->SetRefusedCharacters(c.refused);
    box->SetInputArea(c.margin, 4, c.margin, 4);
    ASSERT_EQ(Click(kX, kY), kGuiPress);
    Type(c.typed);
    EXPECT_EQ(box->GetText(), c.result);
    EXPECT_EQ(box->GetCaret(), c.result.size());
  }
}

// What the field takes is what its font draws: a character the font has no
// glyph for would show as "?" and is refused, and the field says so until the
// next press that types or edits.
TEST_F(LineBoxTest, RefusesWhatItsFontCannotDraw) {
  struct Case {
    const char* name;
    std::u32string typed;
    std::wstring result;
    bool refusedAfter;  // the last press typed what the font cannot draw
  };
  const std::vector<Case> cases = {
      {"Latin letters, accented ones too", U"mix\u00e9\u00df\u00f8", L"mix\u00e9\u00df\u00f8", false},
      {"Greek", U"\u03b1\u03b2", L"", true},
      {"Cyrillic between Latin letters", U"a\u0436b", L"ab", false},
      {"Cyrillic last", U"a\u0436", L"a", true},
      {"Chinese and Japanese", U"mix\u00e9\u65e5\u672c", L"mix\u00e9", true},
      {"Hebrew", U"\u05e9\u05dc\u05d5\u05dd", L"", true},
      {"an emoji", U"a\U0001F600", L"a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBox();
    ASSERT_EQ(Click(kX, kY), kGuiPress);
    Type(c.typed);
    EXPECT_EQ(box->GetText(), c.result);
    EXPECT_EQ(box->GetCaret(), c.result.size());
    EXPECT_EQ(box->RefusedUndrawable(), c.refusedAfter);
  }
  // An erase clears the refusal; so does a new text.
  MakeBox();
  ASSERT_EQ(Click(kX, kY), kGuiPress);
  Type(U"a\u65e5");
  EXPECT_TRUE(box->RefusedUndrawable());
  Key(kBackspace);
  EXPECT_FALSE(box->RefusedUndrawable());
  Type(U"\u65e5");
  EXPECT_TRUE(box->SetText(L"b"));
  EXPECT_FALSE(box->RefusedUndrawable());
}

TEST_F(LineBoxTest, SetTextHoldsToTheLimitsOnceLoadedAndKeepsTheTextGivenBefore) {
  MakeBox(false);
  EXPECT_TRUE(box->SetText(L"Player %s"));
  tree->LoadResources();
  EXPECT_EQ(box->GetText(), L"Player %s");
  box->SetMaxLength(4);
  EXPECT_FALSE(box->SetText(L"abcde"));
  EXPECT_EQ(box->GetText(), L"Player %s");
  EXPECT_TRUE(box->SetText(L"abcd"));
  box->SetMaxLength(0);
  EXPECT_FALSE(box->SetText(std::wstring(30, L'W')));  // 720 pixels in a field of 372
  box->SetMaxPixels(40);
  EXPECT_FALSE(box->SetText(L"abc"));
  EXPECT_TRUE(box->SetText(L"ab"));
  EXPECT_EQ(box->GetCaret(), 0u);
}

// Regression: the description's TEXT was taken whatever its length and width;
// it now holds to the same limits as any text set once the box is loaded
// (length at once, width when the font and input area exist).
TEST_F(LineBoxTest, TheDescriptionsTextHoldsToTheLimits) {
  RegisterGuiTypes();
  struct Case {
    const char* attributes;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"MAXLEN='16' TEXT='Player %s'", L"Player %s"},
      {"MAXLEN='3' TEXT='abcd'", L""},                              // longer than MAXLEN
      {"MAXLEN='4' TEXT='abcd'", L"abcd"},
      {"TEXT='WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW'", L""},              // 720 pixels in a field of 372
      {"MAXLENPIX='40' TEXT='abc'", L""},                          // wider than MAXLENPIX
      {"MAXLENPIX='40' TEXT='ab'", L"ab"},
      {"MAXLEN='0' TEXT='WWWWWWWWWWWWWWW'", L"WWWWWWWWWWWWWWW"},  // 0: no length limit, 360 pixels fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    pugi::xml_document description;
    const std::string xml = "<gui><LINEBOX ID='7' TEXTURE='" + kField + "' FONT='" + kFontXml + "' FONT_TEXTURE='" +
                            kFontPng + "' " + c.attributes + "/></gui>";
    ASSERT_TRUE(description.load_string(xml.c_str()));
    if (tree) tree->ReleaseResources();
    tree = std::make_unique<JCGuiTree>();
    LoadGuiFromXml(*tree, description.document_element());
    tree->LoadResources();
    box = dynamic_cast<JC_GUI_LINEBOX*>(tree->FindById(7));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), c.text);
    EXPECT_EQ(box->GetCaret(), 0u);
  }
}

TEST_F(LineBoxTest, ALockedBoxNeverTakesTheFocus) {
  MakeBox();
  box->SetLocked(true);
  EXPECT_EQ(Click(kX, kY), 0);
  EXPECT_FALSE(box->HasFocus());
  EXPECT_EQ(Type(U"ab"), 0);
  EXPECT_EQ(box->GetText(), L"");
}

// A press off the field takes its focus, unless the field is always active
// (its window's only text field): then no press elsewhere takes it.
TEST_F(LineBoxTest, APressOffAnAlwaysActiveFieldLeavesItsFocus) {
  for (const bool always : {false, true}) {
    SCOPED_TRACE(always ? "always active" : "plain");
    MakeBox();
    box->SetAlwaysActive(always);
    ASSERT_EQ(Click(kX, kY), kGuiPress);
    Type(U"ab");
    EXPECT_EQ(Click(kX, kY + 100), 0);
    EXPECT_EQ(box->HasFocus(), always);
    Type(U"cd");
    EXPECT_EQ(box->GetText(), always ? L"abcd" : L"ab");
  }
}

// A refused character is said as a refusal until the next press that types
// or edits, as one the font cannot draw.
TEST_F(LineBoxTest, SaysARefusedCharacterUntilTheNextPress) {
  MakeBox();
  box->SetRefusedCharacters(L" -");
  ASSERT_EQ(Click(kX, kY), kGuiPress);
  Type(U"a ");
  EXPECT_TRUE(box->RefusedCharacter());
  EXPECT_FALSE(box->RefusedUndrawable());
  Type(U"b");
  EXPECT_FALSE(box->RefusedCharacter());
  Type(U"-");
  EXPECT_TRUE(box->RefusedCharacter());
  Key(kBackspace);
  EXPECT_FALSE(box->RefusedCharacter());
  Type(U" ");
  EXPECT_TRUE(box->SetText(L"c"));
  EXPECT_FALSE(box->RefusedCharacter());
  EXPECT_EQ(box->GetText(), L"c");
}

TEST_F(LineBoxTest, TypedPercentSIsShownAsTyped) {
  MakeBox();
  ASSERT_EQ(Click(kX, kY), kGuiPress);
  EXPECT_EQ(Key('5', U"%", true), kGuiValueChanged);
  EXPECT_EQ(Type(U"s"), kGuiValueChanged);
  EXPECT_EQ(box->GetText(), L"%s");
  std::vector<JSDeviceVertex> corners;
  for (const auto& draw : Frame([&] { tree->Draw(); })) {
    for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4) corners.push_back(draw.vertices[i]);
  }
  // The field, "%", "s" and the caret after them; the glyphs from the font's
  // page as they stand (x 132 and 15 of 256), not a format's output.
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_FLOAT_EQ(corners[1].u, 132.0f / 256.0f);
  EXPECT_FLOAT_EQ(corners[2].u, 15.0f / 256.0f);
  EXPECT_FLOAT_EQ(corners[3].u, 58.0f / 256.0f);  // "|"
  // Left aligned: the text starts half the font's width value (10) in from the
  // input area's left edge (400 - 186), the caret after both advances (22 + 13).
  EXPECT_FLOAT_EQ(corners[1].x, 224.0f);
  EXPECT_FLOAT_EQ(corners[3].x, 224.0f + 35.0f);
}

TEST_F(LineBoxTest, CaretBlinksWhileFocused) {
  MakeBox();
  box->SetBlinkTime(0.5f);
  FrameTime = 0.3f;
  tree->Update();
  EXPECT_FALSE(box->IsCaretVisible());  // no focus: hidden
  ASSERT_EQ(Click(kX, kY), kGuiPress);
  const struct {
    bool visible;
  } ticks[] = {{false}, {true}, {true}, {false}, {false}};  // 0.5 - 0.3 = 0.2, then -0.1: flip
  for (const auto& tick : ticks) {
    tree->Update();
    EXPECT_EQ(box->IsCaretVisible(), tick.visible);
  }
  Key(kLeft);  // a key shows the caret again
  EXPECT_TRUE(box->IsCaretVisible());
}

TEST_F(LineBoxTest, AlignmentPlacesTheText) {
  MakeBox();
  const struct {
    int32_t hotSpot, alignment;
    float x;
  } cases[] = {{3, 3, -176.0f}, {0, 3, -176.0f}, {4, 4, 0.0f}, {7, 4, 0.0f}, {5, 5, 196.0f}, {8, 5, 196.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hotSpot);
    box->SetAlignment(c.hotSpot);
    EXPECT_EQ(box->GetAlignment(), c.alignment);
    EXPECT_FLOAT_EQ(box->GetTextTransform().position.x, c.x);
  }
}

}  // namespace
}  // namespace QOR
