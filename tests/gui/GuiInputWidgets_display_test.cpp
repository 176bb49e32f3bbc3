// The shipped description of the value and text widgets drawn by the real GL
// device in the 1024 by 768 window. With QOR_SCREENSHOT_DIR set, the frame is
// also written there as gui_widgets_input.ppm, to be looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gui/JC_GUI_LISTBOX.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"
#include "engine/gui/JC_GUI_SLIDER13.h"
#include "tests/gui/GuiDisplayTest.h"

namespace QOR {
namespace {

class GuiInputWidgetsDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    LoadDescription(tree, "data/share/main/other gui_widgets_input.xml");
  }
  void TearDown() override {
    tree.ReleaseResources();
    GuiDisplayTest::TearDown();
  }

  JCGuiTree tree;
};

TEST_F(GuiInputWidgetsDisplayTest, DescriptionDrawsAndTheBarsFillFromTheLeft) {
  auto* bar = static_cast<JC_GUI_PROGRESS_BAR*>(tree.FindById(3));
  auto* green = static_cast<JC_GUI_PROGRESS_BAR*>(tree.FindById(5));
  auto* list = static_cast<JC_GUI_LISTBOX*>(tree.FindById(6));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(green, nullptr);
  ASSERT_NE(list, nullptr);
  bar->SetPercent(60.0f);
  green->SetPercent(30.0f);
  list->SelectItem(L"Chloé");
  auto* simple = static_cast<JC_GUI_SIMPLE_SLIDER*>(tree.FindById(4));
  ASSERT_NE(simple, nullptr);
  simple->SetValue(0.4f);
  const std::vector<uint32_t> frame = DrawFrame([&] { tree.Draw(); });
  Screenshot("gui_widgets_input", frame);
  // The clear colour outside the panel, the panel's fill inside it.
  EXPECT_EQ(frame[10 * 1024 + 10], 0xFF000000u);
  EXPECT_NE(frame[384 * 1024 + 512], 0xFF000000u);
  // The bar of 280 around x 732 (592 to 872) at y 164: filled to 60 %, 760;
  // its filled and empty parts differ, and the empty part is one colour.
  EXPECT_NE(frame[164 * 1024 + 600], frame[164 * 1024 + 840]);
  EXPECT_NE(frame[164 * 1024 + 750], frame[164 * 1024 + 840]);
  EXPECT_EQ(frame[164 * 1024 + 775], frame[164 * 1024 + 840]);
  // The green bar of 200 around 732 at y 244: filled to 30 %, 692.
  EXPECT_NE(frame[244 * 1024 + 680], frame[244 * 1024 + 800]);
  EXPECT_EQ(frame[244 * 1024 + 705], frame[244 * 1024 + 800]);
  // The simple slider's track (200 around 312 at y 244) filled to its runner at
  // 40 % of its travel of 160: 276; filled and empty parts differ.
  EXPECT_NE(frame[244 * 1024 + 250], frame[244 * 1024 + 380]);
}

}  // namespace
}  // namespace QOR
