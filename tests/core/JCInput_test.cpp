/*
 * Tests JCInput, which keeps one state entry per key, button and caps lock, ages those entries on
 * each Update, builds typed text under a case rule, and calls the key-down, key-up and
 * pointer-move callbacks. The fixture installs three global callbacks that record into the
 * file-level vectors and counter. Each test builds a fresh JCTestPlatform and JCInput; the input
 * publishes itself as InputInstance and its pointer as PointerPosition. Tests feed it in three
 * ways: JS_PLATFORM_EVENT values built by Event through HandleEvent, direct OnKeyDown calls, or
 * PumpMessages draining the test platform's queue.
 */
#include "engine/core/JCInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {
namespace {

// Key codes given to the key-down callback, in call order. These globals outlive each test, so
// SetUp must clear them.
std::vector<uint32_t> downs;
std::vector<std::wstring> typedAtDown;  // the typed text as each key-down callback saw it
std::vector<uint32_t> ups;
// Counts pointer-move callbacks. The callback returns the new count.
int moves = 0;

class InputTest : public ::testing::Test {
 protected:
  // Resets the recorders before new callbacks are installed, so no test sees what an earlier one
  // recorded.
  void SetUp() override {
    downs.clear();
    typedAtDown.clear();
    ups.clear();
    moves = 0;
    // The third argument of Create is the value the callback receives when the key is 0.
    // KeyZeroReachesTheCallbackAsItsDefaultArgument shows OnKeyDown(0) arriving here as 99.
    KeyDownCallback = JCCallback::Create(
        [](uint32_t k) -> int32_t {
          downs.push_back(k);
          // Reads the typed text at the moment the callback runs, which lets tests check that the
          // text is set before the callback. The null check covers InputInstance after
          // ClearInstance.
          typedAtDown.push_back(InputInstance ? InputInstance->GetTypedText() : L"");
          return 0;
        },
        nullptr, 99);
    KeyUpCallback = JCCallback::Create([](uint32_t k) -> int32_t { ups.push_back(k); return 0; }, nullptr, 98);
    PointerMoveCallback = JCCallback::Create([](uint32_t) -> int32_t { return ++moves; }, nullptr, 0);
  }
  // Deletes the three callbacks and nulls their globals, so nothing later calls into freed
  // callbacks.
  void TearDown() override {
    for (JCCallback** slot : {&KeyDownCallback, &KeyUpCallback, &PointerMoveCallback}) {
      delete *slot;
      *slot = nullptr;
    }
  }

  // Copies at most kTextCapacity characters of text into the event. Longer text is cut, and the
  // other event fields keep their defaults.
  static JS_PLATFORM_EVENT Event(JS_PLATFORM_EVENT::Kind kind, int32_t key, const std::u32string& text = U"") {
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = key;
    for (size_t i = 0; i < text.size() && i < JS_PLATFORM_EVENT::kTextCapacity; ++i) event.text[i] = text[i];
    return event;
  }

  // Declared before input, so it is constructed before the input and destroyed after it.
  JCTestPlatform platform;
  JCInput input;
};

TEST_F(InputTest, PublishesItselfAndThePointer) {
  EXPECT_EQ(InputInstance, &input);
  ASSERT_NE(PointerPosition, nullptr);
  JCInput::ClearInstance();
  EXPECT_EQ(InputInstance, nullptr);
}

// Trace of one held key: OnKeyDown sets 1, which is the only value IsKeyPressed accepts. Each
// Update adds one up to 125, and the next Update wraps to 2, not 1. A KeyUp sets 255, which
// IsKeyReleased accepts, and the following Update clears it to 0.
TEST_F(InputTest, AHeldKeyCountsFromOneTo125ThenStartsAgainAtTwo) {
  input.OnKeyDown('A');
  EXPECT_EQ(input.KeyState('A'), 1);
  EXPECT_TRUE(input.IsKeyPressed('A'));
  for (int expected = 2; expected <= 125; ++expected) {
    input.Update();
    ASSERT_EQ(input.KeyState('A'), expected);
    EXPECT_FALSE(input.IsKeyPressed('A'));
  }
  input.Update();
  EXPECT_EQ(input.KeyState('A'), 2);

  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::KeyUp, 'A'), nullptr);
  EXPECT_EQ(input.KeyState('A'), 255);
  EXPECT_TRUE(input.IsKeyReleased('A'));
  input.Update();
  EXPECT_EQ(input.KeyState('A'), 0);
  EXPECT_FALSE(input.IsKeyReleased('A'));
}

// A down and an up within one tick each reach their callback once. The entry reads as released
// until Update clears it.
TEST_F(InputTest, APressAndAReleaseWithinOneTick) {
  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::KeyDown, 'Q'), nullptr);
  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::KeyUp, 'Q'), nullptr);
  EXPECT_TRUE(input.IsKeyReleased('Q'));
  EXPECT_EQ(downs, (std::vector<uint32_t>{'Q'}));
  EXPECT_EQ(ups, (std::vector<uint32_t>{'Q'}));
  input.Update();
  EXPECT_EQ(input.KeyState('Q'), 0);

  // Released and pressed again within one tick: reads as pressed.
  input.OnKeyDown('W');
  // Ages W past its pressed value, so the KeyUp and the second OnKeyDown below fall in one tick.
  input.Update();
  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::KeyUp, 'W'), nullptr);
  input.OnKeyDown('W');
  EXPECT_TRUE(input.IsKeyPressed('W'));
}

// Buttons 1, 2 and 4 use the key entries of those numbers, set the last key, and go through the
// same callbacks as keys.
TEST_F(InputTest, ButtonsUseEntriesOneTwoAndFour) {
  for (int32_t button : {1, 2, 4}) {
    input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::ButtonDown, button), nullptr);
    EXPECT_TRUE(input.IsKeyPressed(button));
    EXPECT_EQ(input.GetLastKey(), button);
    input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::ButtonUp, button), nullptr);
    EXPECT_TRUE(input.IsKeyReleased(button));
  }
  EXPECT_EQ(downs, (std::vector<uint32_t>{1, 2, 4}));
  EXPECT_EQ(ups, (std::vector<uint32_t>{1, 2, 4}));
}

TEST_F(InputTest, KeyZeroReachesTheCallbackAsItsDefaultArgument) {
  input.OnKeyDown(0);
  EXPECT_EQ(downs, (std::vector<uint32_t>{99}));
}

// Key 37 counts as a control key, so no text is typed, yet the callback still receives it. The two
// loops pin which codes IsControlKey accepts and rejects.
TEST_F(InputTest, ControlKeyTypesNothingButReachesTheCallback) {
  JS_PLATFORM_EVENT left = Event(JS_PLATFORM_EVENT::Kind::KeyDown, 37);
  input.HandleEvent(left, nullptr);
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"");
  EXPECT_EQ(downs, (std::vector<uint32_t>{37}));
  for (int32_t key : {8, 13, 16, 17, 20, 27, 35, 36, 37, 38, 39, 40, 45, 46}) EXPECT_TRUE(JCInput::IsControlKey(key));
  for (int32_t key : {9, 32, int32_t{'A'}, int32_t{'0'}, 112}) EXPECT_FALSE(JCInput::IsControlKey(key));
}

// One row: the lock and shift state of the press, its key, and the text before and after the case
// rule.
struct CaseRuleCase {
  bool capsLock;
  bool shift;
  int32_t key;
  const char32_t* text;  // what the window system typed
  const wchar_t* typed;  // what the input state holds
};

// Runs PressTypesItsTextUnderTheCaseRule once per CaseRuleCase below, on the InputTest fixture.
class TypedTextTest : public InputTest, public ::testing::WithParamInterface<CaseRuleCase> {};

// A key press types the text that came with it, letters under the case rule,
// and the text is there when the key-down callback runs.
TEST_P(TypedTextTest, PressTypesItsTextUnderTheCaseRule) {
  const CaseRuleCase& c = GetParam();
  JS_PLATFORM_EVENT press = Event(JS_PLATFORM_EVENT::Kind::KeyDown, c.key, c.text);
  press.capsLock = c.capsLock;
  press.shift = c.shift;
  input.HandleEvent(press, nullptr);
  EXPECT_EQ(std::wstring(input.GetTypedText()), std::wstring(c.typed));
  EXPECT_EQ(typedAtDown, (std::vector<std::wstring>{c.typed}));
  // The caps-lock entry reads 1 when exactly one of caps lock and shift is set. For example, caps
  // lock with shift gives 0, and caps lock alone gives 1.
  EXPECT_EQ(input.KeyState(JCInput::kCapsLock), c.capsLock != c.shift ? 1 : 0);
  // Update clears both the typed text and the last key, so each tick starts empty.
  input.Update();
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"");
  EXPECT_EQ(input.GetLastKey(), 0);
}

// Trace of the rule on letters. Caps lock alone gives upper case ("a" becomes "A"). Caps lock with
// shift gives lower case ("A" becomes "a"). Shift alone gives upper case (a lower-case Cyrillic
// letter becomes its capital). With neither, the text is kept as typed, so a composed capital
// stays capital. Non-letters never change.
INSTANTIATE_TEST_SUITE_P(Keys, TypedTextTest,
                         ::testing::Values(CaseRuleCase{false, false, 'A', U"a", L"a"},
                                           CaseRuleCase{true, false, 'A', U"A", L"A"},
                                           CaseRuleCase{false, true, 'A', U"A", L"A"},
                                           // Caps lock with shift types lower case, also where the
                                           // layout made caps lock a shift lock.
                                           CaseRuleCase{true, true, 'A', U"A", L"a"},
                                           CaseRuleCase{true, true, 'A', U"a", L"a"},
                                           CaseRuleCase{true, false, 'A', U"a", L"A"},
                                           CaseRuleCase{false, false, 32, U" ", L" "},
                                           CaseRuleCase{false, true, 189, U"_", L"_"},
                                           CaseRuleCase{true, false, 222, U"\u00e4", L"\u00c4"},
                                           CaseRuleCase{false, false, 222, U"\u00e4", L"\u00e4"},
                                           CaseRuleCase{false, true, 'Q', U"\u0439", L"\u0419"},
                                           CaseRuleCase{true, false, 'E', U"\u0119", L"\u0118"},
                                           CaseRuleCase{true, true, 'E', U"\u0118", L"\u0119"},
                                           CaseRuleCase{true, true, 'L', U"\u0141", L"\u0142"},
                                           CaseRuleCase{true, true, 'S', U"\u03a3", L"\u03c3"},
                                           CaseRuleCase{true, true, 'E', U"\u0401", L"\u0451"},
                                           CaseRuleCase{true, false, 191, U"\u00f7", L"\u00f7"},
                                           // Regression: dead keys, compose and input methods typed
                                           // the key's own character, or nothing.
                                           CaseRuleCase{false, false, 'E', U"\u00e9", L"\u00e9"},  // dead acute, e
                                           CaseRuleCase{false, false, 222, U"", L""},              // the dead key itself
                                           CaseRuleCase{false, false, 'X', U"\u00b4x", L"\u00b4x"},  // dead acute, x
                                           // A compose sequence keeps the case it chose.
                                           CaseRuleCase{false, false, 'E', U"\u00c6", L"\u00c6"},
                                           CaseRuleCase{false, false, 'A', U"abcdef", L"abcdef"}));

// Presses the engine makes itself carry no text: the key's own character,
// letters upper case when the caps-lock entry is set.
TEST_F(InputTest, EnginePressesTypeTheKeysCharacter) {
  input.OnKeyDown('A');
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"a");
  input.OnKeyDown('1');
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"1");
  // The shift flag of this event stays in effect for later engine presses, so the next
  // OnKeyDown('B') types "B" instead of "b".
  JS_PLATFORM_EVENT shifted = Event(JS_PLATFORM_EVENT::Kind::KeyDown, 16);
  shifted.shift = true;
  input.HandleEvent(shifted, nullptr);
  input.OnKeyDown('B');
  EXPECT_EQ(std::wstring(input.GetTypedText()), L"B");
}

// Regression: text typed without a key press (an input method's) was lost.
// Each piece lands in a key-down tick of the other-character key.
TEST_F(InputTest, TextWithoutAKeyPressIsTypedByTheOtherCharacterKey) {
  // A text event with no key fires a down and an up of kOtherCharacterKey, with the text typed
  // during the down. Shift upper-cases the second text, and the empty third text fires nothing.
  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::Text, 0, U"\u65e5"), nullptr);
  JS_PLATFORM_EVENT shifted = Event(JS_PLATFORM_EVENT::Kind::Text, 0, U"\u00fc");
  shifted.shift = true;
  input.HandleEvent(shifted, nullptr);
  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::Text, 0, U""), nullptr);  // nothing to type
  const uint32_t other = JCInput::kOtherCharacterKey;
  EXPECT_EQ(downs, (std::vector<uint32_t>{other, other}));
  EXPECT_EQ(typedAtDown, (std::vector<std::wstring>{L"\u65e5", L"\u00dc"}));
  EXPECT_EQ(ups, (std::vector<uint32_t>{other, other}));
  EXPECT_TRUE(input.IsKeyReleased(JCInput::kOtherCharacterKey));
  input.Update();
  EXPECT_EQ(input.KeyState(JCInput::kOtherCharacterKey), 0);
}

// A control key types nothing; text that came with it is typed after it.
TEST_F(InputTest, TextThatCameWithAControlKeyIsTypedOnItsOwn) {
  // The control key's own callback comes first with no text. The carried "x" follows as a separate
  // other-character press.
  input.HandleEvent(Event(JS_PLATFORM_EVENT::Kind::KeyDown, 13, U"x"), nullptr);
  EXPECT_EQ(downs, (std::vector<uint32_t>{13, JCInput::kOtherCharacterKey}));
  EXPECT_EQ(typedAtDown, (std::vector<std::wstring>{L"", L"x"}));
  EXPECT_TRUE(input.IsKeyPressed(13));
}

// Update never ages the caps-lock entry: it is still 1 after 200 ticks, whereas a held key would
// have wrapped.
TEST_F(InputTest, CapsLockEntryIsNeverAged) {
  JS_PLATFORM_EVENT press = Event(JS_PLATFORM_EVENT::Kind::KeyDown, 'B');
  press.capsLock = true;
  input.HandleEvent(press, nullptr);
  for (int i = 0; i < 200; ++i) input.Update();
  EXPECT_EQ(input.KeyState(JCInput::kCapsLock), 1);
}

// One PumpMessages call handles all three queued events and returns 0. The pointer ends at the
// last move, the previous position is the move before it, and PointerPosition mirrors the current
// one.
TEST_F(InputTest, PumpHandlesEveryPendingEvent) {
  JS_PLATFORM_EVENT move = Event(JS_PLATFORM_EVENT::Kind::PointerMove, 0);
  move.x = 10;
  move.y = 20;
  platform.PushEvent(move);
  move.x = 30;
  move.y = 40;
  platform.PushEvent(move);
  platform.PushEvent(Event(JS_PLATFORM_EVENT::Kind::KeyDown, 27));
  EXPECT_EQ(input.PumpMessages(nullptr), 0);
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(input.GetPointerX(), 30);
  EXPECT_EQ(input.GetPointerY(), 40);
  EXPECT_EQ(input.GetPreviousPointerX(), 10);
  EXPECT_EQ(input.GetPreviousPointerY(), 20);
  EXPECT_EQ(PointerPosition[0], 30);
  EXPECT_EQ(PointerPosition[1], 40);
  EXPECT_EQ(downs, (std::vector<uint32_t>{27}));
}

}  // namespace
}  // namespace QOR
