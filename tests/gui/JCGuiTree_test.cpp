// The widget tree: dispatch order, focus, lookup, flags and draw layers, on
// widgets that answer what a test tells them to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/JC_GUI_OBJECT.h"

namespace QOR {
namespace {

// This list is cleared in SetUp and compared whole, so handlers that ran in an unexpected order
// show up as a mismatch.
std::vector<int32_t> calls;  // ids of widgets whose own handler ran, in order

// Every handler records its id and answers with the configured kind. Draw records too, so draw
// order can be checked with the same list.
class ProbeWidget : public JC_GUI_OBJECT {
 public:
  explicit ProbeWidget(int32_t id, int32_t answers = kGuiNothing, JCTexture* texture = nullptr)
      : JC_GUI_OBJECT(id), answers_(answers), texture_(texture) {}
  JS_GUI_EVENT* OnPointerDown() override { return Handle(); }
  JS_GUI_EVENT* OnPointerUp() override { return Handle(); }
  JS_GUI_EVENT* OnPointerMove() override { return Handle(); }
  JS_GUI_EVENT* Update() override { return Handle(); }
  void Draw() override { calls.push_back(GetId()); }
  JCTexture* GetTexture() const override { return texture_; }

 private:
  // ClearKind runs before Raise so an earlier call's kind cannot carry over. With kGuiNothing the
  // dispatch moves on, as widget 11 shows below.
  JS_GUI_EVENT* Handle() {
    calls.push_back(GetId());
    ClearKind();
    Raise(answers_);
    return Answer();
  }
  int32_t answers_;
  JCTexture* texture_;
};

class GuiTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // A null parent puts the widget at the top of the tree. Otherwise AddChild nests it, which,
  // unlike AttachChild, also links its transform.
  ProbeWidget* Add(JC_GUI_OBJECT* parent, int32_t id, int32_t answers = kGuiNothing, JCTexture* texture = nullptr) {
    auto* widget = new ProbeWidget(id, answers, texture);
    if (parent) {
      parent->AddChild(widget);
    } else {
      tree.AddWidget(widget);
    }
    return widget;
  }
  JCGuiTree tree;
};

using Dispatch = JS_GUI_EVENT* (JCGuiTree::*)();

// The same tree is run through three dispatches. Each one stops at 12, the first answer in depth
// order, so 13 and 2 are never called.
TEST_F(GuiTreeTest, FirstAnsweringChildWinsAndLaterChildrenSeeNothing) {
  const std::vector<std::pair<const char*, Dispatch>> dispatches = {
      {"down", &JCGuiTree::OnPointerDown}, {"up", &JCGuiTree::OnPointerUp}, {"update", &JCGuiTree::Update}};
  ProbeWidget* box = Add(nullptr, 1);
  Add(box, 11);
  Add(box, 12, kGuiEnter);
  Add(box, 13, kGuiEnter);
  Add(nullptr, 2, kGuiEnter);
  for (const auto& [name, dispatch] : dispatches) {
    SCOPED_TRACE(name);
    calls.clear();
    // A member pointer lets one loop drive OnPointerDown, OnPointerUp and Update alike.
    JS_GUI_EVENT* event = (tree.*dispatch)();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 12);
    EXPECT_EQ(event->kind, kGuiEnter);
    EXPECT_EQ(tree.GetLastEvent(), event);
    // Children first, in order; the container's own handler and every later
    // sibling are skipped once a child answered.
    EXPECT_EQ(calls, (std::vector<int32_t>{11, 12}));
  }
}

// Unlike the other dispatches, a move is not stopped by an answer. Leave from 12 is reported
// because it came first, even though 13 and 2 also answered.
TEST_F(GuiTreeTest, MoveReachesEveryChildAndReportsTheFirstAnswer) {
  ProbeWidget* box = Add(nullptr, 1);
  Add(box, 11);
  Add(box, 12, kGuiLeave);
  Add(box, 13, kGuiEnter);
  Add(nullptr, 2, kGuiEnter);
  JS_GUI_EVENT* event = tree.OnPointerMove();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->id, 12);
  EXPECT_EQ(event->kind, kGuiLeave);
  EXPECT_EQ(tree.GetLastEvent(), event);
  // The widget left and the widgets entered all hear the one move; a container
  // whose children answered still skips its own handler.
  EXPECT_EQ(calls, (std::vector<int32_t>{11, 12, 13, 2}));
}

// Disabling box reaches its child as well. No handler runs, not even the container's own, although
// both would answer click.
TEST_F(GuiTreeTest, DisabledContainerAnswersNothingAndItsChildrenGetNoCall) {
  ProbeWidget* box = Add(nullptr, 1, kGuiClick);
  Add(box, 11, kGuiClick);
  box->SetEnabled(false);
  EXPECT_FALSE(box->GetChildren()[0]->IsEnabled());
  EXPECT_EQ(tree.OnPointerDown(), nullptr);
  EXPECT_EQ(tree.OnPointerUp(), nullptr);
  EXPECT_EQ(tree.Update(), nullptr);
  EXPECT_TRUE(calls.empty());
}

// SetFocusTree(true) gives every widget focus. Only the target's own focus is then cleared, to
// show that the click path does not restore it.
TEST_F(GuiTreeTest, ClickDeepInTheTreeMovesTheFocusAlongItsPath) {
  ProbeWidget* left = Add(nullptr, 1);
  ProbeWidget* leftChild = Add(left, 11);
  ProbeWidget* right = Add(nullptr, 2);
  ProbeWidget* target = Add(right, 21, kGuiClick);
  ProbeWidget* after = Add(right, 22);
  tree.GetRoot()->SetFocusTree(true);
  target->SetFocus(false);

  JS_GUI_EVENT* event = tree.OnPointerUp();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->id, 21);
  EXPECT_TRUE(tree.GetRoot()->HasFocus());
  EXPECT_TRUE(right->HasFocus());
  EXPECT_FALSE(target->HasFocus());  // the widget sets its own focus; the path is its parents
  EXPECT_FALSE(left->HasFocus());
  EXPECT_FALSE(leftChild->HasFocus());
  EXPECT_FALSE(after->HasFocus());  // a sibling after the clicked one loses it too
}

// Widget 2 answers press. Widget 1, updated before it, loses focus, while widget 3, updated after,
// keeps it.
TEST_F(GuiTreeTest, UpdateTakesTheFocusOnlyFromChildrenUpdatedBefore) {
  ProbeWidget* before = Add(nullptr, 1);
  Add(nullptr, 2, kGuiPress);
  ProbeWidget* after = Add(nullptr, 3);
  tree.GetRoot()->SetFocusTree(true);
  ASSERT_NE(tree.Update(), nullptr);
  EXPECT_FALSE(before->HasFocus());
  EXPECT_TRUE(after->HasFocus());
}

// An enter raised by a move leaves focus where it was, here on widget 1.
TEST_F(GuiTreeTest, KindsThatDoNotMoveTheFocusLeaveItAlone) {
  ProbeWidget* other = Add(nullptr, 1);
  Add(nullptr, 2, kGuiEnter);
  other->SetFocus(true);
  ASSERT_NE(tree.OnPointerMove(), nullptr);
  EXPECT_TRUE(other->HasFocus());
}

// Depth-first order finds the nested 7 before the later top-level one. A widget searches only its
// descendants, so box cannot find itself.
TEST_F(GuiTreeTest, FindByIdIsDepthFirstAndNeverAnswersItself) {
  ProbeWidget* box = Add(nullptr, 5);
  ProbeWidget* nested = Add(box, 7);
  ProbeWidget* later = Add(nullptr, 7);
  EXPECT_EQ(tree.FindById(7), nested);
  EXPECT_EQ(tree.FindById(5), box);
  EXPECT_EQ(box->FindById(5), nullptr);
  EXPECT_EQ(tree.FindById(0), nullptr);  // the root's own id
  EXPECT_NE(later, nested);
  EXPECT_EQ(tree.FindById(99), nullptr);
}

// Hiding box hides its grandchild, and DrawTree then draws nothing. Enabling and alpha set on the
// tree reach every level.
TEST_F(GuiTreeTest, VisibilityEnablingAndAlphaReachEveryDescendant) {
  ProbeWidget* box = Add(nullptr, 1);
  ProbeWidget* child = Add(box, 11);
  ProbeWidget* grandchild = Add(child, 111);
  box->SetVisible(false);
  EXPECT_FALSE(grandchild->IsVisible());
  tree.GetRoot()->DrawTree();
  EXPECT_TRUE(calls.empty());
  tree.SetEnabled(false);
  EXPECT_FALSE(grandchild->IsEnabled());
  tree.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(grandchild->GetAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(box->GetAlpha(), 0.25f);
}

// AddChild links transforms, so the child's world x is 100 + 5 = 105. AttachChild sets only the
// widget parent, so its x stays 5.
TEST_F(GuiTreeTest, ChildTransformsFollowTheirParentOnlyWhenAdded) {
  ProbeWidget* box = Add(nullptr, 1);
  ProbeWidget* added = Add(box, 11);
  auto* attached = new ProbeWidget(12);
  box->AttachChild(attached);
  box->SetPosition(100.0f, 50.0f, 0.0f);
  added->SetPosition(5.0f, 5.0f, 0.0f);
  attached->SetPosition(5.0f, 5.0f, 0.0f);
  EXPECT_FLOAT_EQ(added->GetTransform()->GetWorld().position.x, 105.0f);
  EXPECT_FLOAT_EQ(attached->GetTransform()->GetWorld().position.x, 5.0f);
  EXPECT_EQ(attached->GetParent(), box);
}

TEST_F(GuiTreeTest, LayersFollowDepthAndGroupTexturesInOrderOfFirstUse) {
  // These pointers serve only as distinct texture keys for grouping.
  auto* a = reinterpret_cast<JCTexture*>(0x10);
  auto* b = reinterpret_cast<JCTexture*>(0x20);
  auto* c = reinterpret_cast<JCTexture*>(0x30);
  ProbeWidget* box = Add(nullptr, 1, kGuiNothing, c);
  Add(nullptr, 2, kGuiNothing, a);
  Add(nullptr, 3, kGuiNothing, b);
  Add(nullptr, 4, kGuiNothing, a);
  Add(nullptr, 5, kGuiNothing, b);
  ProbeWidget* child = Add(box, 11);
  Add(child, 111);
  tree.RebuildLayers();
  ASSERT_EQ(tree.GetLayers().size(), 3u);
  std::vector<int32_t> firstLayer;
  for (const JC_GUI_OBJECT* widget : tree.GetLayers()[0]) firstLayer.push_back(widget->GetId());
  // Layer 0 groups by first use: c for 1, then a for 2 and 4, then b for 3 and 5. Children 11 and
  // 111 form layers 1 and 2.
  EXPECT_EQ(firstLayer, (std::vector<int32_t>{1, 2, 4, 3, 5}));
  tree.Draw();
  EXPECT_EQ(calls, (std::vector<int32_t>{1, 2, 4, 3, 5, 11, 111}));
}

TEST_F(GuiTreeTest, ClearLeavesTheWidgetsToTheCaller) {
  // Clear detaches every widget without deleting any. Releasing kept then deletes box, and box
  // deletes its nested widget 11.
  std::unique_ptr<ProbeWidget> kept(Add(nullptr, 1));
  Add(kept.get(), 11);
  tree.RebuildLayers();
  tree.Clear();
  EXPECT_EQ(tree.FindById(1), nullptr);
  EXPECT_TRUE(tree.GetLayers().empty());
  EXPECT_EQ(kept->FindById(11)->GetId(), 11);  // alive: the tree deleted nothing
}

}  // namespace
}  // namespace QOR
