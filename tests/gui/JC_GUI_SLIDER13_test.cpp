// The thirteen-cell slider and the simple slider on the shipped strip and
// images, driven by pointer events as the message pump delivers them.
#include "engine/gui/JC_GUI_SLIDER13.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

const std::string kSlider = kGuiImages + "slider.png";          // 13 cells of 36 x 36
const std::string kTrack = kGuiImages + "progress_green.png";  // two halves of 200 x 20
const std::string kRunner = kGuiImages + "switch_knob.png";    // 40 x 40

// From (99.5, 200) to (508.5, 200): the default texture's cell (1 pixel) and
// the strip's (36) pull the ends in to 118 and 490, a track of 372 around the
// widget at 304. With one cell of button distance the knob runs from 154 to
// 454: 3 pixels a unit over 0..100.
constexpr float kY = 200.0f;
constexpr float kMinusX = 118.0f, kPlusX = 490.0f;
// Maps a value in 0..100 to the knob's screen x. For example, KnobX(40) = 154 + 120 = 274 and
// KnobX(100) = 454, which is 36 short of the plus button at 490.
constexpr float KnobX(float value) { return 154.0f + 3.0f * value; }

class SliderTest : public GuiTest {
 protected:
  JC_GUI_SLIDER13* MakeSlider(float min, float max, float step, float value) {
    tree = std::make_unique<JCGuiTree>();
    // The slider is placed by its two end points on kY and not by SetPosition; the button and knob
    // places in the constants are checked only after LoadResources.
    auto* slider = new JC_GUI_SLIDER13(5, kSlider, 99.5f, kY, 508.5f, kY, 18.0f, 1.0f, min, max, step, value);
    tree->AddWidget(slider);
    tree->RebuildLayers();
    tree->LoadResources();
    return slider;
  }
  float KnobWorldX(const JC_GUI_SLIDER13& slider) {
    // The knob part's world x, which the tests compare with KnobX.
    return slider.GetPartTransform(JC_BASESLIDER::kKnob).GetWorld().position.x;
  }
  // A tick, then the button event and the tree's dispatch of it.
  int Button(bool down) {
    Tick();
    JS_GUI_EVENT* event = down ? Press(*tree) : Release(*tree);
    return event ? event->kind : 0;
  }
  int Move(float x, float y) {
    // x is floored to a whole pixel before the move, so a fractional x goes to the pixel on its
    // left.
    JS_GUI_EVENT* event = MoveTo(*tree, static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(y));
    return event ? event->kind : 0;
  }

  std::unique_ptr<JCGuiTree> tree;
};

// Counts the calls of the value-changed callback; the test that uses it sets it to zero first.
int32_t changes = 0;
int32_t CountChange(uint32_t) { return ++changes; }

TEST_F(SliderTest, FirstLoadPlacesTheButtonsAndTheKnobFromTheStrip) {
  JC_GUI_SLIDER13* slider = MakeSlider(0.0f, 100.0f, 10.0f, 40.0f);
  EXPECT_EQ(slider->GetType(), 11);
  EXPECT_EQ(slider->GetCellWidth(), 36);
  // The offset equals one cell of 36. With 300 pixels of knob travel over a range of 100, each
  // unit is 3 pixels. The widget sits at 304, halfway between 118 and 490.
  EXPECT_FLOAT_EQ(slider->GetOffset(), 36.0f);
  EXPECT_FLOAT_EQ(slider->GetUnitsPerValue(), 3.0f);
  EXPECT_FLOAT_EQ(slider->GetTransform()->position.x, 304.0f);
  EXPECT_FLOAT_EQ(slider->GetPartTransform(JC_BASESLIDER::kMinus).GetWorld().position.x, kMinusX);
  EXPECT_FLOAT_EQ(slider->GetPartTransform(JC_BASESLIDER::kPlus).GetWorld().position.x, kPlusX);
  EXPECT_FLOAT_EQ(KnobWorldX(*slider), KnobX(40.0f));
  // The fill runs from the start to the knob.
  EXPECT_FLOAT_EQ(slider->GetFillLength(), KnobX(40.0f) - kMinusX);
  // Caps, middle, fill, minus, plus and knob, each a quad of the strip.
  const auto draws = Frame([&] { tree->Draw(); });
  size_t quads = 0;
  for (const auto& draw : draws) quads += draw.vertices.size() / 4;
  // Seven quads, because the caps are two: one at each end.
  EXPECT_EQ(quads, 7u);
}

TEST_F(SliderTest, ValueFromPointerAndButtons) {
  enum Act { kMove, kPress, kRelease };
  struct Step {
    const char* what;
    Act act;
    float x;
    int kind;
    float value;
    float knob;    // the knob's x on screen afterwards
    float y = kY;  // of a move
  };
  // While the knob is dragged it follows the pointer, and the value is cut down to a step: 47
  // units give 40. On release the knob snaps to KnobX of the value. A drag to x 140, before the
  // knob's first place at 154, gives the minimum, and KnobX(101) gives the maximum. A second move
  // at the same point reports a leave after the enter. A press and release of plus at 100 still
  // reports a change.
  const std::vector<Step> steps = {
      {"over the knob", kMove, KnobX(0), kGuiEnter, 0, KnobX(0)},
      {"press the knob", kPress, 0, kGuiPress, 0, KnobX(0)},
      {"drag: 47 units cut to a step", kMove, KnobX(47), kGuiValueChanged, 40, KnobX(47)},
      {"release: the knob snaps to the value", kRelease, 0, kGuiValueChanged, 40, KnobX(40)},
      {"back on the knob", kMove, KnobX(40), 0, 40, KnobX(40)},
      {"press it again", kPress, 0, kGuiPress, 40, KnobX(40)},
      {"drag before the knob's first place: the minimum", kMove, 140.0f, kGuiValueChanged, 0, KnobX(0)},
      {"drag past the end less a step: the maximum", kMove, KnobX(101), kGuiValueChanged, 100, KnobX(100)},
      {"drag back within the range", kMove, KnobX(75), kGuiValueChanged, 70, KnobX(75)},
      {"release", kRelease, 0, kGuiValueChanged, 70, KnobX(70)},
      {"onto the plus button", kMove, kPlusX, kGuiEnter, 70, KnobX(70)},
      {"the knob is left", kMove, kPlusX, kGuiLeave, 70, KnobX(70)},
      {"press plus", kPress, 0, kGuiPress, 70, KnobX(70)},
      {"release plus: one step up", kRelease, 0, kGuiValueChanged, 80, KnobX(80)},
      {"press plus", kPress, 0, kGuiPress, 80, KnobX(80)},
      {"release plus", kRelease, 0, kGuiValueChanged, 90, KnobX(90)},
      {"press plus", kPress, 0, kGuiPress, 90, KnobX(90)},
      {"release plus", kRelease, 0, kGuiValueChanged, 100, KnobX(100)},
      {"press plus at the maximum", kPress, 0, kGuiPress, 100, KnobX(100)},
      {"release plus: held at the maximum, still reported", kRelease, 0, kGuiValueChanged, 100, KnobX(100)},
      {"onto the minus button", kMove, kMinusX, kGuiEnter, 100, KnobX(100)},
      {"plus is left", kMove, kMinusX, kGuiLeave, 100, KnobX(100)},
      {"press minus", kPress, 0, kGuiPress, 100, KnobX(100)},
      {"release minus: one step down", kRelease, 0, kGuiValueChanged, 90, KnobX(90)},
      {"far from the track", kMove, 300, 0, 90, KnobX(90), 400},
      {"a press away from the slider", kPress, 0, 0, 90, KnobX(90)},
  };
  JC_GUI_SLIDER13* slider = MakeSlider(0.0f, 100.0f, 10.0f, 0.0f);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    int kind = 0;
    if (step.act == kMove) {
      kind = Move(step.x, step.y);
    } else {
      kind = Button(step.act == kPress);
    }
    EXPECT_EQ(kind, step.kind);
    EXPECT_FLOAT_EQ(slider->GetValue(), step.value);
    // A tolerance of one pixel allows for the pointer x being floored to a whole pixel in Move.
    EXPECT_NEAR(KnobWorldX(*slider), step.knob, 1.0f);
  }
}

TEST_F(SliderTest, SetValueClampsAndRunsTheValueChangedCallback) {
  JC_GUI_SLIDER13* slider = MakeSlider(0.0f, 100.0f, 5.0f, 0.0f);
  changes = 0;
  slider->SetValueChangedCallback(std::unique_ptr<JCCallback>(JCCallback::Create(CountChange, "changed", 0)));
  const struct {
    float in, out;
  } cases[] = {{50, 50}, {-20, 0}, {250, 100}, {99.5f, 99.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.out);
    EXPECT_FLOAT_EQ(KnobWorldX(*slider), KnobX(c.out));
  }
  EXPECT_EQ(changes, 4);
}

TEST_F(SliderTest, MinEqualToMaxHoldsTheMinimumWhereverTheKnobIsDragged) {
  JC_GUI_SLIDER13* slider = MakeSlider(50.0f, 50.0f, 5.0f, 70.0f);
  // When min equals max the range is zero, so there are 0 units a value and the start value of 70
  // is clamped to 50. The knob stays at its first place, KnobX(0).
  EXPECT_FLOAT_EQ(slider->GetUnitsPerValue(), 0.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 50.0f);
  EXPECT_FLOAT_EQ(KnobWorldX(*slider), KnobX(0));
  ASSERT_EQ(Move(KnobX(0), kY), kGuiEnter);
  ASSERT_EQ(Button(true), kGuiPress);
  // On the knob's own place (no way along the track), beyond it, and before it.
  for (const float x : {KnobX(0), KnobX(50), 140.0f, 400.0f}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Move(x, kY), kGuiValueChanged);
    EXPECT_FLOAT_EQ(slider->GetValue(), 50.0f);
  }
  EXPECT_EQ(Button(false), kGuiValueChanged);
  EXPECT_FLOAT_EQ(slider->GetValue(), 50.0f);
  EXPECT_FLOAT_EQ(KnobWorldX(*slider), KnobX(0));
}

TEST_F(SliderTest, ReleaseGivesTheStripBackOnce) {
  MakeSlider(0.0f, 100.0f, 5.0f, 0.0f);
  // Users counts holders of the strip. A second load adds no use, a release drops it to zero, and
  // a later load takes it back. Destroying the tree gives it back without an explicit release.
  EXPECT_EQ(Users(kSlider), 1);
  tree->LoadResources();
  EXPECT_EQ(Users(kSlider), 1);
  tree->ReleaseResources();
  EXPECT_EQ(Users(kSlider), 0);
  tree->LoadResources();
  EXPECT_EQ(Users(kSlider), 1);
  tree.reset();
  EXPECT_EQ(Users(kSlider), 0);
}

// The simple slider: a track of 200 (half of the image) centred on (300, 100);
// the runner of 40 travels 160, from 220 to 380 on screen.
class SimpleSliderTest : public SliderTest {
 protected:
  void SetUp() override {
    SliderTest::SetUp();
    // The inherited tree is replaced here, after the base SetUp, so each simple-slider test starts
    // from a freshly loaded tree.
    tree = std::make_unique<JCGuiTree>();
    slider = new JC_GUI_SIMPLE_SLIDER(4, kTrack, kRunner);
    tree->AddWidget(slider);
    tree->RebuildLayers();
    slider->SetPosition(300.0f, 100.0f, 0.0f);
    tree->LoadResources();
  }
  float RunnerX() const { return slider->GetRunnerTransform().GetWorld().position.x; }

  JC_GUI_SIMPLE_SLIDER* slider = nullptr;
};

TEST_F(SimpleSliderTest, RunnerFollowsTheDragWithinItsTravel) {
  // The travel of 160 is the full width of 200 less the runner's 40. At value 0 the runner sits at
  // 300 - 100 + 20 = 220.
  EXPECT_FLOAT_EQ(slider->GetFullWidth(), 200.0f);
  EXPECT_FLOAT_EQ(slider->GetTravel(), 160.0f);
  EXPECT_FLOAT_EQ(RunnerX(), 220.0f);
  struct Step {
    const char* what;
    int act;  // 0 move, 1 press, 2 release
    float x;
    int kind;
    float value;
  };
  // The value is (x - 220) / 160, clamped to 0..1: 300 gives 0.5, 260 gives 0.25, 600 gives 1 and
  // 10 gives 0. Unlike the thirteen-cell slider, a move onto the runner reports nothing, and the
  // release reports a click.
  const std::vector<Step> steps = {
      {"a press off the runner", 1, 0, 0, 0},
      {"onto the runner", 0, 225, 0, 0},
      {"press it", 1, 0, kGuiPress, 0},
      {"drag to the middle", 0, 300, kGuiDrag, 0.5f},
      {"drag past the right end", 0, 600, kGuiDrag, 1.0f},
      {"drag past the left end", 0, 10, kGuiDrag, 0.0f},
      {"drag to a quarter", 0, 260, kGuiDrag, 0.25f},
      {"release", 2, 0, kGuiClick, 0.25f},
      {"moves no longer drag", 0, 350, 0, 0.25f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    int kind = 0;
    if (step.act == 0) {
      kind = Move(step.x, 100.0f);
    } else {
      kind = Button(step.act == 1);
    }
    EXPECT_EQ(kind, step.kind);
    EXPECT_FLOAT_EQ(slider->GetValue(), step.value);
  }
}

TEST_F(SimpleSliderTest, SetValueLandsOnAWholePixel) {
  const struct {
    float in, value, x;
  } cases[] = {{0.5f, 0.5f, 300.0f}, {1.0f / 3.0f, 53.0f / 160.0f, 273.0f}, {2.0f, 1.0f, 380.0f}, {-1.0f, 0.0f, 220.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
    EXPECT_FLOAT_EQ(RunnerX(), c.x);
  }
  // Empty track, filled part, runner.
  const auto draws = Frame([&] { tree->Draw(); });
  size_t quads = 0;
  for (const auto& draw : draws) quads += draw.vertices.size() / 4;
  EXPECT_EQ(quads, 3u);
}

}  // namespace
}  // namespace QOR
