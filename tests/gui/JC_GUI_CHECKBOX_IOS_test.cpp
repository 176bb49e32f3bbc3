/*
 * Checks a switch built from a panel and a knob that slides between two offsets from the panel's
 * centre: it starts checked, with the knob on the left. A press anywhere over the panel reports a
 * click (8) and toggles the value at once, while the knob slides over kSlideSeconds as tree
 * Updates run; the release reports nothing. Presses and SetChecked calls during a slide leave the
 * value alone, an immediate SetChecked jumps the knob without a slide, and SetChecked before the
 * first load does nothing. Each of the two textures is held by one reference while loaded.
 */
#include "engine/gui/JC_GUI_CHECKBOX_IOS.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gui/GuiWidgetTest.h"

namespace QOR {
namespace {

// A panel of 40 by 20 centred on (100, 100) with a knob of 16 by 16: the knob
// sits 12 to the left when checked, 12 to the right when not.
constexpr float kInX = 100.0f, kInY = 100.0f;
constexpr float kOutX = 150.0f, kOutY = 100.0f;
// Both follow from the sizes: 40/2 - 16/2 = 12 either side of the panel's centre.
constexpr float kCheckedX = -12.0f, kUncheckedX = 12.0f;

class SwitchTest : public GuiWidgetTest {
 protected:
  void SetUp() override {
    GuiWidgetTest::SetUp();
    MakeSwitch();
  }
  void MakeSwitch() {
    tree = std::make_unique<JCGuiTree>();
    toggle = new JC_GUI_CHECKBOX_IOS(9, kPanel, kKnob);
    tree->AddWidget(toggle);
    tree->RebuildLayers();
    toggle->SetPosition(kInX, kInY, 0.0f);
    toggle->LoadResources();
  }
  // The knob's x is an offset from the panel's centre, compared against the plus or minus 12
  // constants.
  float KnobX() const { return toggle->GetKnobTransform().position.x; }

  JC_GUI_CHECKBOX_IOS* toggle = nullptr;  // owned by the tree
};

TEST_F(SwitchTest, StartsCheckedWithTheKnobAtTheCheckedPositionAndSetCheckedTrueDoesNothing) {
  EXPECT_EQ(toggle->GetType(), 16);
  EXPECT_TRUE(toggle->IsChecked());
  EXPECT_TRUE(toggle->IsIdle());
  EXPECT_FLOAT_EQ(toggle->GetCheckedPosition().x, kCheckedX);
  EXPECT_FLOAT_EQ(toggle->GetUncheckedPosition().x, kUncheckedX);
  EXPECT_FLOAT_EQ(KnobX(), kCheckedX);
  // Setting the value it already has starts no slide and moves nothing, immediate or not.
  for (const bool immediate : {false, true}) {
    toggle->SetChecked(true, immediate);
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_TRUE(toggle->IsIdle());
    EXPECT_FLOAT_EQ(KnobX(), kCheckedX);
  }
  // Panel, then the knob over it, both centred on their positions.
  const auto quads = DrawnQuads([&] { tree->Draw(); }, 1);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].left, 80.0f);
  EXPECT_FLOAT_EQ(quads[0].top, 90.0f);
  // Knob left edge: 100 - 12 - 8 = 80; its top is 100 - 16/2 = 92, while the panel's top is 100 -
  // 20/2 = 90.
  EXPECT_FLOAT_EQ(quads[1].left, kInX + kCheckedX - 8.0f);
  EXPECT_FLOAT_EQ(quads[1].top, 92.0f);
}

TEST_F(SwitchTest, BeforeTheFirstLoadSetCheckedDoesNothing) {
  JC_GUI_CHECKBOX_IOS unloaded(10, kPanel, kKnob);
  // Before the first load the call is ignored, even immediate, so the value stays checked.
  unloaded.SetChecked(false, true);
  EXPECT_TRUE(unloaded.IsChecked());
}

TEST_F(SwitchTest, PressToggles) {
  struct Case {
    const char* name;
    // Done after PointerTo places the input's pointer; the x and y matter only to moves and jumps.
    Act act;  // before the press
    float x, y;
    int kind;
    bool checked;
  };
  const Case cases[] = {
      {"a press over the panel reports a click and unchecks", Act::kMove, kInX, kInY, 8, false},
      {"a press over the panel heard only by the input still counts", Act::kJump, kInX + 15, kInY + 5, 8, false},
      {"a press outside does nothing", Act::kMove, kOutX, kOutY, 0, true},
      {"a disabled switch does nothing", Act::kDisable, kInX, kInY, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSwitch();
    PointerTo(c.x, c.y);
    Do(c.act, c.x, c.y);
    EXPECT_EQ(Do(Act::kPress, 0, 0), c.kind);
    EXPECT_EQ(toggle->IsChecked(), c.checked);
    // Only a toggle starts a slide, so the switch stays idle exactly when the press left it
    // checked.
    EXPECT_EQ(toggle->IsIdle(), c.checked);  // a toggle starts a slide
    EXPECT_EQ(Do(Act::kRelease, 0, 0), 0);    // the release is ignored
  }
}

TEST_F(SwitchTest, SlideTakesItsTimeAndAPressDuringItChangesNothing) {
  for (const float dt : {0.1f, 0.05f, 0.31f}) {
    SCOPED_TRACE(dt);
    MakeSwitch();
    FrameTime = dt;
    // A move over the switch reports 0: it sends no enter.
    EXPECT_EQ(Do(Act::kMove, kInX, kInY), 0);
    EXPECT_EQ(Do(Act::kPress, 0, 0), 8);
    EXPECT_FALSE(toggle->IsChecked());
    float elapsed = 0.0f;
    bool pressedDuringSlide = false;
    // The 1.0 s cap stops the loop should a slide never end.
    while (!toggle->IsIdle() && elapsed < 1.0f) {
      EXPECT_EQ(tree->Update(), nullptr);
      elapsed += dt;
      if (toggle->IsIdle()) break;
      // The slide must end within kSlideSeconds plus two frames of slack for the steps.
      EXPECT_LT(elapsed, JC_GUI_CHECKBOX_IOS::kSlideSeconds + 2.0f * dt);
      EXPECT_GE(KnobX(), kCheckedX);
      EXPECT_LE(KnobX(), kUncheckedX);
      if (!pressedDuringSlide) {
        // Reported as a click, yet neither the value nor the slide changes.
        EXPECT_EQ(Do(Act::kPress, 0, 0), 8);
        EXPECT_FALSE(toggle->IsChecked());
        // Even an immediate SetChecked is ignored during a slide.
        toggle->SetChecked(true, true);
        EXPECT_FALSE(toggle->IsChecked());
        pressedDuringSlide = true;
      }
    }
    EXPECT_TRUE(toggle->IsIdle());
    // The 0.001 allows for rounding in the summed frame times.
    EXPECT_GE(elapsed, JC_GUI_CHECKBOX_IOS::kSlideSeconds - 0.001f);
    EXPECT_FLOAT_EQ(KnobX(), kUncheckedX);
    EXPECT_TRUE(pressedDuringSlide || dt > JC_GUI_CHECKBOX_IOS::kSlideSeconds);
    // And back.
    EXPECT_EQ(Do(Act::kPress, 0, 0), 8);
    EXPECT_TRUE(toggle->IsChecked());
    // At most 20 updates for the slide back; the knob must end at the checked offset.
    for (int i = 0; i < 20 && !toggle->IsIdle(); ++i) tree->Update();
    EXPECT_FLOAT_EQ(KnobX(), kCheckedX);
  }
}

TEST_F(SwitchTest, ImmediateSetCheckedJumps) {
  toggle->SetChecked(false, true);
  EXPECT_FALSE(toggle->IsChecked());
  EXPECT_TRUE(toggle->IsIdle());
  EXPECT_FLOAT_EQ(KnobX(), kUncheckedX);
  toggle->SetChecked(true, true);
  EXPECT_FLOAT_EQ(KnobX(), kCheckedX);
}

TEST_F(SwitchTest, DestroyedMidSlideGivesBothTexturesBack) {
  EXPECT_EQ(UseCount(kPanel), 1);
  EXPECT_EQ(UseCount(kKnob), 1);
  toggle->ReleaseResources();
  EXPECT_EQ(UseCount(kPanel), 0);
  EXPECT_EQ(UseCount(kKnob), 0);
  toggle->LoadResources();
  // Loading twice still holds one reference per texture.
  toggle->LoadResources();
  EXPECT_EQ(UseCount(kPanel), 1);
  EXPECT_EQ(UseCount(kKnob), 1);
  FrameTime = 0.1f;
  // An animated uncheck with one 0.1 s update puts the switch into a slide before the tree is
  // destroyed.
  toggle->SetChecked(false, false);
  tree->Update();
  tree.reset();
  EXPECT_EQ(UseCount(kPanel), 0);
  EXPECT_EQ(UseCount(kKnob), 0);
}

}  // namespace
}  // namespace QOR
