// Widget trees built from GUI descriptions: every node type, the attributes all
// widgets share, what is skipped, and the button helpers.
#include "engine/gui/JCGuiLoader.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_CHECKBOX5.h"
#include "engine/gui/JC_GUI_CHECKBOX_IOS.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_PANEL.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

// Each test first runs the base setup and then RegisterGuiTypes, so the node names used below have
// a maker when LoadGuiFromXml runs. The fixture holds one document and one tree, and a test may
// load into them more than once.
class GuiLoaderTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    RegisterGuiTypes();
  }
  // Loads `xml` (a document whose element holds the widgets) into the tree.
  void Load(const std::string& xml, const char* name = nullptr) {
    // load_string replaces whatever the document held, and the document stays a member because the
    // loader reads its nodes. A parse failure prints the offending XML.
    ASSERT_TRUE(document.load_string(xml.c_str())) << xml;
    // document_element is the outer element, <gui> or <windows>. With a null name the loader uses
    // it whole. NamedSubtreeAndReloading shows that a name picks the child whose NAME attribute
    // matches.
    LoadGuiFromXml(tree, document.document_element(), name);
  }
  // Only the root's direct children are listed, in tree order, so nested widgets never show up
  // here. {8} means exactly one top-level widget was built.
  std::vector<int32_t> TopIds() const {
    std::vector<int32_t> ids;
    for (const JC_GUI_OBJECT* widget : tree.GetRoot()->GetChildren()) ids.push_back(widget->GetId());
    return ids;
  }
  pugi::xml_document document;
  JCGuiTree tree;
};

// Every case wraps one node in <gui> and expects a lone top-level widget with id 7 of the listed
// type. PAGE_NUMBER reports kGuiTypeBase, the same 0 that the pager's own test reads from GetType.
TEST_F(GuiLoaderTest, EachNodeNameMakesItsWidget) {
  struct Case {
    const char* node;
    int32_t type;
  };
  const std::vector<Case> cases = {
      {"<WLABEL ID='7' FONT='data/share/font font_small.xml' FONT_TEXTURE='data/share/font font_small.png' TEXT='hi'/>",
       kGuiTypeLabel},
      {"<IMAGE ID='7'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE>", kGuiTypeImage},
      {"<BUTTON5 ID='7' TEXTURE='data/share/image/gui button_teal.png'/>", kGuiTypeButton5},
      {"<PANEL ID='7' TEXTURE='data/share/image/gui card_slot.png'/>", kGuiTypePanel},
      {"<PANEL9 ID='7' TX_1_1='data/share/image/gui panel_dark_1_1.png'/>", kGuiTypePanel9},
      {"<CHECKBOX ID='7' TEXTURE='data/share/image/gui checkbox.png'/>", kGuiTypeCheckbox5},
      {"<CHECKBOX_IOS ID='7' TX_PANEL='data/share/image/gui switch_panel.png' TX_BTN='data/share/image/gui "
       "switch_knob.png'/>",
       kGuiTypeCheckboxIos},
      {"<PAGE_NUMBER ID='7' FILE='data/share/image/gui page_dots.png'/>", kGuiTypeBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    Load(std::string("<gui>") + c.node + "</gui>");
    ASSERT_EQ(TopIds(), std::vector<int32_t>{7});
    JC_GUI_OBJECT* widget = tree.FindById(7);
    EXPECT_EQ(widget->GetType(), c.type);
    EXPECT_EQ(widget->GetParent(), tree.GetRoot());
    // Parenting is checked twice: once in the widget hierarchy and once in the transform
    // hierarchy, since the two links are set separately.
    EXPECT_EQ(widget->GetTransform()->parent, tree.GetRoot()->GetTransform());
    tree.LoadResources();
    tree.ReleaseResources();
    // The check runs after one load and release of resources. A single top-level widget with no
    // nested ones makes exactly one draw layer.
    ASSERT_EQ(tree.GetLayers().size(), 1u);
    // Clear deletes nothing, as the tree tests show, so the case deletes its widget itself before
    // the next case reuses the tree.
    delete widget;
    tree.Clear();
  }
}

// Every node but the last lacks an attribute or child its type needs, or names a type that nobody
// registered.
TEST_F(GuiLoaderTest, WidgetsMissingWhatTheyNeedAreSkippedAndTheirSiblingsLoad) {
  Load(R"(<gui>
      <WLABEL ID='1' FONT_TEXTURE='data/share/font font_small.png'/>
      <WLABEL ID='2' FONT='' FONT_TEXTURE='data/share/font font_small.png'/>
      <IMAGE/>
      <BUTTON5 ID='3'/>
      <PANEL TEXTURE='x.png'/>
      <CHECKBOX ID='4'/>
      <CHECKBOX_IOS ID='5' TX_PANEL='x.png'/>
      <PAGE_NUMBER/>
      <UNKNOWN ID='6'/>
      <BUTTON5 ID='8' TEXTURE='data/share/image/gui button_teal.png'/>
    </gui>)");
  // Only id 8 remains: a dropped node neither stops the loop over siblings nor leaves a
  // placeholder in the tree.
  EXPECT_EQ(TopIds(), std::vector<int32_t>{8});
}

TEST_F(GuiLoaderTest, CommonAttributesApplyWhenPresent) {
  // Of the twelve TRANSFORM numbers, the checks below read the ninth as rotation.z and the tenth
  // as scale.x. The first two, 10 and 20, are later overridden by POSITION.
  Load(R"(<gui>
      <PANEL ID='1' TEXTURE='data/share/image/gui card_slot.png' VISIBLE='0' ENABLE='f'>
        <TRANSFORM>10 20 0 0 0 0 0 0 0.5 2 2 1</TRANSFORM>
        <SIZE>40 30</SIZE>
        <POSITION>300 200</POSITION>
        <CONTEXT>
          <IMAGE ID='11'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE>
          <IMAGE ID='12'><FILE>data/share/image/gui icon_coin.png</FILE>
            <CONTEXT><IMAGE ID='121'><FILE>data/share/image/gui icon_lock.png</FILE></IMAGE></CONTEXT>
          </IMAGE>
        </CONTEXT>
      </PANEL>
      <PANEL ID='2' TEXTURE='data/share/image/gui card_slot.png'/>
    </gui>)");
  auto* panel = static_cast<JC_GUI_PANEL*>(tree.FindById(1));
  ASSERT_NE(panel, nullptr);
  // Both spellings are read as false: VISIBLE='0' and ENABLE='f'.
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(panel->IsEnabled());
  // The tree draws layer by layer, each widget by its own flag: nested widgets of a
  // hidden or disabled widget are hidden or disabled with it.
  EXPECT_FALSE(tree.FindById(121)->IsVisible());
  EXPECT_FALSE(tree.FindById(121)->IsEnabled());
  EXPECT_TRUE(Frame([&] { tree.Draw(); }).empty());
  // POSITION is applied after TRANSFORM, so x is 300 and not TRANSFORM's 10.
  EXPECT_FLOAT_EQ(panel->GetTransform()->position.x, 300.0f);  // POSITION after TRANSFORM
  EXPECT_FLOAT_EQ(panel->GetTransform()->rotation.z, 0.5f);
  EXPECT_FLOAT_EQ(panel->GetTransform()->scale.x, 2.0f);
  EXPECT_EQ(panel->GetTransform()->parent, tree.GetRoot()->GetTransform());
  // SIZE sets the width before any texture exists. After LoadResources the quad keeps that width
  // of 40 rather than taking one from the texture.
  EXPECT_FLOAT_EQ(panel->GetWidth(), 40.0f);
  tree.LoadResources();
  EXPECT_FLOAT_EQ(panel->GetQuad()->GetWidth(), 40.0f);
  // Nested widgets hang below the widget, one draw layer deeper per level.
  JC_GUI_OBJECT* nested = tree.FindById(12);
  EXPECT_EQ(nested->GetParent(), panel);
  EXPECT_EQ(nested->GetTransform()->parent, panel->GetTransform());
  // There are three layers: the two panels in layer 0, images 11 and 12 in layer 1, and 121 alone
  // in layer 2.
  ASSERT_EQ(tree.GetLayers().size(), 3u);
  EXPECT_EQ(tree.GetLayers()[1].size(), 2u);
  // Absent attributes change nothing.
  JC_GUI_OBJECT* plain = tree.FindById(2);
  EXPECT_TRUE(plain->IsVisible());
  EXPECT_TRUE(plain->IsEnabled());
}

// Each widget here carries one option and is checked in isolation. Panel 2 of the earlier test
// served as the plain default; here the defaults come from widgets 3 and 6.
TEST_F(GuiLoaderTest, WidgetOptions) {
  Load(R"(<gui>
      <WLABEL ID='1' FONT='data/share/font font_small.xml' FONT_TEXTURE='data/share/font font_small.png'
              TEXT='btn_ok' FONT_COLOR='FF00FF00' HOT_SPOT='3' LINE_HEIGHT='40'/>
      <BUTTON5 ID='2' TEXTURE='data/share/image/gui button_teal.png' ENABLE='0'/>
      <BUTTON5 ID='3' TEXTURE='data/share/image/gui button_teal.png'/>
      <PANEL ID='4' TEXTURE='data/share/image/gui card_slot.png' MOVABLE='0'/>
      <PANEL ID='5' TEXTURE='data/share/image/gui card_slot.png'>
        <SCRIPTS><SCRIPT EVENT='CLICK'>other</SCRIPT><SCRIPT EVENT='GRAB'>on_grab</SCRIPT></SCRIPTS>
      </PANEL>
      <PANEL9 ID='6'/>
      <PANEL9 ID='7' MOVABLE='yes'/>
    </gui>)");
  auto* label = static_cast<JC_GUI_WLABEL*>(tree.FindById(1));
  // FONT_COLOR is read as hexadecimal, and the label returns the same 32-bit value.
  EXPECT_EQ(label->GetFontColor(), 0xFF00FF00u);  // opaque green
  EXPECT_EQ(label->GetAnchor(), 3);
  auto* disabled = static_cast<JC_GUI_BUTTON5*>(tree.FindById(2));
  EXPECT_FALSE(disabled->IsEnabled());
  // ENABLE='0' on a button also sets state 4, the disabled look. Button 3, left enabled, starts at
  // state 0.
  EXPECT_EQ(disabled->GetState(), 4);
  EXPECT_EQ(static_cast<JC_GUI_BUTTON5*>(tree.FindById(3))->GetState(), 0);
  EXPECT_FALSE(static_cast<JC_GUI_PANEL*>(tree.FindById(4))->IsMovable());
  auto* scripted = static_cast<JC_GUI_PANEL*>(tree.FindById(5));
  EXPECT_TRUE(scripted->IsMovable());
  // Of the two scripts, only the GRAB one fills the drag slot. It holds the name on_grab with no
  // function bound yet.
  ASSERT_NE(scripted->GetDragCallback(), nullptr);
  EXPECT_EQ(scripted->GetDragCallback()->name, "on_grab");
  EXPECT_EQ(scripted->GetDragCallback()->function, nullptr);
  // A PANEL9 without MOVABLE stays fixed, and MOVABLE='yes' is read as true.
  EXPECT_FALSE(static_cast<JC_GUI_PANEL9*>(tree.FindById(6))->IsMovable());
  EXPECT_TRUE(static_cast<JC_GUI_PANEL9*>(tree.FindById(7))->IsMovable());

  tree.LoadResources();
  // LINE_HEIGHT shows on the font text only after LoadResources. The colour read while parsing
  // survives that load unchanged.
  EXPECT_EQ(label->GetFontText().GetLineHeight(), 40);
  EXPECT_EQ(label->GetFontColor(), 0xFF00FF00u);
}

TEST_F(GuiLoaderTest, NamedSubtreeAndReloading) {
  const std::string xml = R"(<windows>
      <window NAME='a'><PANEL ID='1' TEXTURE='data/share/image/gui card_slot.png'/></window>
      <window NAME='b'><PANEL ID='2' TEXTURE='data/share/image/gui card_slot.png'/></window>
    </windows>)";
  Load(xml, "b");
  EXPECT_EQ(TopIds(), std::vector<int32_t>{2});
  // A name that matches no window still clears the widget of the previous load, and leaves no
  // layers behind.
  Load(xml, "c");
  EXPECT_TRUE(TopIds().empty());
  EXPECT_TRUE(tree.GetLayers().empty());
  Load(xml, "a");
  EXPECT_EQ(TopIds(), std::vector<int32_t>{1});
}

// A widget that counts how many of its kind are alive.
class CountedWidget : public JC_GUI_OBJECT {
 public:
  // Construction and destruction move the shared count, so it equals the number of widgets alive
  // at any moment.
  explicit CountedWidget(int32_t id) : JC_GUI_OBJECT(id) { ++alive; }
  ~CountedWidget() override { --alive; }
  // The count is shared by every instance and is never reset. This test relies on no other test
  // building CountedWidget.
  static inline int alive = 0;
};

// Regression: a second load detached the first load's widgets and left them
// to nobody. They are deleted (a widget deletes its nested ones).
TEST_F(GuiLoaderTest, ASecondLoadDeletesTheWidgetsOfTheFirst) {
  // The maker reads ID with as_int, which gives 0 when the attribute is absent. The maker is what
  // lets the loader build this type.
  RegisterGuiWidgetType("COUNTED", [](const pugi::xml_node& node) -> JC_GUI_OBJECT* {
    return new CountedWidget(node.attribute("ID").as_int());
  });
  const std::string xml = "<gui><COUNTED ID='1'/><COUNTED ID='3'/><COUNTED ID='4'/></gui>";
  {
    JCGuiTree counted;
    pugi::xml_document description;
    ASSERT_TRUE(description.load_string(xml.c_str()));
    // The same description is loaded three times. Each time exactly three widgets are alive, so
    // every load deletes the previous three before building new ones.
    for (int load = 0; load < 3; ++load) {
      LoadGuiFromXml(counted, description.document_element());
      EXPECT_EQ(CountedWidget::alive, 3) << load;
      ASSERT_NE(counted.FindById(3), nullptr);
    }
    // The name "none" matches nothing. The load still deletes all three widgets and builds none.
    LoadGuiFromXml(counted, description.document_element(), "none");
    EXPECT_EQ(CountedWidget::alive, 0);
    // The tree leaves scope holding three widgets, and its destructor deletes them, as the check
    // after the block shows.
    LoadGuiFromXml(counted, description.document_element());
  }
  EXPECT_EQ(CountedWidget::alive, 0);
}

TEST_F(GuiLoaderTest, BrokenBytesGiveAClearErrorAndLeaveTheTree) {
  Load("<gui><PANEL ID='1' TEXTURE='data/share/image/gui card_slot.png'/></gui>");
  const std::vector<std::string> broken = {"", "<gui><PANEL ID='1'", "<gui></PANEL></gui>", "\xff\xfe\x00<"};
  for (const std::string& bytes : broken) {
    std::string error;
    // Input is bytes plus a length, with a null name and an error string filled on failure. The
    // return value reports whether the tree was rebuilt.
    EXPECT_FALSE(LoadGuiFromMemory(tree, bytes.data(), bytes.size(), nullptr, error));
    EXPECT_NE(error.find("GUI description is not XML"), std::string::npos) << error;
    // Each failed parse leaves widget 1 in place, so the tree is cleared only after the bytes
    // parse.
    EXPECT_EQ(TopIds(), std::vector<int32_t>{1});
  }
  std::string error;
  const std::string good = "<gui><CHECKBOX ID='3' TEXTURE='data/share/image/gui checkbox.png'/></gui>";
  // The good load then replaces widget 1 with checkbox 3.
  EXPECT_TRUE(LoadGuiFromMemory(tree, good.data(), good.size(), nullptr, error));
  EXPECT_EQ(TopIds(), std::vector<int32_t>{3});
}

// One flipped byte can leave text the XML reader still takes (a byte that is
// not UTF-8, a control character): the description is refused whole, never
// built with a texture name or a position that the file does not hold.
TEST_F(GuiLoaderTest, TextThatIsNoXmlIsRefusedNotHalfApplied) {
  Load("<gui><PANEL ID='1' TEXTURE='data/share/image/gui card_slot.png'/></gui>");
  const std::vector<std::string> broken = {
      "<gui><IMAGE ID='2'><FILE>data/share/image/title \xe2g_title.png</FILE></IMAGE></gui>",  // not UTF-8
      "<gui><IMAGE ID='2'><POSITION>0\x07 0</POSITION></IMAGE></gui>",                         // a control character
      "<gui><IMAGE ID='2' VISIBLE='\xc0\xb1'/></gui>",                                      // an overlong form
      "<!-- \xff --><gui><IMAGE ID='2'/></gui>",                                              // even in a comment
  };
  for (const std::string& bytes : broken) {
    std::string error;
    EXPECT_FALSE(LoadGuiFromMemory(tree, bytes.data(), bytes.size(), nullptr, error)) << bytes;
    EXPECT_NE(error.find("GUI description is not XML"), std::string::npos) << error;
    // Each refusal leaves the previous tree untouched, just like the unparsable inputs above.
    EXPECT_EQ(TopIds(), std::vector<int32_t>{1});
  }
  // Text in other scripts is UTF-8 like any other and loads.
  std::string error;
  const std::string good = "<gui><!-- \xc3\xa9\xe6\x97\xa5\xf0\x9f\x83\x8f -->"
                           "<IMAGE ID='4'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE></gui>";
  EXPECT_TRUE(LoadGuiFromMemory(tree, good.data(), good.size(), nullptr, error)) << error;
  EXPECT_EQ(TopIds(), std::vector<int32_t>{4});
}

// There are 5000 IMAGE and CONTEXT pairs, all with ID 1. The load must succeed, but it keeps only
// a bounded number of levels.
TEST_F(GuiLoaderTest, DeepNestingIsCutRatherThanRunningTheStackOut) {
  std::string xml = "<gui>";
  const int depth = 5000;
  for (int i = 0; i < depth; ++i) xml += "<IMAGE ID='1'><CONTEXT>";
  for (int i = 0; i < depth; ++i) xml += "</CONTEXT></IMAGE>";
  xml += "</gui>";
  std::string error;
  ASSERT_TRUE(LoadGuiFromMemory(tree, xml.data(), xml.size(), nullptr, error)) << error;
  int levels = 0;
  // FindById is depth-first, so it returns the outermost widget. The loop counts that widget and
  // then every first child below it.
  for (const JC_GUI_OBJECT* widget = tree.FindById(1); widget; ++levels) {
    widget = widget->GetChildren().empty() ? nullptr : widget->GetChildren()[0];
  }
  EXPECT_GT(levels, 10);
  EXPECT_LT(levels, 100);
}

TEST_F(GuiLoaderTest, LabelsTakeTheirTextsFromTheStringTable) {
  // AddGroup is expected to report one group. After it, the strings file is acquired from the
  // repository.
  ASSERT_EQ(repository->AddGroup("data/en"), 1);
  pugi::xml_document* strings = repository->AcquireXml("data/en strings.xml");
  ASSERT_NE(strings, nullptr);
  JCStringTable table;
  ASSERT_TRUE(table.LoadWorkbook(*strings, 0, 0));
  // The XML goes back to the repository as soon as the table has read it. The lookups below use
  // only the table.
  repository->ReleaseByData(strings);
  Load(R"(<gui>
      <WLABEL ID='1' FONT='f' FONT_TEXTURE='t' TEXT='btn_ok'>
        <CONTEXT><WLABEL ID='2' FONT='f' FONT_TEXTURE='t' TEXT='pack_score'/></CONTEXT>
      </WLABEL>
      <WLABEL ID='3' FONT='f' FONT_TEXTURE='t' TEXT='no such key'/>
    </gui>)");
  // The walk starts at the root and reaches nested label 2. Keys in the table are replaced by
  // their text, and a key the table lacks stays as it was.
  LocaliseGuiTexts(tree.GetRoot(), table);
  EXPECT_EQ(static_cast<JC_GUI_WLABEL*>(tree.FindById(1))->GetText(), L"OK");
  EXPECT_EQ(static_cast<JC_GUI_WLABEL*>(tree.FindById(2))->GetText(), L"Score: %d");  // a format stays a format
  EXPECT_EQ(static_cast<JC_GUI_WLABEL*>(tree.FindById(3))->GetText(), L"no such key");
}

TEST_F(GuiLoaderTest, ButtonHelpersTouchOnlyButtons) {
  Load(R"(<gui>
      <BUTTON5 ID='1' TEXTURE='data/share/image/gui button_teal.png'/>
      <PANEL ID='2' TEXTURE='data/share/image/gui card_slot.png'/>
    </gui>)");
  auto* button = static_cast<JC_GUI_BUTTON5*>(tree.FindById(1));
  JC_GUI_OBJECT* panel = tree.FindById(2);
  // Disabling sets state 4 and enabling sets 0. Hiding also disables, and showing also enables, as
  // the checks pair them.
  DisableButton(tree, 1);
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_EQ(button->GetState(), 4);
  EnableButton(tree, 1);
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_EQ(button->GetState(), 0);
  HideButton(tree, 1);
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FALSE(button->IsEnabled());
  ShowButton(tree, 1);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_TRUE(button->IsEnabled());
  // Both helpers are called on the panel's id and leave it visible and enabled, so they act only
  // on button widgets.
  for (auto helper : {DisableButton, HideButton}) helper(tree, 2);
  EXPECT_TRUE(panel->IsEnabled());
  EXPECT_TRUE(panel->IsVisible());
}

}  // namespace
}  // namespace QOR

namespace QOR {
namespace {

// Regression (found by the GUI description fuzzer): numbers beyond any screen,
// or not numbers at all, reach whole-pixel positions without undefined casts.
TEST_F(GuiLoaderTest, NumbersBeyondAnyScreenAreHeldInWholePixels) {
  // Values include 1e39, beyond float range, plus nan and inf. The test checks no numbers: it
  // passes when loading, pointing and drawing all complete.
  Load(R"(<gui>
      <SLIDER13 ID='1' TEXTURE='data/share/image/gui slider.png' START='-400 -220' END='0 -2201e39' STEP='1e39'/>
      <SLIDER13 ID='2' TEXTURE='data/share/image/gui slider.png' START='nan 0' END='100 inf'/>
      <PANEL ID='3' TEXTURE='data/share/image/gui card_slot.png'>
        <TRANSFORM>1e39 -1e39 0 0 0 0 0 0 0 1 1 1</TRANSFORM>
      </PANEL>
    </gui>)");
  // All three widgets still load despite the values.
  ASSERT_EQ(TopIds(), (std::vector<int32_t>{1, 2, 3}));
  tree.LoadResources();
  // A hover, press and release runs at the screen centre and then at the corner, with Tick between
  // the steps.
  for (const auto& [x, y] : {std::pair{512, 384}, std::pair{0, 0}}) {
    MoveTo(tree, x, y);
    Tick();
    Press(tree);
    Tick();
    Release(tree);
  }
  Frame([&] { tree.Draw(); });
}

}  // namespace
}  // namespace QOR
