/*
 * Checks the page dots on the shipped dot texture: how many dots are drawn and where relative to
 * the parent transform, how the current dot is marked, how the current index is kept inside the
 * page count, and how the texture reference follows load, release and destruction. The cases reuse
 * one widget, changing only the count and the current page between draws.
 */
#include "engine/gui/JCPageDots.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/media/drawing/G_SPRITE.h"
#include "tests/gui/GuiWidgetTest.h"

namespace QOR {
namespace {

using PageDotsTest = GuiWidgetTest;

TEST_F(PageDotsTest, OneDotPerPageCentredOnTheTransformWithTheCurrentOneMarked) {
  struct Case {
    uint32_t count;
    int32_t current;
    std::vector<DrawnQuad> quads;  // dots 8 wide, anchored at the middle of their left edge
  };
  // Dots step by the 8-pixel sprite width, symmetric about 200 (the parent's 150 plus the dots'
  // own 50); a third field of 0 marks the current dot.
  const Case cases[] = {
      {1, 0, {}},  // nothing below two pages
      {3, 1, {{192, 46, 1}, {200, 46, 0}, {208, 46, 1}}},
      {9, 8,
       {{168, 46, 1}, {176, 46, 1}, {184, 46, 1}, {192, 46, 1}, {200, 46, 1}, {208, 46, 1}, {216, 46, 1},
        {224, 46, 1}, {232, 46, 0}}},
  };
  JS_TRANSFORM3 parent;
  parent.SetPosition(150.0f, 40.0f, 0.0f);
  JCPageDots dots(kDots);
  dots.SetParentTransform(&parent);
  dots.SetPosition(50.0f, 10.0f);
  dots.LoadResources();
  EXPECT_FLOAT_EQ(dots.GetSprite().GetWidth(), 8.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    dots.SetCount(c.count);
    dots.SetCurrent(c.current);
    EXPECT_EQ(dots.GetCurrent(), c.current);
    EXPECT_EQ(DrawnQuads([&] { dots.Draw(); }, 2), c.quads);
  }
  dots.ReleaseResources();
  EXPECT_EQ(UseCount(kDots), 0);
}

TEST_F(PageDotsTest, CurrentStaysWithinThePages) {
  JCPageDots dots(kDots);
  // Calling SetCurrent before any count exists must not fail.
  dots.SetCurrent(0);  // no pages yet: ignored, stays 0
  dots.SetCount(3);
  struct Step {
    int op;  // 0 set, 1 next, 2 previous
    int32_t value;
    int32_t current;
  };
  // Traced from 0: next gives 1, then 2, then stays at 2; setting 5 or -1 is ignored; 0 is taken;
  // previous stays at 0; setting 2 is taken, previous gives 1, and 3 is ignored because the count
  // is 3.
  const Step steps[] = {{1, 0, 1}, {1, 0, 2}, {1, 0, 2}, {0, 5, 2}, {0, -1, 2}, {0, 0, 0},
                        {2, 0, 0}, {0, 2, 2}, {2, 0, 1}, {0, 3, 1}};
  for (const Step& step : steps) {
    if (step.op == 0) dots.SetCurrent(step.value);
    if (step.op == 1) dots.Next();
    if (step.op == 2) dots.Previous();
    EXPECT_EQ(dots.GetCurrent(), step.current);
  }
  EXPECT_EQ(dots.GetCount(), 3u);
}

TEST_F(PageDotsTest, TextureHeldBetweenLoadAndReleaseAndGivenBackWhenDestroyed) {
  {
    JCPageDots dots(kDots);
    EXPECT_EQ(UseCount(kDots), 0);
    dots.LoadResources();
    // A second load without a release takes no second reference.
    dots.LoadResources();
    EXPECT_EQ(UseCount(kDots), 1);
    dots.ReleaseResources();
    EXPECT_EQ(UseCount(kDots), 0);
    dots.LoadResources();
    EXPECT_EQ(UseCount(kDots), 1);
  }
  // Destroying the widget while it is loaded gives the reference back.
  EXPECT_EQ(UseCount(kDots), 0);
}

}  // namespace
}  // namespace QOR
