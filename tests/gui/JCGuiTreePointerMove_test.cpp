// A pointer move through a tree of shipped buttons: one move can leave one
// button and enter another, and a press straight after it, before any hover
// check of an update, must reach the button entered.
#include <gtest/gtest.h>

#include "engine/gui/JC_GUI_BUTTON5.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

const std::string kButtonTexture = kGuiImages + "button_small.png";  // cells of 150 x 48

// Two buttons one above the other, in this order in the tree.
constexpr int32_t kUpperId = 3, kLowerId = 1;
constexpr int32_t kX = 400, kUpperY = 300, kLowerY = 400;

class GuiTreePointerMoveTest : public GuiTest {};

TEST_F(GuiTreePointerMoveTest, PressRightAfterAMoveOntoAnotherButtonReachesTheButtonEntered) {
  struct Case {
    const char* what;
    int32_t fromY, toY;
    int32_t enteredId;
  };
  const Case cases[] = {
      {"from the first button of the tree onto a later one", kUpperY, kLowerY, kLowerId},
      {"from a later button onto the first one", kLowerY, kUpperY, kUpperId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JCGuiTree tree;
    auto* upper = new JC_GUI_BUTTON5(kUpperId, kButtonTexture);
    auto* lower = new JC_GUI_BUTTON5(kLowerId, kButtonTexture);
    tree.AddWidget(upper);
    tree.AddWidget(lower);
    upper->SetPosition(static_cast<float>(kX), static_cast<float>(kUpperY), 0.0f);
    lower->SetPosition(static_cast<float>(kX), static_cast<float>(kLowerY), 0.0f);
    tree.LoadResources();
    JC_GUI_BUTTON5* left = c.enteredId == kLowerId ? upper : lower;
    JC_GUI_BUTTON5* entered = c.enteredId == kLowerId ? lower : upper;

    Tick();
    ASSERT_NE(MoveTo(tree, kX, c.fromY), nullptr);
    ASSERT_EQ(left->GetState(), JC_GUI_BUTTON5::kHovered);
    // One move from the middle of one button to the middle of the other, then
    // a press and a release at once: no update runs between them.
    Tick();
    MoveTo(tree, kX, c.toY);
    EXPECT_EQ(left->GetState(), JC_GUI_BUTTON5::kNormal) << "the button left still shows hovered";
    EXPECT_EQ(entered->GetState(), JC_GUI_BUTTON5::kHovered) << "the button entered never heard the move";
    Tick();
    JS_GUI_EVENT* press = Press(tree);
    ASSERT_NE(press, nullptr) << "the press right after the move was lost";
    EXPECT_EQ(press->id, c.enteredId);
    EXPECT_EQ(press->kind, kGuiPress);
    Tick();
    JS_GUI_EVENT* click = Release(tree);
    ASSERT_NE(click, nullptr) << "the release right after the press was lost";
    EXPECT_EQ(click->id, c.enteredId);
    EXPECT_EQ(click->kind, kGuiClick);
    tree.ReleaseResources();
  }
}

}  // namespace
}  // namespace QOR
