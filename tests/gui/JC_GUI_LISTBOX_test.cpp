// The list box on the shipped list images and font: rows, selection by the
// pointer and by the up and down keys, as the message pump delivers them.
#include "engine/gui/JC_GUI_LISTBOX.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/JC_GUI_PANEL.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

const std::string kSelect = kGuiImages + "list_select.png";
const std::string kPanel = kGuiImages + "list_panel.png";  // 360 x 300
const std::string kRow = kGuiImages + "list_row.png";
const std::string kFontXml = kFonts + "font_medium.xml";
const std::string kFontPng = kFonts + "font_medium.png";

// A panel of 360 x 300 around (400, 300): rows of 100 with three shown, from y 150.
constexpr int32_t kX = 400;
constexpr int32_t kTop = 150;

class ListBoxTest : public GuiTest {
 protected:
  JC_GUI_LISTBOX* MakeList(int rows, bool load = true) {
    tree = std::make_unique<JCGuiTree>();
    list = new JC_GUI_LISTBOX(6, kSelect, kPanel, kGuiImages + "slider.png", kFontPng, kFontXml, 1.5f);
    list->SetRowTexture(kRow);
    for (int i = 0; i < rows; ++i) list->AddItem(L"row " + std::to_wstring(i));
    tree->AddWidget(list);
    tree->RebuildLayers();
    list->SetPosition(static_cast<float>(kX), 300.0f, 0.0f);
    if (load) tree->LoadResources();
    return list;
  }
  void TearDown() override {
    if (tree) tree->ReleaseResources();
    tree.reset();
    GuiTest::TearDown();
  }
  // The key goes down and up in one tick; the tree hears the release.
  void Key(int32_t key) {
    Tick();
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::KeyDown;
    event.key = key;
    input->HandleEvent(event, nullptr);
    tree->OnPointerDown();
    Tick();
    event.kind = JS_PLATFORM_EVENT::Kind::KeyUp;
    input->HandleEvent(event, nullptr);
    EXPECT_EQ(tree->OnPointerUp(), nullptr);
  }
  int Click(int32_t x, int32_t y) {
    MoveTo(*tree, x, y);
    Tick();
    JS_GUI_EVENT* event = Press(*tree);
    const int kind = event ? event->kind : 0;
    Tick();
    Release(*tree);
    return kind;
  }
  std::wstring Selected() const {
    const std::wstring* item = list->GetSelectedItem();
    return item ? *item : L"<none>";
  }
  std::unique_ptr<JCGuiTree> tree;
  JC_GUI_LISTBOX* list = nullptr;
};

TEST_F(ListBoxTest, PointerAndKeysSelectOnEmptyShortAndLongLists) {
  enum Act { kClick, kDown, kUp, kNothing };
  struct Step {
    const char* what;
    Act act;
    int32_t y;
    int kind;
    int32_t selected;
    const wchar_t* item;
  };
  struct Case {
    const char* name;
    int rows;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"empty",
       0,
       {{"nothing selected at the start", kNothing, 0, 0, 0, L"<none>"},
        {"a press on the first row", kClick, kTop + 50, kGuiPress, -1, L"<none>"},
        {"down", kDown, 0, 0, -1, L"<none>"},
        {"up", kUp, 0, 0, 0, L"<none>"}}},
      {"short",
       2,
       {{"the first row at the start", kNothing, 0, 0, 0, L"row 0"},
        {"a press below the last row", kClick, kTop + 250, kGuiPress, 1, L"row 1"},
        {"down at the last row", kDown, 0, 0, 1, L"row 1"},
        {"up", kUp, 0, 0, 0, L"row 0"},
        {"up at the first row", kUp, 0, 0, 0, L"row 0"},
        {"a press outside", kClick, kTop - 20, 0, 0, L"row 0"}}},
      {"long",
       5,
       {{"a press on the third row", kClick, kTop + 250, kGuiPress, 2, L"row 2"},
        {"down past the rows shown", kDown, 0, 0, 3, L"row 3"},
        {"down", kDown, 0, 0, 4, L"row 4"},
        {"down at the last row", kDown, 0, 0, 4, L"row 4"},
        {"a press on the second row", kClick, kTop + 150, kGuiPress, 1, L"row 1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeList(c.rows);
    EXPECT_EQ(list->GetRowHeight(), 100);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      int kind = 0;
      if (step.act == kClick) kind = Click(kX, step.y);
      if (step.act == kDown || step.act == kUp) {
        MoveTo(*tree, kX, kTop + 10);  // keys reach a list the pointer is over
        Key(step.act == kDown ? 40 : 38);
      }
      EXPECT_EQ(kind, step.kind);
      EXPECT_EQ(list->GetSelected(), step.selected);
      EXPECT_EQ(Selected(), step.item);
    }
  }
}

TEST_F(ListBoxTest, ShowsTheFirstRowsOnly) {
  const struct {
    int rows;
    size_t glyphs;  // "row N" is five glyphs, the blank one of them
  } cases[] = {{0, 0}, {2, 10}, {3, 15}, {5, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    MakeList(c.rows);
    size_t quads = 0;
    for (const auto& draw : Frame([&] { tree->Draw(); })) quads += draw.vertices.size() / 4;
    // Panel, one row quad a row shown, the selection on row 0, and the glyphs.
    const size_t shown = std::min<size_t>(c.rows, 3);
    EXPECT_EQ(quads, 1 + shown + (c.rows > 0 ? 1 : 0) + c.glyphs);
  }
}

TEST_F(ListBoxTest, RowsBeyondTheMaximumAreNotAdded) {
  MakeList(0);
  list->SetMaxRows(2);
  list->AddItem(L"a");
  list->AddNumber(42);
  list->AddItem(L"c");
  EXPECT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetItem(1), L"42");
  EXPECT_EQ(list->GetItem(2), L"");
  list->SelectItem(L"42");
  EXPECT_EQ(Selected(), L"42");
  list->SelectItem(L"zz");
  EXPECT_EQ(Selected(), L"42");
  list->Clear();
  EXPECT_EQ(list->GetSelected(), -1);
  EXPECT_EQ(list->GetSelectedItem(), nullptr);
}

TEST_F(ListBoxTest, RowHeightIsAtLeastOnePixelAndFollowsTheSizeGivenBeforeTheLoad) {
  // Every row in view: 300 / 99999 rounds to nothing, and a press divides by the row height.
  MakeList(5);
  list->SetVisibleCount(0);
  EXPECT_EQ(list->GetVisibleCount(), JC_GUI_LISTBOX::kAllRows);
  EXPECT_EQ(list->GetRowHeight(), 1);
  EXPECT_EQ(Click(kX, kTop + 3), kGuiPress);
  EXPECT_EQ(list->GetSelected(), 3);

  // A size given before the first load: the panel, the rows and the hit area take it.
  MakeList(5, false);
  list->SetSize(200, 120);
  tree->LoadResources();
  EXPECT_FLOAT_EQ(list->GetWidth(), 200.0f);
  EXPECT_FLOAT_EQ(list->GetHeight(), 120.0f);
  EXPECT_EQ(list->GetRowHeight(), 40);
  EXPECT_EQ(Click(kX, 240 + 90), kGuiPress);  // the third row, 240 to 360
  EXPECT_EQ(list->GetSelected(), 2);
  EXPECT_EQ(Click(kX + 110, 250), 0);  // beside the list, inside the image's width
  EXPECT_EQ(list->GetSelected(), 2);
  list->SetSize(200, 60);
  EXPECT_EQ(list->GetRowHeight(), 20);
  // A height past what a row count can divide in whole pixels (a description's
  // number) is held, not converted out of range.
  list->SetSize(200, std::numeric_limits<int32_t>::max());
  EXPECT_GE(list->GetRowHeight(), 1);
}

TEST_F(ListBoxTest, ReleaseGivesEveryTextureBack) {
  MakeList(3);
  for (const std::string& key : {kSelect, kPanel, kRow, kFontPng}) EXPECT_EQ(Users(key), 1) << key;
  tree->LoadResources();
  for (const std::string& key : {kSelect, kPanel, kRow, kFontPng}) EXPECT_EQ(Users(key), 1) << key;
  tree->ReleaseResources();
  for (const std::string& key : {kSelect, kPanel, kRow, kFontPng}) EXPECT_EQ(Users(key), 0) << key;
}

}  // namespace
}  // namespace QOR
