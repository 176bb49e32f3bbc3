// The loader's value and text widgets: the shipped description of them, and
// the defaults of what a description leaves out.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JC_GUI_LINEBOX.h"
#include "engine/gui/JC_GUI_LISTBOX.h"
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"
#include "engine/gui/JC_GUI_SLIDER13.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

// Widgets on the shipped data tree, with the group that holds the description added and every GUI
// type registered before a test loads anything; the tree is its own, so each test starts empty.
class GuiInputWidgetsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_EQ(repository->AddGroup("data/share/main/other"), 1);
    RegisterGuiTypes();
  }
  void TearDown() override {
    // Runs before the base teardown, so the tree gives its resources back while the base's
    // repository is still in place.
    tree.ReleaseResources();
    GuiTest::TearDown();
  }
  // Loads from memory with the string's own length; an ASSERT inside a helper returns only from
  // the helper, so a failed load records the loader's error and the test body still goes on.
  void LoadText(const char* xml) {
    std::string error;
    ASSERT_TRUE(LoadGuiFromMemory(tree, xml, std::strlen(xml), nullptr, error)) << error;
  }
  // A missing id records a failure and answers null, which the tests then stop on with ASSERT_NE;
  // a wrong type only records a failure and the pointer is still cast and returned.
  template <typename T>
  T* Find(int32_t id, int32_t type) {
    JC_GUI_OBJECT* widget = tree.FindById(id);
    EXPECT_NE(widget, nullptr) << id;
    if (!widget) return nullptr;
    EXPECT_EQ(widget->GetType(), type) << id;
    return static_cast<T*>(widget);
  }

  JCGuiTree tree;
};

TEST_F(GuiInputWidgetsTest, ShippedDescriptionBuildsEveryWidget) {
  pugi::xml_document* description = repository->AcquireXml("data/share/main/other gui_widgets_input.xml");
  ASSERT_NE(description, nullptr);
  // The description goes back to the repository once the tree is built; LoadResources comes after
  // that.
  LoadGuiFromXml(tree, description->document_element());
  repository->ReleaseByData(description);
  tree.LoadResources();

  auto* slider = Find<JC_GUI_SLIDER13>(2, kGuiTypeSlider13);
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->GetValue(), 60.0f);
  EXPECT_FLOAT_EQ(slider->GetStep(), 10.0f);
  EXPECT_FLOAT_EQ(slider->GetRadius(), 18.0f);
  ASSERT_NE(slider->GetValueChangedCallback(), nullptr);
  EXPECT_EQ(slider->GetValueChangedCallback()->name, "volume_changed");
  EXPECT_TRUE(slider->IsCreated());

  ASSERT_NE(Find<JC_GUI_PROGRESS_BAR>(3, kGuiTypeProgressBar), nullptr);
  ASSERT_NE(Find<JC_GUI_PROGRESS_BAR>(5, kGuiTypeProgressBar), nullptr);
  // The simple slider reports the base type, not a type of its own.
  ASSERT_NE(Find<JC_GUI_SIMPLE_SLIDER>(4, kGuiTypeBase), nullptr);

  auto* list = Find<JC_GUI_LISTBOX>(6, kGuiTypeListbox);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 7u);
  EXPECT_EQ(list->GetItem(2), L"Chloé");
  EXPECT_EQ(list->GetItem(3), L"100% %s %d");
  EXPECT_EQ(list->GetVisibleCount(), 5);
  EXPECT_EQ(list->GetMaxRows(), 8u);
  EXPECT_FLOAT_EQ(list->GetHeight(), 250.0f);  // the SIZE, given before the load
  // 50 is the list's height of 250 over its 5 visible rows.
  EXPECT_EQ(list->GetRowHeight(), 50);
  EXPECT_EQ(list->GetFontColor(), 0xFFD6DEE8u);
  EXPECT_EQ(list->GetSelectedColor(), 0xFFFFFFFFu);

  auto* name = Find<JC_GUI_LINEBOX>(7, kGuiTypeLinebox);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), L"Player %s");
  EXPECT_EQ(name->GetMaxLength(), 16u);
  EXPECT_EQ(name->GetAlignment(), JC_GUI_LINEBOX::kLeft);
  ASSERT_NE(name->GetHitArea(), nullptr);
  // The hit area is the box less 24 across and 12 down.
  EXPECT_FLOAT_EQ(name->GetHitArea()->GetWidth(), 380.0f - 24.0f);
  EXPECT_FLOAT_EQ(name->GetHitArea()->GetHeight(), 48.0f - 12.0f);
  auto* centred = Find<JC_GUI_LINEBOX>(8, kGuiTypeLinebox);
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->GetMaxPixels(), 200);
  EXPECT_EQ(centred->GetAlignment(), JC_GUI_LINEBOX::kCentre);
}

// Only these elements are written here, so every value checked is the loader's default or comes
// from these attributes.
TEST_F(GuiInputWidgetsTest, DefaultsAndRequiredAttributes) {
  LoadText(R"(<gui>
      <SLIDER13 ID="1" TEXTURE="data/share/image/gui slider.png" START="0 0" END="400 0"/>
      <SLIDER13 ID="2" TEXTURE="data/share/image/gui slider.png" START="0 0"/>
      <SIMPLESLIDER ID="3" PROGRESS="data/share/image/gui progress_green.png"/>
      <LINEBOX ID="4" TEXTURE="data/share/image/gui linebox.png" FONT="data/share/font font_medium.xml"
               FONT_TEXTURE="data/share/font font_medium.png" FONT_COLOR="255 0 255 0" ALIGNMENT="RIGHT"/>
      <LINEBOX ID="5" TEXTURE="data/share/image/gui linebox.png" FONT="data/share/font font_medium.xml"/>
      <LISTBOX ID="6" LIST_TEXTURE="data/share/image/gui list_select.png" PANEL_TEXTURE="data/share/image/gui list_panel.png"
               SLIDER12_TEXTURE="data/share/image/gui slider.png" FONT="data/share/font font_medium.xml"
               FONT_TEXTURE="data/share/font font_medium.png"/>
      <LISTBOX ID="7" LIST_TEXTURE="data/share/image/gui list_select.png"/>
    </gui>)");
  // Three of the seven elements become children of the root; IDs 1, 4 and 6, found below, each
  // give what their incomplete twins leave out (END, FONT_TEXTURE, the LISTBOX's other textures
  // and font).
  EXPECT_EQ(tree.GetRoot()->GetChildren().size(), 3u);
  auto* slider = Find<JC_GUI_SLIDER13>(1, kGuiTypeSlider13);
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->GetMin(), 0.0f);
  EXPECT_FLOAT_EQ(slider->GetMax(), 100.0f);
  EXPECT_FLOAT_EQ(slider->GetStep(), 5.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(slider->GetRadius(), 20.0f);
  EXPECT_FLOAT_EQ(slider->GetScale(), 1.5f);
  EXPECT_EQ(slider->GetValueChangedCallback(), nullptr);
  auto* box = Find<JC_GUI_LINEBOX>(4, kGuiTypeLinebox);
  ASSERT_NE(box, nullptr);
  // The components are read alpha first: 255 0 255 0 gives alpha FF, red 00, green FF, blue 00, so
  // 0xFF00FF00.
  EXPECT_EQ(box->GetFontColor(), 0xFF00FF00u);
  EXPECT_EQ(box->GetAlignment(), JC_GUI_LINEBOX::kRight);
  EXPECT_EQ(box->GetMaxLength(), JC_GUI_LINEBOX::kNoLimit);
  auto* list = Find<JC_GUI_LISTBOX>(6, kGuiTypeListbox);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetVisibleCount(), 3);
  // Nothing is selected yet: the index is 0 while the selected item is null.
  EXPECT_EQ(list->GetSelected(), 0);
  EXPECT_EQ(list->GetSelectedItem(), nullptr);
  EXPECT_EQ(list->GetFontColor(), 0xFF000000u);
  EXPECT_FLOAT_EQ(list->GetSliderButtonDistance(), 1.5f);
  // The row height is checked only after the resources are loaded.
  tree.LoadResources();
  EXPECT_EQ(list->GetRowHeight(), 100);
}

}  // namespace
}  // namespace QOR
