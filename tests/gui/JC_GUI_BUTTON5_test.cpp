/*
 * Checks a five-cell button through a GUI tree: each test gets a fresh tree that owns one loaded
 * button with id 7 at (100, 100), drives it through the fixture's Do helper with moves, unheard
 * jumps, presses, releases, enables and disables, and checks the kind the tree reports, the
 * button's state and the cell drawn. The case names pin the kinds down as 3 for an enter, 4 for a
 * leave, 7 for a press and 8 for a click. States double as cells: 0 normal, 1 hovered, 2 pressed,
 * 4 disabled. Looks set apart from the state (disabled frame, held) decide the drawn cell and
 * whether the pointer is heard at all.
 */
#include "engine/gui/JC_GUI_BUTTON5.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/JCCallback.h"
#include "tests/gui/GuiWidgetTest.h"

namespace QOR {
namespace {

// A button of 20 by 10 centred on (100, 100).
constexpr float kInX = 100.0f, kInY = 100.0f;
// Fifty to the right of the centre, well past the button's right edge at 110.
constexpr float kOutX = 150.0f, kOutY = 100.0f;

class ButtonTest : public GuiWidgetTest {
 protected:
  void SetUp() override {
    GuiWidgetTest::SetUp();
    // Table-driven tests call MakeButton again for each case; this call gives the other tests
    // their button.
    MakeButton();
  }
  // A new tree with a new loaded button in it.
  void MakeButton() {
    // Replacing the tree destroys the previous one and the button it owns, so every call starts
    // from state 0 with no hover or press.
    tree = std::make_unique<JCGuiTree>();
    // The id 7 is what every callback receives, as the callback test expects.
    button = new JC_GUI_BUTTON5(7, kStrip5);
    tree->AddWidget(button);
    tree->RebuildLayers();
    button->SetPosition(kInX, kInY, 0.0f);
    // Loading comes last; the 20 by 10 quad size is taken from the strip at this point.
    button->LoadResources();
  }

  // A raw pointer into the tree: it dangles once the tree is reset or MakeButton runs again.
  JC_GUI_BUTTON5* button = nullptr;  // owned by the tree
};

TEST_F(ButtonTest, TypeSizeAndCellFromTheStrip) {
  EXPECT_EQ(button->GetType(), 1);
  ASSERT_NE(button->GetQuad(), nullptr);
  EXPECT_FLOAT_EQ(button->GetQuad()->GetWidth(), 20.0f);
  EXPECT_FLOAT_EQ(button->GetQuad()->GetHeight(), 10.0f);
  // Centred on its position.
  const auto quads = DrawnQuads([&] { tree->Draw(); }, 5);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0], (DrawnQuad{90.0f, 95.0f, 0}));
}

// Each step: what happens, the kind the tree reports, the state (= cell) after it.
struct Step {
  // The x and y matter only to moves and jumps; kind is what Do must return and state what
  // GetState must give afterwards.
  GuiWidgetTest::Act act;
  float x, y;
  int kind;
  int state;
};
struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(ButtonTest, StateMachineDrivenByThePointer) {
  using A = Act;
  // A jump moves the pointer without the button hearing it, so it reports 0 and keeps the state;
  // the next press or release is judged by where the pointer really is. For example, pressed (2)
  // then jumped out, the release still reports 8 yet leaves state 0, and a hovered button jumped
  // out drops to 0 on the next press, reporting nothing.
  const Case cases[] = {
      {"hover, press and release inside click",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kPress, 0, 0, 7, 2}, {A::kRelease, 0, 0, 8, 1}}},
      {"a second move inside reports nothing",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kMove, kInX + 5, kInY, 0, 1}, {A::kMove, kOutX, kOutY, 4, 0},
        {A::kMove, kOutX, kOutY + 5, 0, 0}}},
      {"press, leave with the button held, release elsewhere: a leave and no click",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kPress, 0, 0, 7, 2}, {A::kMove, kOutX, kOutY, 4, 0},
        {A::kRelease, 0, 0, 0, 0}}},
      {"released after the pointer jumped out unheard: a click, back to normal",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kPress, 0, 0, 7, 2}, {A::kJump, kOutX, kOutY, 0, 2},
        {A::kRelease, 0, 0, 8, 0}}},
      {"press and release outside do nothing",
       {{A::kMove, kOutX, kOutY, 0, 0}, {A::kPress, 0, 0, 0, 0}, {A::kRelease, 0, 0, 0, 0}}},
      {"a release without a press does nothing", {{A::kMove, kInX, kInY, 3, 1}, {A::kRelease, 0, 0, 0, 1}}},
      {"hovered, then left unheard: a press where the pointer is now does nothing and ends the hover",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kJump, kOutX, kOutY, 0, 1}, {A::kPress, 0, 0, 0, 0},
        {A::kRelease, 0, 0, 0, 0}}},
      // The press is where the pointer is, whichever moves the button heard.
      {"a press where the pointer came unheard is taken",
       {{A::kJump, kInX, kInY, 0, 0}, {A::kPress, 0, 0, 7, 2}, {A::kRelease, 0, 0, 8, 1}}},
      // Owners enable a button again on every change of what its use depends
      // on: that is no change, and neither its hover nor its press is lost.
      {"enabled again while hovered or held down: the press and the click still come",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kEnable, 0, 0, 0, 1}, {A::kPress, 0, 0, 7, 2}, {A::kEnable, 0, 0, 0, 2},
        {A::kRelease, 0, 0, 8, 1}}},
      {"disabled: the disabled cell and no reaction until enabled",
       {{A::kDisable, 0, 0, 0, 4}, {A::kMove, kInX, kInY, 0, 4}, {A::kPress, 0, 0, 0, 4},
        {A::kRelease, 0, 0, 0, 4}, {A::kEnable, 0, 0, 0, 0}, {A::kMove, kInX + 1, kInY, 3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh button for each case, so no hover, press or disable carries over between cases.
    MakeButton();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // Adds the step index to any failure message, beside the case name.
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      EXPECT_EQ(Do(step.act, step.x, step.y), step.kind);
      EXPECT_EQ(button->GetState(), step.state);
    }
    // Whatever the steps did, exactly one quad is drawn and its cell is the final state.
    EXPECT_EQ(DrawnCells([&] { tree->Draw(); }, 5), std::vector<int>{button->GetState()});
  }
}

// ShowDisabledFrame only changes the look: IsEnabled stays true, yet the pointer is ignored and
// the state stays at 4 until ShowNormalFrame.
TEST_F(ButtonTest, DisabledLookKeepsTheEnabledFlagAndIgnoresThePointer) {
  button->ShowDisabledFrame();
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_EQ(DrawnCells([&] { tree->Draw(); }, 5), std::vector<int>{4});
  EXPECT_EQ(Do(Act::kMove, kInX, kInY), 0);
  EXPECT_EQ(Do(Act::kPress, 0, 0), 0);
  EXPECT_EQ(Do(Act::kRelease, 0, 0), 0);
  EXPECT_EQ(button->GetState(), 4);
  button->ShowNormalFrame();
  EXPECT_EQ(Do(Act::kMove, kInX + 1, kInY), 3);
}

TEST_F(ButtonTest, DisabledLookBeforeTheFirstLoadIsShownByIt) {
  // Not in any tree; the unique_ptr owns it and Draw is called on it directly.
  auto fresh = std::make_unique<JC_GUI_BUTTON5>(8, kStrip5);
  fresh->ShowDisabledFrame();
  // The disabled look set before the load survives it, and the size still comes from the strip.
  fresh->LoadResources();
  EXPECT_EQ(DrawnCells([&] { fresh->Draw(); }, 5), std::vector<int>{4});
  EXPECT_FLOAT_EQ(fresh->GetQuad()->GetWidth(), 20.0f);
}

// The held look: the pressed cell while enabled, whatever the pointer does;
// the button hovers, presses and clicks underneath as ever.
TEST_F(ButtonTest, HeldShowsThePressedCellWhileEnabledAndStillClicks) {
  const auto cell = [&] { return DrawnCells([&] { tree->Draw(); }, 5); };
  // Held overrides the drawn cell with 2 while enabled; the state beneath it keeps moving (1 after
  // the click, 0 after the leave).
  button->SetHeld(true);
  EXPECT_EQ(cell(), std::vector<int>{2});
  EXPECT_EQ(Do(Act::kMove, kInX, kInY), 3);
  EXPECT_EQ(cell(), std::vector<int>{2});
  EXPECT_EQ(Do(Act::kPress, 0, 0), 7);
  EXPECT_EQ(Do(Act::kRelease, 0, 0), 8);
  EXPECT_EQ(button->GetState(), 1);
  EXPECT_EQ(cell(), std::vector<int>{2});
  EXPECT_EQ(Do(Act::kMove, kOutX, kOutY), 4);
  EXPECT_EQ(cell(), std::vector<int>{2});
  Do(Act::kDisable, 0, 0);
  // A disable outranks the held look and shows cell 4; enabling brings cell 2 back.
  EXPECT_EQ(cell(), std::vector<int>{4});
  Do(Act::kEnable, 0, 0);
  EXPECT_EQ(cell(), std::vector<int>{2});
  button->SetHeld(false);
  // With the hold gone the real state shows again, here 0 because the pointer left at 138.
  EXPECT_EQ(cell(), std::vector<int>{0});
  // Held before its first load, it shows so once loaded.
  auto fresh = std::make_unique<JC_GUI_BUTTON5>(8, kStrip5);
  fresh->SetHeld(true);
  fresh->LoadResources();
  EXPECT_EQ(DrawnCells([&] { fresh->Draw(); }, 5), std::vector<int>{2});
}

// The callback lambdas capture nothing, so they record into this namespace-scope vector, which the
// test clears before use.
std::vector<std::pair<int, uint32_t>> calls;

TEST_F(ButtonTest, CallbacksRunWithTheButtonsId) {
  calls.clear();
  auto make = [](int which) {
    static JCCallback::Function functions[] = {
        [](uint32_t id) -> int32_t { calls.push_back({0, id}); return 0; },
        [](uint32_t id) -> int32_t { calls.push_back({1, id}); return 0; },
        [](uint32_t id) -> int32_t { calls.push_back({2, id}); return 0; },
        [](uint32_t id) -> int32_t { calls.push_back({3, id}); return 0; }};
    // The unique_ptr owns the callback; the button gets only raw pointers, so each callback lives
    // until the test ends.
    return std::unique_ptr<JCCallback>(JCCallback::Create(functions[which], nullptr, 0));
  };
  auto enter = make(0), leave = make(1), press = make(2), release = make(3);
  button->onEnter = enter.get();
  button->onLeave = leave.get();
  button->onPress = press.get();
  button->onRelease = release.get();
  Do(Act::kMove, kInX, kInY);
  Do(Act::kPress, 0, 0);
  Do(Act::kRelease, 0, 0);
  Do(Act::kMove, kOutX, kOutY);
  // One call each, in the order enter, press, release, leave, all with the button's id 7.
  EXPECT_EQ(calls, (std::vector<std::pair<int, uint32_t>>{{0, 7}, {2, 7}, {3, 7}, {1, 7}}));
}

TEST_F(ButtonTest, UpdateFollowsAStillPointerEveryTenthOfASecondWithoutReporting) {
  EXPECT_EQ(Do(Act::kMove, kInX, kInY), 3);
  // The pointer stays still and the button moves away, so only Update can notice the change.
  button->SetPosition(300.0f, 300.0f, 0.0f);  // the window moves away under the pointer
  // Each Update adds 0.06 s: 0.06 after the first call, below the 0.1 s period, and 0.12 after the
  // second, at which point the pointer is checked again.
  FrameTime = 0.06f;
  // Update returns nullptr: the re-check changes the state but reports nothing.
  EXPECT_EQ(tree->Update(), nullptr);
  EXPECT_EQ(button->GetState(), 1);  // not yet 0.1 s
  EXPECT_EQ(tree->Update(), nullptr);
  EXPECT_EQ(button->GetState(), 0);
  EXPECT_FALSE(button->HasFocus());
  // Leaving through Update also drops focus and resets the hover timer to zero.
  EXPECT_FLOAT_EQ(button->GetHoverTimer(), 0.0f);
  button->SetPosition(kInX, kInY, 0.0f);  // and back under it
  EXPECT_EQ(tree->Update(), nullptr);
  EXPECT_EQ(tree->Update(), nullptr);
  // Again two updates, 0.06 then 0.12 s, before the still pointer is noticed over the moved-back
  // button.
  EXPECT_EQ(button->GetState(), 1);
}

TEST_F(ButtonTest, ReleaseAndLoadAgainHoldOneReferenceAndDestroyingGivesItBack) {
  EXPECT_EQ(UseCount(kStrip5), 1);
  // A second load on a loaded button takes no second reference, so the count stays at 1.
  button->LoadResources();  // loaded already: no second reference
  EXPECT_EQ(UseCount(kStrip5), 1);
  button->ReleaseResources();
  EXPECT_EQ(UseCount(kStrip5), 0);
  // Once released, the quad falls back to the renderer's default texture.
  EXPECT_EQ(button->GetQuad()->mesh.texture, renderer->GetDefaultTexture());
  button->LoadResources();
  EXPECT_EQ(UseCount(kStrip5), 1);
  EXPECT_FLOAT_EQ(button->GetQuad()->GetWidth(), 20.0f);
  tree.reset();
  // Destroying the tree destroys the button, which gives its reference back.
  EXPECT_EQ(UseCount(kStrip5), 0);
}

}  // namespace
}  // namespace QOR
