// The shipped widget description drawn by the real GL device in the 1024 by
// 768 window: widgets land where the description puts them, and a button's
// pressed frame shows. With QOR_SCREENSHOT_DIR set, the frame is also written
// there as gui_widgets.ppm, to be looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "tests/gui/GuiDisplayTest.h"

namespace QOR {
namespace {

class GuiWidgetsDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    LoadDescription(tree, "data/share/main/other gui_widgets.xml");
  }
  void TearDown() override {
    tree.ReleaseResources();
    GuiDisplayTest::TearDown();
  }

  JCGuiTree tree;
};

int CountDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int left, int top, int right,
                   int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += a[y * 1024 + x] != b[y * 1024 + x];
  }
  return count;
}

TEST_F(GuiWidgetsDisplayTest, DescriptionDrawsAndTheButtonShowsItsPressedFrame) {
  const std::vector<uint32_t> normal = DrawFrame([&] { tree.Draw(); });
  Screenshot("gui_widgets", normal);
  // The clear colour outside the nine-piece panel (880 x 620 around the centre);
  // the panel's fill inside it.
  EXPECT_EQ(normal[10 * 1024 + 10], 0xFF000000u);
  EXPECT_NE(normal[384 * 1024 + 300], 0xFF000000u);

  auto* button = static_cast<JC_GUI_BUTTON5*>(tree.FindById(10));
  ASSERT_NE(button, nullptr);
  // The button (220 x 62 around 380, 540) under the pointer, pressed.
  PointerEvent(JS_PLATFORM_EVENT::Kind::PointerMove, 380, 540);
  tree.OnPointerMove();
  input.Update();
  PointerEvent(JS_PLATFORM_EVENT::Kind::ButtonDown, 380, 540);
  ASSERT_NE(tree.OnPointerDown(), nullptr);
  ASSERT_EQ(button->GetState(), 2);
  const std::vector<uint32_t> pressed = DrawFrame([&] { tree.Draw(); });
  Screenshot("gui_widgets_pressed", pressed);
  // Only the button's rectangle changes, and much of it does.
  EXPECT_GT(CountDiffering(normal, pressed, 270, 509, 490, 571), 2000);
  EXPECT_EQ(CountDiffering(normal, pressed, 0, 0, 1024, 500), 0);
  EXPECT_EQ(CountDiffering(normal, pressed, 0, 580, 1024, 768), 0);

  // The disabled button beside it shows its disabled cell, not the normal one.
  EXPECT_NE(normal[530 * 1024 + 560], normal[530 * 1024 + 300]);
}

}  // namespace
}  // namespace QOR
