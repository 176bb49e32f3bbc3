// The two-cell progress bar on the shipped bar image, built by the loader.
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/gui/JCGuiLoader.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

// progress.png: two cells of 280 x 26.
constexpr const char* kWithId =
    R"(<gui><PROGRESS_BAR ID="3" TEXTURE="data/share/image/gui progress.png"><POSITION>400 300</POSITION></PROGRESS_BAR></gui>)";
// The first bar has no ID attribute and the second an empty one; the test expects neither of them
// to reach the root's children.
constexpr const char* kWithoutId =
    R"(<gui><PROGRESS_BAR TEXTURE="data/share/image/gui progress.png"/><PROGRESS_BAR ID="" TEXTURE="data/share/image/gui progress.png"/></gui>)";

// Counts the calls of the full callback. It is global because CountFull is a plain function handed
// to JCCallback::Create, and the test that reads it sets it to zero first.
int32_t fulls = 0;
// Ignores the callback's argument and returns the count after adding one.
int32_t CountFull(uint32_t) { return ++fulls; }

class ProgressBarTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Types are registered after the base setup so that the loader can build a PROGRESS_BAR
    // element from the XML.
    RegisterGuiTypes();
  }
  void TearDown() override {
    tree.ReleaseResources();
    GuiTest::TearDown();
  }
  // Parses the description into the shared tree, loads its resources and returns the widget with
  // ID 3, or null when the tree has none.
  JC_GUI_PROGRESS_BAR* Load(const char* xml) {
    std::string error;
    EXPECT_TRUE(LoadGuiFromMemory(tree, xml, std::strlen(xml), nullptr, error)) << error;
    tree.LoadResources();
    return static_cast<JC_GUI_PROGRESS_BAR*>(tree.FindById(3));
  }

  JCGuiTree tree;
};

TEST_F(ProgressBarTest, RefusesItselfWithoutAnId) {
  // After the ID-less description the root is still empty, so the widget found after the next load
  // in the same tree comes from kWithId alone.
  Load(kWithoutId);
  EXPECT_TRUE(tree.GetRoot()->GetChildren().empty());
  JC_GUI_PROGRESS_BAR* bar = Load(kWithId);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetType(), 5);
}

TEST_F(ProgressBarTest, PercentFillsTheBarFromTheLeft) {
  JC_GUI_PROGRESS_BAR* bar = Load(kWithId);
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->GetSize().x, 280.0f);
  EXPECT_FLOAT_EQ(bar->GetSize().y, 26.0f);
  float texel[4];
  bar->GetBackground().GetTexelRect(texel);
  EXPECT_FLOAT_EQ(texel[2], 0.5f);  // the left cell
  // The bar's width is the fraction of 280, and its right texel edge is the middle of the image
  // plus half the fraction: 25 gives 70 pixels and 0.5 + 0.125 = 0.625. A percent of 150 clamps to
  // full and one of -20 clamps to empty.
  const struct {
    float percent, fraction, value, width, right;
    bool full;
  } cases[] = {
      {0, 0, 0, 0, 0.5f, false},          {25, 0.25f, 25, 70, 0.625f, false}, {50, 0.5f, 50, 140, 0.75f, false},
      {150, 1, 100, 280, 1.0f, true},     {-20, 0, 0, 0, 0.5f, false},        {100, 1, 100, 280, 1.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    bar->SetPercent(c.percent);
    EXPECT_FLOAT_EQ(bar->GetFraction(), c.fraction);
    EXPECT_FLOAT_EQ(bar->GetPercent(), c.fraction * 100.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), c.value);
    EXPECT_EQ(bar->IsFull(), c.full);
    EXPECT_FLOAT_EQ(bar->GetBar().GetWidth(), c.width);
    bar->GetBar().GetTexelRect(texel);
    EXPECT_FLOAT_EQ(texel[0], 0.5f);
    EXPECT_FLOAT_EQ(texel[2], c.right);
    // Background, then the bar from the background's left edge (400 - 140).
    const auto draws = Frame([&] { tree.Draw(); });
    std::vector<float> lefts;
    for (const auto& draw : draws) {
      for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4) lefts.push_back(draw.vertices[i].x);
    }
    // Two quads are drawn even at a fraction of 0, and the bar shares the background's left edge
    // at every fraction.
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_FLOAT_EQ(lefts[0], 260.0f);
    EXPECT_FLOAT_EQ(lefts[1], 260.0f);
  }
}

TEST_F(ProgressBarTest, FullCallbackRunsOnceEachTimeTheBarFills) {
  JC_GUI_PROGRESS_BAR* bar = Load(kWithId);
  ASSERT_NE(bar, nullptr);
  fulls = 0;
  bar->SetFullCallback(std::unique_ptr<JCCallback>(JCCallback::Create(CountFull, "full", 0)));
  const struct {
    float percent;
    int fulls;
  } steps[] = {{50, 0}, {150, 1}, {100, 1}, {120, 1}, {99, 1}, {100, 2}, {0, 2}, {100, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.percent);
    bar->SetPercent(step.percent);
    EXPECT_EQ(fulls, step.fulls);
  }
}

TEST_F(ProgressBarTest, ReleaseGivesTheImageBack) {
  Load(kWithId);
  const std::string key = kGuiImages + "progress.png";
  EXPECT_EQ(Users(key), 2);  // background and bar
  tree.ReleaseResources();
  // The count falls from two to zero, so the background and the bar each hold one use of the image
  // and give it back on release.
  EXPECT_EQ(Users(key), 0);
}

}  // namespace
}  // namespace QOR
