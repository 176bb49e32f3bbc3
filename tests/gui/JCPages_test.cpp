// The paged container: layout files, pages counted and laid out, dragging
// with its threshold, flicks timed by an injected clock, the slide, and a
// window that holds pages opened and closed again and again.
#include "engine/gui/JCPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCClock.h"
#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JIPagesDelegate.h"
#include "tests/gui/WindowTestSupport.h"

namespace QOR {
namespace {

// n items of 200 x 150 with a tree each, on pages of cols x rows.
std::string Layout(int n, const std::string& attributes) {
  std::string xml = "<pages " + attributes + ">";
  for (int i = 0; i < n; ++i) {
    xml += "<item size='200 150'><GUI><IMAGE ID='1'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE></GUI>"
           "<property><p key='index' value='" +
           std::to_string(i) + "'/></property></item>";
  }
  return xml + "</pages>";
}

const std::string kTwoByTwo =
    "cols='2' rows='2' interval_x='24' interval_y='24' turn_type='SLIDE_HORIZONTAL' pos='512 384' "
    "slide_rect='112 84 912 684'";

class PagesTest : public WindowTest, public JIPagesDelegate {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    clock = std::make_unique<JCClock>();
    Clock = clock.get();
  }
  void TearDown() override {
    Clock = nullptr;
    pages.reset();
    WindowTest::TearDown();
  }
  void Load(const std::string& xml, bool withDelegate = true) {
    ASSERT_TRUE(document.load_string(xml.c_str())) << xml;
    pages = std::make_unique<JCPages>();
    if (withDelegate) pages->SetDelegate(this);
    pages->LoadLayout(document.document_element(), nullptr);
    pages->OnMessage(kMsgLoadResources, 0, 0, 0, nullptr);
  }
  std::unique_ptr<JCPagesItem> CreateItem(const pugi::xml_node& node, int32_t) override {
    auto item = std::make_unique<JCPagesItem>();
    item->Load(node, nullptr);
    return item;
  }
  void OnItemClicked(JCPagesItem* item) override { clicked.push_back(item->GetProperty("index").GetText()); }
  void OnPageChanged(int32_t page) override { changes.push_back(page); }

  void PointerTo(int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    input->HandleEvent(event, nullptr);
  }
  int32_t Button(JS_PLATFORM_EVENT::Kind kind, int32_t message) {
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    input->HandleEvent(event, nullptr);
    const int32_t answer = pages->OnMessage(message, 0, 0, 0, reinterpret_cast<void*>(intptr_t{1}));
    Tick();
    return answer;
  }
  // Presses at `from`, drags to `to` over `ms` milliseconds of the clock, lets go.
  int32_t Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t ms) {
    PointerTo(fromX, fromY);
    pages->OnMessage(kMsgPointerMove, 0, 0, 0, nullptr);
    clock->Tick();
    Button(JS_PLATFORM_EVENT::Kind::ButtonDown, kMsgPointerDown);
    platform.AdvanceMs(ms);
    clock->Tick();
    PointerTo(toX, toY);
    pages->OnMessage(kMsgPointerMove, 0, 0, 0, nullptr);
    return Button(JS_PLATFORM_EVENT::Kind::ButtonUp, kMsgPointerUp);
  }
  // Updates until the slide has ended.
  void Settle() {
    FrameTime = 0.05f;
    for (int i = 0; i < 40; ++i) pages->OnMessage(kMsgUpdate, 0, 0, 0, nullptr);
  }
  float X() const { return pages->GetTransform().position.x; }

  std::unique_ptr<JCClock> clock;
  pugi::xml_document document;
  std::unique_ptr<JCPages> pages;
  std::vector<std::string> clicked;
  std::vector<int32_t> changes;
};

TEST_F(PagesTest, NineItemsOnTwoByTwoPagesMakeThreePages) {
  struct Case {
    int items;
    int32_t pages;
    bool numberShown;
  };
  for (const Case c : {Case{9, 3, true}, Case{8, 2, true}, Case{4, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.items);
    pugi::xml_document gui;
    ASSERT_TRUE(gui.load_string("<PAGE_NUMBER ID='20' FILE='data/share/image/gui page_dots.png'/>"));
    JCGUI_PageNumber number(gui.document_element());
    Load(Layout(c.items, kTwoByTwo));
    pages->SetPageNumberWidget(&number);
    EXPECT_EQ(pages->GetPageCount(), c.pages);
    EXPECT_EQ(pages->GetPerPage(), 4);
    EXPECT_EQ(number.GetPageCount(), static_cast<uint32_t>(c.pages));
    EXPECT_EQ(number.IsVisible(), c.numberShown);
    EXPECT_EQ(pages->GetItems().size(), static_cast<size_t>(c.items));
    pages.reset();  // before the widget it points at
  }
}

TEST_F(PagesTest, ItemsLieInTheirCellsPageBesidePage) {
  Load(Layout(9, kTwoByTwo));
  struct Cell {
    float x, y;
  };
  // Block 424 x 324 around the pages' origin; the next page 1024 pixels on.
  const std::vector<Cell> cells = {{-112, -87}, {112, -87}, {-112, 87}, {112, 87}, {912, -87},
                                   {1136, -87}, {912, 87},  {1136, 87}, {1936, -87}};
  ASSERT_EQ(pages->GetItems().size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const JS_TRANSFORM3& t = pages->GetItems()[i]->GetTransform();
    EXPECT_FLOAT_EQ(t.position.x, cells[i].x) << i;
    EXPECT_FLOAT_EQ(t.position.y, cells[i].y) << i;
    EXPECT_EQ(t.parent, &pages->GetTransform());
  }
  EXPECT_EQ(pages->GetShownTree().GetRoot()->GetChildren().size(), 9u);
  pages->SetPaged(true);
  EXPECT_EQ(pages->GetShownTree().GetRoot()->GetChildren().size(), 4u);
}

TEST_F(PagesTest, LayoutAttributesAndTurnTypeTexts) {
  struct Case {
    const char* text;
    int32_t type;
  };
  for (const Case c : {Case{"SLIDE_HORIZONTAL", kTurnHorizontal}, Case{"SLIDE_VERTICAL", kTurnVertical},
                       Case{"MOMENTAL", kTurnMomental}, Case{"slide_horizontal", kTurnMomental}}) {
    Load(Layout(1, std::string("turn_type='") + c.text + "'"));
    EXPECT_EQ(pages->GetTurnType(), c.type) << c.text;
    EXPECT_EQ(pages->GetSlideEffect().GetTurnType(), c.type) << c.text;
  }
  Load(Layout(1, "turn_offset='800 600' turn_speed='0' turn_time='0.4'"));
  EXPECT_FLOAT_EQ(pages->GetTurnOffset().x, 800.0f);
  EXPECT_FLOAT_EQ(pages->GetSlideEffect().GetTurnOffset().y, 600.0f);
  EXPECT_FLOAT_EQ(pages->GetTurnTime(), 0.4f);
  EXPECT_FLOAT_EQ(pages->GetTurnSpeed(), 0.0f);
  // A speed of zero never makes the slide endless: it keeps 1500.
  EXPECT_FLOAT_EQ(pages->GetSlideEffect().GetTurnSpeed(), 1500.0f);
  // Any numbers lay out without overflow.
  Load(Layout(3, "cols='2147483647' rows='3' interval_x='2147483647' interval_y='-2147483648'"));
  EXPECT_EQ(pages->GetPerPage(), 2147483647);
  EXPECT_EQ(pages->GetPageCount(), 1);
  Load(Layout(3, "cols='-5' rows='0'"));
  EXPECT_EQ(pages->GetPageCount(), 0);
  Load(Layout(1, ""));
  EXPECT_FLOAT_EQ(pages->GetTurnOffset().x, 1024.0f);
  const float* rect = pages->GetSlideEffect().GetSlideRect();
  EXPECT_EQ(rect[0] + rect[1] + rect[2] + rect[3], 0.0f);
}

// The items hear a release after a drag shorter than the threshold; a page
// turns only after a drag of 100 pixels.
TEST_F(PagesTest, DragOfThreePixelsDoesNotTurnAPageAndOnePastTheThresholdDoes) {
  struct Case {
    int32_t fromX, toX;
    uint32_t ms;
    int32_t answer;  // of the pages: 1 an item was clicked
    std::vector<std::string> clicked;
    int32_t page;
  };
  const std::vector<Case> cases = {
      {400, 403, 1000, 1, {"0"}, 0},  // 3 pixels: item 0 is clicked
      {400, 404, 1000, 0, {}, 0},     // 4 pixels: the items hear nothing
      {450, 300, 1000, 0, {}, 1},     // 150 slowly, ending left of the middle half: next page
      {600, 450, 1000, 0, {}, 0},     // 150 slowly, ending in the middle half: back
      {400, 301, 1000, 0, {}, 0},     // 99 pixels: no turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromX) + " to " + std::to_string(c.toX));
    Load(Layout(9, kTwoByTwo));
    clicked.clear();
    EXPECT_EQ(Drag(c.fromX, 297, c.toX, 297, c.ms), c.answer);
    EXPECT_EQ(clicked, c.clicked);
    Settle();
    EXPECT_EQ(pages->GetCurrentPage(), c.page);
    EXPECT_FLOAT_EQ(X(), 512.0f - 1024.0f * static_cast<float>(c.page));
  }
}

TEST_F(PagesTest, AFlickTurnsThePageByTheClock) {
  struct Case {
    int32_t fromX, toX;
    uint32_t ms;
    int32_t page;
  };
  const std::vector<Case> cases = {
      {600, 480, 200, 1},   // quick: a flick to the next page
      {600, 480, 500, 1},   // at the limit still a flick
      {600, 480, 1000, 0},  // slow and in the middle half: back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    Load(Layout(9, kTwoByTwo));
    changes.clear();
    Drag(c.fromX, 300, c.toX, 300, c.ms);
    Settle();
    EXPECT_EQ(pages->GetCurrentPage(), c.page);
    EXPECT_EQ(changes, std::vector<int32_t>{c.page});
  }
  // Back from page 1 with a flick the other way.
  Load(Layout(9, kTwoByTwo));
  ASSERT_TRUE(pages->GoToPage(1));
  Settle();
  Drag(300, 300, 420, 300, 100);
  Settle();
  EXPECT_EQ(pages->GetCurrentPage(), 0);
}

TEST_F(PagesTest, NoDraggingWithoutASlideRectOrWhenMomental) {
  for (const char* attributes : {"cols='2' rows='2' pos='512 384'", "cols='2' rows='2' pos='512 384' "
                                                                     "turn_type='MOMENTAL' slide_rect='0 0 1024 768'"}) {
    SCOPED_TRACE(attributes);
    Load(Layout(9, attributes));
    Drag(600, 300, 300, 300, 1000);
    EXPECT_FALSE(pages->GetSlideEffect().IsDragging());
    Settle();
    EXPECT_EQ(pages->GetCurrentPage(), 0);
    EXPECT_FLOAT_EQ(X(), 512.0f);
  }
}

TEST_F(PagesTest, NextAndPreviousStopAtTheEnds) {
  Load(Layout(9, kTwoByTwo));
  EXPECT_FALSE(pages->PrevPage());
  EXPECT_TRUE(pages->NextPage());
  Settle();
  EXPECT_TRUE(pages->NextPage());
  Settle();
  EXPECT_EQ(pages->GetCurrentPage(), 2);
  EXPECT_FALSE(pages->HasNextPage());
  EXPECT_FALSE(pages->NextPage());
  Settle();
  EXPECT_FLOAT_EQ(X(), 512.0f - 2048.0f);
  EXPECT_FALSE(pages->GoToPage(3));
  EXPECT_EQ(changes, (std::vector<int32_t>{1, 2}));
}

TEST_F(PagesTest, AnItemWithoutATreeIsNeverClicked) {
  Load("<pages cols='1' rows='1' pos='512 384'><item size='200 150'/></pages>");
  Drag(512, 384, 512, 384, 10);
  EXPECT_TRUE(clicked.empty());
}

// Regression: the pages deleted the tree of the items they showed although
// the items own those widgets, so a window holding pages freed them twice.
// Under AddressSanitizer nothing may leak or be freed twice.
TEST_F(PagesTest, WindowHoldingPagesOpensAndClosesTenTimesWithOneOwnerOfItsWidgets) {
  manager->LoadWindows(kWindowList);
  auto* window = dynamic_cast<PagesWindow*>(manager->FindWindow("pages"));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetPages(), nullptr);
  EXPECT_EQ(window->GetPages()->GetPageCount(), 3);
  for (int i = 0; i < 10; ++i) {
    manager->OpenWindow("pages", false);
    Run(0.2f);
    Click(400 + 24, 297);
    window->GetPages()->NextPage();
    Run(0.2f);
    manager->CloseWindow("pages", false);
    Run(0.2f);
    manager->FinishHideAll(false);
    EXPECT_FALSE(window->IsLoaded());
  }
  EXPECT_EQ(Users(kGuiImages + "icon_star.png"), 0);
  manager.reset();
}

}  // namespace
}  // namespace QOR
