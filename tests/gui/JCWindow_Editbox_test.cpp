// The edit-box window over the shipped description: an empty line at every
// opening, text typed with key events, the validator's verdict after a
// release, OK and cancel with their results, and OK taken by a pointer press.
#include "engine/gui/JCWindow_Editbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_LINEBOX.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "tests/gui/WindowTestSupport.h"

namespace QOR {
namespace {

// Where the shipped edit box puts its widgets: a dialog at the centre.
constexpr int32_t kOkX = 512 - 120;
constexpr int32_t kCancelX = 512 + 120;
constexpr int32_t kButtonsY = 384 + 110;

class EditboxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    manager->LoadWindows(kWindowList);
    editbox = dynamic_cast<JCWindow_Editbox*>(manager->FindWindow("editbox"));
    ASSERT_NE(editbox, nullptr);
    ASSERT_NE(editbox->GetLineBox(), nullptr);
    ASSERT_NE(editbox->GetOkButton(), nullptr);
    ASSERT_NE(editbox->GetCancelButton(), nullptr);
    ASSERT_NE(editbox->GetErrorLabel(), nullptr);
    editbox->SetResultCallback(this, [](void* test, bool ok, const std::wstring& text) {
      static_cast<EditboxTest*>(test)->results.push_back({ok, text});
    });
  }
  void Open() {
    manager->OpenWindow("editbox", false);
    Run(0.5f);
    ASSERT_FALSE(editbox->IsInTransition());
  }
  // One key pressed and let go, as the game hands keys to the windows: the
  // press to the pointer-down walk, the release to the pointer-up walk.
  void Type(int32_t key, char32_t character) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::KeyDown;
    event.key = key;
    event.text[0] = character;
    input->HandleEvent(event, nullptr);
    manager->OnPointerDown(key);
    Tick();
    event.kind = JS_PLATFORM_EVENT::Kind::KeyUp;
    input->HandleEvent(event, nullptr);
    manager->OnPointerUp(key);
    Tick();
  }
  void TypeText(const std::string& text) {
    for (const char c : text) {
      const int32_t key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      Type(key, static_cast<char32_t>(c));
    }
  }
  struct Result {
    bool ok;
    std::wstring text;
    bool operator==(const Result&) const = default;
  };
  JCWindow_Editbox* editbox = nullptr;
  std::vector<Result> results;
};

TEST_F(EditboxTest, OpenedTwiceShowsAnEmptyLineWithOkInItsDisabledLook) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Open();
    EXPECT_EQ(editbox->GetText(), L"");
    EXPECT_EQ(editbox->GetOkButton()->GetState(), JC_GUI_BUTTON5::kDisabled);
    EXPECT_FALSE(editbox->GetErrorLabel()->IsVisible());
    EXPECT_EQ(editbox->GetLineBox()->GetFontColor(), 0xFF233040u);
    EXPECT_TRUE(editbox->GetLineBox()->HasFocus());
    TypeText("abc");
    EXPECT_EQ(editbox->GetText(), L"abc");
    Click(kCancelX, kButtonsY);
    Run(0.5f);
    EXPECT_FALSE(editbox->IsOpen());
  }
  EXPECT_EQ(results, (std::vector<Result>{{false, L"abc"}, {false, L"abc"}}));
}

// Regression: the always-active line box answered every pointer move with a
// focus-moving kind, ending the dispatch before the buttons and taking their
// focus, so a press on OK never reached it.
TEST_F(EditboxTest, TextTypedWithKeyEventsAndOkTakenByAPointerPress) {
  Open();
  TypeText("Ann");
  EXPECT_EQ(editbox->GetOkButton()->GetState(), JC_GUI_BUTTON5::kNormal);
  Move(kOkX, kButtonsY);
  Move(kOkX, kButtonsY);
  EXPECT_TRUE(editbox->GetLineBox()->HasFocus());  // typing still goes to it
  Down();
  EXPECT_EQ(editbox->GetOkButton()->GetState(), JC_GUI_BUTTON5::kPressed);
  Tick();
  Up();
  Tick();
  EXPECT_EQ(results, (std::vector<Result>{{true, L"Ann"}}));
  EXPECT_EQ(texts.back(), "click.editbox.3");
  Run(0.5f);
  EXPECT_TRUE(Names().empty());
}

TEST_F(EditboxTest, ValidatorsVerdictColoursTheTextAfterTheNextRelease) {
  editbox->SetValidator(nullptr, [](void*, const std::wstring& text) { return text.size() >= 4; });
  Open();
  TypeText("Bob");
  EXPECT_EQ(editbox->GetLineBox()->GetFontColor(), 0xFFC02020u);
  EXPECT_TRUE(editbox->GetErrorLabel()->IsVisible());
  EXPECT_EQ(editbox->GetOkButton()->GetState(), JC_GUI_BUTTON5::kDisabled);
  EXPECT_EQ(editbox->GetOkButton()->IsEnabled(), true);
  TypeText("b");
  EXPECT_EQ(editbox->GetLineBox()->GetFontColor(), 0xFF233040u);
  EXPECT_FALSE(editbox->GetErrorLabel()->IsVisible());
  EXPECT_EQ(editbox->GetOkButton()->GetState(), JC_GUI_BUTTON5::kNormal);
  Type(8, 0);  // backspace
  EXPECT_EQ(editbox->GetText(), L"Bob");
  EXPECT_TRUE(editbox->GetErrorLabel()->IsVisible());
  // OK with a refused text still reports it and closes the window.
  editbox->OnButton(JCWindow_Editbox::kOkId);
  EXPECT_EQ(results, (std::vector<Result>{{true, L"Bob"}}));
  Run(0.5f);
  EXPECT_FALSE(editbox->IsOpen());
}

TEST_F(EditboxTest, RefusedCharactersAndTheLengthLimitTypeNothing) {
  EXPECT_EQ(JCWindow_Editbox::kRefusedCharacters.size(), 31u);
  Open();
  TypeText("a b.c");
  EXPECT_EQ(editbox->GetText(), L"abc");
  editbox->SetMaxLength(4);
  TypeText("defg");
  EXPECT_EQ(editbox->GetText(), L"abcd");
  editbox->OnButton(7);  // not a button of the dialog: nothing
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(editbox->IsOpen());
}

// A character the line box's font cannot draw is not taken, and the dialog
// says so at once; the notice stays while more is typed, until the text is
// emptied or the dialog opens again.
TEST_F(EditboxTest, ACharacterTheFontCannotDrawIsRefusedAndSaidUntilTheTextIsEmptied) {
  JC_GUI_WLABEL* notice = editbox->GetUndrawableLabel();
  ASSERT_NE(notice, nullptr);
  Open();
  EXPECT_FALSE(notice->IsVisible());
  constexpr int32_t kOtherCharacter = 223;
  Type(kOtherCharacter, U'\u65e5');
  EXPECT_EQ(editbox->GetText(), L"");
  EXPECT_TRUE(notice->IsVisible());
  TypeText("mi");
  EXPECT_TRUE(notice->IsVisible());
  Type(8, 0);  // backspace, backspace: the text is empty
  Type(8, 0);
  EXPECT_EQ(editbox->GetText(), L"");
  EXPECT_FALSE(notice->IsVisible());
  TypeText("mi");
  EXPECT_FALSE(notice->IsVisible());
  Type(kOtherCharacter, U'\u00e9');
  Type(kOtherCharacter, U'\u0416');
  EXPECT_EQ(editbox->GetText(), L"mi\u00e9");
  EXPECT_TRUE(notice->IsVisible());
  // A new opening starts without it.
  editbox->OnButton(JCWindow_Editbox::kCancelId);
  Run(0.5f);
  Open();
  EXPECT_FALSE(notice->IsVisible());
}

// The line box is the dialog's only text field: a press anywhere else in the
// dialog (a label, an empty spot of the panel, OK in its refused look, the
// dimmed screen around it) leaves the typing with it, caret shown.
TEST_F(EditboxTest, APressElsewhereInTheDialogLeavesTheTypingWithTheLineBox) {
  struct Case {
    const char* name;
    const char* before;  // typed before the press
    int32_t x, y;
  };
  const Case cases[] = {
      {"OK in its refused look (the line empty)", "", kOkX, kButtonsY},
      {"the dialog's title", "ab", 512, 384 - 120},
      {"an empty spot of the panel", "ab", 512 - 200, 384 + 20},
      {"the screen around the dialog", "ab", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    TypeText(c.before);
    Click(c.x, c.y);
    ASSERT_TRUE(editbox->IsOpen());
    ASSERT_FALSE(editbox->IsInTransition());
    EXPECT_TRUE(editbox->GetLineBox()->HasFocus());
    TypeText("cd");
    const std::string expected = std::string(c.before) + "cd";
    EXPECT_EQ(editbox->GetText(), std::wstring(expected.begin(), expected.end()));
    Run(0.6f);
    EXPECT_TRUE(editbox->GetLineBox()->HasFocus());
    editbox->OnButton(JCWindow_Editbox::kCancelId);
    Run(0.5f);
  }
}

// A blank or a sign that a name may not hold is not taken, and the dialog
// says so; the notice stays while the rest of the name is typed (a player
// looks at the name once it is typed), until the text is emptied or the
// dialog opens again. The two notices stand in one place: the later refusal
// is the one shown.
TEST_F(EditboxTest, ABlankOrASignIsRefusedAndSaidUntilTheTextIsEmptiedOrTheDialogCloses) {
  JC_GUI_WLABEL* refused = editbox->GetRefusedLabel();
  JC_GUI_WLABEL* undrawable = editbox->GetUndrawableLabel();
  ASSERT_NE(refused, nullptr);
  ASSERT_NE(undrawable, nullptr);
  constexpr int32_t kMinusKey = 189;
  constexpr int32_t kOtherCharacter = 223;
  constexpr int32_t kBackspace = 8;
  struct Key {
    int32_t key;
    char32_t character;
    const wchar_t* text;  // afterwards
    bool refusedShown;
    bool undrawableShown;
  };
  const Key keys[] = {
      {'A', U'A', L"A", false, false},
      {'N', U'n', L"An", false, false},
      {'A', U'a', L"Ana", false, false},
      {' ', U' ', L"Ana", true, false},
      {'L', U'L', L"AnaL", true, false},
      {'E', U'e', L"AnaLe", true, false},
      {'E', U'e', L"AnaLee", true, false},
      {kMinusKey, U'-', L"AnaLee", true, false},
      {kOtherCharacter, U'\u65e5', L"AnaLee", false, true},
      {'2', U'2', L"AnaLee2", false, true},
      {kMinusKey, U'-', L"AnaLee2", true, false},
      {kBackspace, 0, L"AnaLee", true, false},
  };
  Open();
  EXPECT_FALSE(refused->IsVisible());
  for (const Key& k : keys) {
    Type(k.key, k.character);
    SCOPED_TRACE(testing::Message() << "after key " << k.key << ", text " << testing::PrintToString(std::wstring(k.text)));
    EXPECT_EQ(editbox->GetText(), k.text);
    EXPECT_EQ(refused->IsVisible(), k.refusedShown);
    EXPECT_EQ(undrawable->IsVisible(), k.undrawableShown);
  }
  // Emptied, nothing typed is left to explain.
  for (int i = 0; i < 6; ++i) Type(kBackspace, 0);
  EXPECT_EQ(editbox->GetText(), L"");
  EXPECT_FALSE(refused->IsVisible());
  // A blank as the first key is said though the text stays empty, and a
  // pointer release does not take the notice away.
  Type(' ', U' ');
  EXPECT_TRUE(refused->IsVisible());
  Click(512 - 200, 384 + 20);
  EXPECT_TRUE(refused->IsVisible());
  TypeText("Bo");
  EXPECT_TRUE(refused->IsVisible());
  // A new opening starts without it.
  editbox->OnButton(JCWindow_Editbox::kCancelId);
  Run(0.5f);
  Open();
  EXPECT_FALSE(refused->IsVisible());
}

// OK in its refused look takes no press: a pointer press on it reports nothing
// and the dialog stays, with the text; Cancel, pressed the same way, closes it.
// A press on OK once the text is accepted reports it.
TEST_F(EditboxTest, OkInItsRefusedLookTakesNoPressAndCancelCloses) {
  editbox->SetValidator(nullptr, [](void*, const std::wstring& text) { return text != L"Ann"; });
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"", false}, {"Ann", false}, {"Anne", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    results.clear();
    Open();
    TypeText(c.typed);
    const std::string typedText = c.typed;
    const std::wstring text(typedText.begin(), typedText.end());
    EXPECT_EQ(editbox->GetOkButton()->GetState(),
              c.accepted ? JC_GUI_BUTTON5::kNormal : JC_GUI_BUTTON5::kDisabled);
    EXPECT_TRUE(editbox->GetOkButton()->IsEnabled());
    Click(kOkX, kButtonsY);
    Run(0.5f);
    if (c.accepted) {
      EXPECT_EQ(results, (std::vector<Result>{{true, text}}));
      EXPECT_FALSE(editbox->IsOpen());
      continue;
    }
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(editbox->IsOpen());
    EXPECT_FALSE(editbox->IsInTransition());
    EXPECT_EQ(editbox->GetText(), text);
    EXPECT_EQ(editbox->GetOkButton()->GetState(), JC_GUI_BUTTON5::kDisabled);
    Click(kCancelX, kButtonsY);
    Run(0.5f);
    EXPECT_EQ(results, (std::vector<Result>{{false, text}}));
    EXPECT_FALSE(editbox->IsOpen());
  }
}

}  // namespace
}  // namespace QOR
