#include "engine/gui/JCGUI_PageNumber.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <vector>

#include "tests/gui/GuiWidgetTest.h"

namespace QOR {
namespace {

// The pager at (300, 200): previous button 100 to the left, next 100 to the right.
constexpr float kPrevX = 200.0f, kNextX = 400.0f, kY = 200.0f;

constexpr const char* kXml =
    "<PAGE_NUMBER ID='50' FILE='gui dots_16x8.png'>"
    "<BUTTONS>"
    "<BUTTON ID='51' TEXTURE='gui strip5_100x10.png'><TRANSFORM>-100 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></BUTTON>"
    "<BUTTON ID='52' TEXTURE='gui strip5_100x10.png'><TRANSFORM>100 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></BUTTON>"
    "</BUTTONS>"
    "</PAGE_NUMBER>";

int callbacks = 0;

class PageNumberTest : public GuiWidgetTest {
 protected:
  void SetUp() override {
    GuiWidgetTest::SetUp();
    callbacks = 0;
    ASSERT_TRUE(doc.load_string(kXml));
    pager = new JCGUI_PageNumber(doc.first_child());
    tree->AddWidget(pager);
    tree->RebuildLayers();
    pager->SetPosition(300.0f, kY, 0.0f);
    tree->LoadResources();
    pager->SetCallback(&callbacks, [](void* context) { ++*static_cast<int*>(context); });
  }
  // Previous and next buttons' states (4 is the disabled look).
  std::vector<int> States() const {
    return {pager->GetPreviousButton().GetState(), pager->GetNextButton().GetState()};
  }
  // Hover, press and release at x; answers the kinds the tree reported.
  std::vector<int> Click(float x) {
    return {Do(Act::kMove, x, kY), Do(Act::kPress, 0, 0), Do(Act::kRelease, 0, 0)};
  }

  pugi::xml_document doc;
  JCGUI_PageNumber* pager = nullptr;  // owned by the tree
};

TEST_F(PageNumberTest, ReadsItsNode) {
  EXPECT_EQ(pager->GetId(), 50);
  EXPECT_EQ(pager->GetType(), 0);
  EXPECT_TRUE(pager->DrawsDots());
  EXPECT_EQ(pager->GetPreviousButton().GetId(), 51);
  EXPECT_EQ(pager->GetNextButton().GetId(), 52);
  EXPECT_EQ(pager->GetPreviousButton().GetTextureKey(), kStrip5);
  EXPECT_FLOAT_EQ(pager->GetNextButton().GetTransform()->GetWorld().position.x, kNextX);

  pugi::xml_document hidden;
  ASSERT_TRUE(hidden.load_string("<PAGE_NUMBER ID='3' DRAW_PAGINATION='0'><FILE>gui dots_16x8.png</FILE></PAGE_NUMBER>"));
  JCGUI_PageNumber plain(hidden.first_child());
  EXPECT_FALSE(plain.DrawsDots());
}

TEST_F(PageNumberTest, ButtonLooksFollowThePage) {
  struct Case {
    uint32_t count;
    int32_t page;
    std::vector<int> states;
    std::vector<int> dotCells;  // the dots drawn, then the buttons' cells
  };
  const Case cases[] = {
      {1, 0, {4, 4}, {4, 4}},
      {3, 0, {4, 0}, {0, 1, 1, 4, 0}},
      {3, 1, {0, 0}, {1, 0, 1, 0, 0}},
      {3, 2, {0, 4}, {1, 1, 0, 0, 4}},
      {3, 5, {0, 4}, {1, 1, 0, 0, 4}},  // out of range: still on page 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " pages, page " << c.page);
    pager->SetPageCount(c.count);
    pager->SetCurrentPage(c.page);
    EXPECT_EQ(States(), c.states);
    // Dots (two cells) and buttons (five cells) come from two strips: read in
    // tenths of a strip, a dot's cell is tenths / 5 and a button's tenths / 2.
    const auto tenths = DrawnCells([&] { tree->Draw(); }, 10);
    ASSERT_EQ(tenths.size(), c.dotCells.size());
    const size_t dotCount = c.count < 2 ? 0 : c.count;
    std::vector<int> cells;
    for (size_t i = 0; i < tenths.size(); ++i) cells.push_back(i < dotCount ? tenths[i] / 5 : tenths[i] / 2);
    EXPECT_EQ(cells, c.dotCells);
  }
}

TEST_F(PageNumberTest, ClickOnNextMovesOnePageAndCallsBackOnce) {
  pager->SetPageCount(3);
  pager->SetCurrentPage(0);
  EXPECT_EQ(States(), (std::vector<int>{4, 0}));
  EXPECT_EQ(Click(kNextX), (std::vector<int>{3, 7, 8}));
  EXPECT_EQ(pager->GetCurrentPage(), 1);
  EXPECT_EQ(callbacks, 1);
  // Both usable again; the next button keeps its hover look under the pointer.
  EXPECT_EQ(States(), (std::vector<int>{0, 1}));
  ASSERT_NE(tree->GetLastEvent(), nullptr);
  EXPECT_EQ(tree->GetLastEvent()->id, 50);

  // Both buttons hear the move; the previous one's enter is what the pager reports.
  EXPECT_EQ(Click(kPrevX), (std::vector<int>{3, 7, 8}));
  EXPECT_EQ(pager->GetNextButton().GetState(), 0);
  EXPECT_EQ(pager->GetCurrentPage(), 0);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(States(), (std::vector<int>{4, 0}));
}

TEST_F(PageNumberTest, ADisabledLookIsNeverClicked) {
  pager->SetPageCount(3);
  pager->SetCurrentPage(0);
  EXPECT_EQ(Click(kPrevX), (std::vector<int>{0, 0, 0}));
  pager->SetCurrentPage(2);  // the previous button, usable now, hovers under the pointer
  EXPECT_EQ(Click(kNextX), (std::vector<int>{4, 0, 0}));
  EXPECT_EQ(pager->GetCurrentPage(), 2);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(PageNumberTest, SetCurrentPageOutsideThePagesChangesNothing) {
  pager->SetPageCount(3);
  pager->SetCurrentPage(1);
  pager->SetCurrentPage(5);
  pager->SetCurrentPage(-1);
  EXPECT_EQ(pager->GetCurrentPage(), 1);
  EXPECT_EQ(States(), (std::vector<int>{0, 0}));
  EXPECT_EQ(callbacks, 0);
}

TEST_F(PageNumberTest, AlphaReachesTheButtonsOnly) {
  pager->SetPageCount(3);
  tree->SetAlpha(0.0f);
  const auto batches = Frame([&] { tree->Draw(); });
  std::vector<uint32_t> alphas;
  for (const auto& batch : batches) {
    for (const auto& vertex : batch.vertices) alphas.push_back(vertex.color >> 24);
  }
  ASSERT_EQ(alphas.size(), 5u * 4u);
  for (size_t i = 0; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], i < 12 ? 255u : 0u) << i;
}

TEST_F(PageNumberTest, TexturesGoBackWhenReleasedAndWhenDestroyed) {
  EXPECT_EQ(UseCount(kDots), 1);
  EXPECT_EQ(UseCount(kStrip5), 2);
  tree->ReleaseResources();
  EXPECT_EQ(UseCount(kDots), 0);
  EXPECT_EQ(UseCount(kStrip5), 0);
  tree->LoadResources();
  EXPECT_EQ(UseCount(kStrip5), 2);
  tree.reset();
  EXPECT_EQ(UseCount(kDots), 0);
  EXPECT_EQ(UseCount(kStrip5), 0);
}

}  // namespace
}  // namespace QOR
