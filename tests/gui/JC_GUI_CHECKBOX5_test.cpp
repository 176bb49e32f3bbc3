/*
 * Checks a five-cell check box through a GUI tree: each test gets a fresh tree that owns one
 * loaded box with id 5 at (100, 100). The table cases mix the fixture's pointer acts with the
 * box's own steps, checking and holding, and after each step check the reported kind, the state,
 * and that IsChecked holds exactly when the state is 3. A checked box draws two quads, the base
 * cell and the mark cell 3 over it, and a held box draws its base as the pressed cell 2. Unlike
 * the button, a pressed box still checks when released outside.
 */
#include "engine/gui/JC_GUI_CHECKBOX5.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gui/GuiWidgetTest.h"

namespace QOR {
namespace {

// A box of 20 by 10 centred on (100, 100).
constexpr float kInX = 100.0f, kInY = 100.0f;
constexpr float kOutX = 150.0f, kOutY = 100.0f;

class CheckBoxTest : public GuiWidgetTest {
 protected:
  void SetUp() override {
    GuiWidgetTest::SetUp();
    MakeBox();
  }
  // A new tree with a new loaded box in it.
  void MakeBox() {
    tree = std::make_unique<JCGuiTree>();
    // The id 5 is the box's own; the tree reports kinds, not ids, in these checks.
    box = new JC_GUI_CHECKBOX5(5, kStrip5);
    tree->AddWidget(box);
    tree->RebuildLayers();
    box->SetPosition(kInX, kInY, 0.0f);
    box->LoadResources();
  }

  // A raw pointer that dangles once MakeBox replaces the tree.
  JC_GUI_CHECKBOX5* box = nullptr;  // owned by the tree
};

// The box's own steps beside the shared ones.
enum class Own { kNone, kCheck, kHold };

// With own set, act, x, y and kind are ignored, and only state is checked after the own step.
struct Step {
  GuiWidgetTest::Act act;
  float x, y;
  int kind;   // reported by the tree
  int state;  // after the step
  Own own = Own::kNone;  // done instead of act when set
};
struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<int> cells;  // drawn at the end
};

TEST_F(CheckBoxTest, StateMachineDrivenByThePointer) {
  using A = Act;
  // A checked box keeps state 3 while hovered and pressed, though the move still reports 3 and the
  // press 7, and only the release turns it to 1. After SetHold a press still reports 7 and its
  // release checks the box but reports 0; a second press and release leave it checked, and the
  // base cell stays 2 under the mark.
  const Case cases[] = {
      {"hover, press, release: checked",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kPress, 0, 0, 7, 2}, {A::kRelease, 0, 0, 8, 3}},
       {0, 3}},  // the hover look under the mark waits for the next move
      {"a checked box pressed and released while hovered is unchecked, 7 then 8",
       {{A::kMove, 0, 0, 0, 3, Own::kCheck}, {A::kMove, kInX, kInY, 3, 3}, {A::kPress, 0, 0, 7, 3},
        {A::kRelease, 0, 0, 8, 1}},
       {1}},
      {"every move over a checked box reports an enter; leaving it reports nothing",
       {{A::kMove, 0, 0, 0, 3, Own::kCheck}, {A::kMove, kInX, kInY, 3, 3}, {A::kMove, kInX + 1, kInY, 3, 3},
        {A::kMove, kOutX, kOutY, 0, 3}},
       {0, 3}},
      {"hover then leave",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kMove, kInX + 1, kInY, 0, 1}, {A::kMove, kOutX, kOutY, 4, 0}},
       {0}},
      {"press and release outside do nothing",
       {{A::kMove, kOutX, kOutY, 0, 0}, {A::kPress, 0, 0, 0, 0}, {A::kRelease, 0, 0, 0, 0}},
       {0}},
      {"a pressed box still checks when released outside",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kPress, 0, 0, 7, 2}, {A::kMove, kOutX, kOutY, 0, 2},
        {A::kRelease, 0, 0, 8, 3}},
       {0, 3}},
      {"a checked box pressed while not hovered stays checked",
       {{A::kMove, 0, 0, 0, 3, Own::kCheck}, {A::kMove, kOutX, kOutY, 0, 3}, {A::kPress, 0, 0, 0, 3},
        {A::kRelease, 0, 0, 0, 3}},
       {0, 3}},
      {"held: checking reports no click and a release does not uncheck",
       {{A::kMove, kInX, kInY, 3, 1}, {A::kMove, 0, 0, 0, 1, Own::kHold}, {A::kPress, 0, 0, 7, 2},
        {A::kRelease, 0, 0, 0, 3}, {A::kMove, kInX + 1, kInY, 3, 3}, {A::kPress, 0, 0, 7, 3},
        {A::kRelease, 0, 0, 0, 3}},
       {2, 3}},
      {"disabled: no reaction",
       {{A::kDisable, 0, 0, 0, 0}, {A::kMove, kInX, kInY, 0, 0}, {A::kPress, 0, 0, 0, 0},
        {A::kRelease, 0, 0, 0, 0}, {A::kEnable, 0, 0, 0, 0}, {A::kMove, kInX + 1, kInY, 3, 1}},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBox();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      // Own steps bypass Do, so nothing is reported and no kind is checked.
      if (step.own == Own::kCheck) {
        box->SetChecked(true, false);
      } else if (step.own == Own::kHold) {
        box->SetHold(true);
      } else {
        EXPECT_EQ(Do(step.act, step.x, step.y), step.kind);
      }
      EXPECT_EQ(box->GetState(), step.state);
      // Checked iff state 3: states 1 and 2 always mean unchecked.
      EXPECT_EQ(box->IsChecked(), step.state == 3);
    }
    EXPECT_EQ(DrawnCells([&] { tree->Draw(); }, 5), c.cells);
  }
}

TEST_F(CheckBoxTest, SetCheckedShowsTheMarkOrNot) {
  // Type 2 tells a check box apart from the button (1) and the switch (16).
  EXPECT_EQ(box->GetType(), 2);
  EXPECT_FALSE(box->IsHeld());
  // Both immediate and animated calls give the same result here: checked draws {0, 3}, unchecked
  // {0}.
  for (const bool immediate : {false, true}) {
    box->SetChecked(true, immediate);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(DrawnCells([&] { tree->Draw(); }, 5), (std::vector<int>{0, 3}));
    box->SetChecked(false, immediate);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(DrawnCells([&] { tree->Draw(); }, 5), std::vector<int>{0});
  }
}

TEST_F(CheckBoxTest, SetSizeResizesQuadAndHitAreaOnlyOnceLoaded) {
  // Not in any tree and never loaded, so it has no quad or hit area for SetSize to change.
  JC_GUI_CHECKBOX5 unloaded(6, kStrip5);
  unloaded.SetSize(40, 40);
  EXPECT_EQ(unloaded.GetQuad(), nullptr);
  EXPECT_EQ(unloaded.GetHitArea(), nullptr);

  box->SetSize(40, 30);
  EXPECT_FLOAT_EQ(box->GetQuad()->GetWidth(), 40.0f);
  EXPECT_FLOAT_EQ(box->GetHitArea()->GetHeight(), 30.0f);
  const auto quads = DrawnQuads([&] { tree->Draw(); }, 5);
  ASSERT_EQ(quads.size(), 1u);
  // The quad stays centred: 100 - 40/2 = 80 and 100 - 30/2 = 85.
  EXPECT_EQ(quads[0], (DrawnQuad{80.0f, 85.0f, 0}));
  // 115 is 15 from the centre: outside the old half-width of 10, inside the new half-width of 20.
  EXPECT_EQ(Do(Act::kMove, kInX + 15, kInY), 3);  // outside the old 20 by 10, inside the new size
}

TEST_F(CheckBoxTest, ReleaseAndLoadAgainHoldOneReferenceAndDestroyingGivesItBack) {
  EXPECT_EQ(UseCount(kStrip5), 1);
  // A second load on a loaded box takes no second reference.
  box->LoadResources();
  EXPECT_EQ(UseCount(kStrip5), 1);
  box->ReleaseResources();
  EXPECT_EQ(UseCount(kStrip5), 0);
  box->LoadResources();
  EXPECT_EQ(UseCount(kStrip5), 1);
  tree.reset();
  // Destroying the tree destroys the box, which gives its reference back.
  EXPECT_EQ(UseCount(kStrip5), 0);
}

}  // namespace
}  // namespace QOR
