// Labels, images, panels and nine-piece panels on the shipped GUI images and
// fonts, driven by pointer events as the message pump delivers them.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_PANEL.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {
namespace {

const std::string kPanelTexture = kGuiImages + "panel_dialog.png";  // 560 x 380
const std::string kFontXml = kFonts + "font_small.xml";
const std::string kFontPng = kFonts + "font_small.png";

// Builds the nine keys row by row, so index (row - 1) * 3 + (col - 1) holds piece row_col; index 4
// is panel_dark_2_2, the centre piece that the nine-piece test reads through GetQuad(4).
std::array<std::string, 9> NineKeys() {
  std::array<std::string, 9> keys;
  for (int row = 1, i = 0; row <= 3; ++row) {
    for (int col = 1; col <= 3; ++col) keys[i++] = kGuiImages + "panel_dark_" + std::to_string(row) + "_" + std::to_string(col) + ".png";
  }
  return keys;
}

// Turns a possibly null event into an optional, so that "no event" compares directly with
// std::nullopt in the step tables.
std::optional<int32_t> KindOf(const JS_GUI_EVENT* event) {
  return event ? std::optional<int32_t>(event->kind) : std::nullopt;
}

class GuiWidgetsTest : public GuiTest {};

// One pointer action with the event kind a movable and a fixed panel should answer; nullopt means
// no event is expected, and x and y are only read for kMove.
struct PanelStep {
  const char* what;
  enum { kMove, kPress, kRelease } action;
  int32_t x, y;
  std::optional<int32_t> movable;  // kind answered by a movable panel
  std::optional<int32_t> fixed;    // kind answered by a fixed one
};

// The steps run in order and each depends on the pointer state left by the one before, so the
// press lands on a hovered panel and the release ends the drag.
TEST_F(GuiWidgetsTest, PanelReportsHoverPressClickAndDragsOnlyWhenMovable) {
  const std::vector<PanelStep> steps = {
      {"enter", PanelStep::kMove, 400, 300, kGuiEnter, kGuiEnter},
      {"move inside", PanelStep::kMove, 410, 300, std::nullopt, std::nullopt},
      {"press", PanelStep::kPress, 0, 0, kGuiPress, kGuiPress},
      {"drag", PanelStep::kMove, 450, 320, kGuiDrag, std::nullopt},
      {"release", PanelStep::kRelease, 0, 0, kGuiClick, kGuiClick},
      {"leave", PanelStep::kMove, 5, 5, kGuiLeave, kGuiLeave},
  };
  // Each pass builds a fresh tree and panel, so the fixed pass starts from the unmoved position
  // and not from where the movable pass left it.
  for (const bool movable : {true, false}) {
    SCOPED_TRACE(movable ? "movable" : "fixed");
    JCGuiTree tree;
    auto* panel = new JC_GUI_PANEL(3, kPanelTexture);
    panel->SetMovable(movable);
    panel->SetPosition(400.0f, 300.0f, 0.0f);
    tree.AddWidget(panel);
    tree.LoadResources();
    for (const PanelStep& step : steps) {
      SCOPED_TRACE(step.what);
      // Each action gets its own frame, as the message pump delivers one event per pass.
      Tick();
      JS_GUI_EVENT* event = step.action == PanelStep::kMove    ? MoveTo(tree, step.x, step.y)
                            : step.action == PanelStep::kPress ? Press(tree)
                                                               : Release(tree);
      EXPECT_EQ(KindOf(event), movable ? step.movable : step.fixed);
      // Any event that is reported carries the id 3 given to the panel's constructor.
      if (event) EXPECT_EQ(event->id, 3);
    }
    // The movable panel follows the pointer's delta since the press: 410 to 450 is +40 and 300 to
    // 320 is +20, so 400 becomes 440 and 300 becomes 320.
    EXPECT_FLOAT_EQ(panel->GetTransform()->position.x, movable ? 440.0f : 400.0f);
    EXPECT_FLOAT_EQ(panel->GetTransform()->position.y, movable ? 320.0f : 300.0f);
  }
}

TEST_F(GuiWidgetsTest, ReleaseOutsideThePanelEndsItsDrag) {
  JCGuiTree tree;
  auto* panel = new JC_GUI_PANEL(3, kPanelTexture);
  panel->SetPosition(400.0f, 300.0f, 0.0f);
  tree.AddWidget(panel);
  tree.LoadResources();
  // Hovering first makes the press land on the panel and start the drag.
  MoveTo(tree, 400, 300);
  Tick();
  ASSERT_EQ(KindOf(Press(tree)), kGuiPress);
  // One jump carries the pointer off the panel before the panel follows it.
  Tick();
  EXPECT_EQ(KindOf(MoveTo(tree, 2000, 2000)), kGuiDrag);
  EXPECT_FALSE(panel->IsHovered());
  Tick();
  EXPECT_EQ(Release(tree), nullptr);  // no click: it was released away from the panel
  EXPECT_FALSE(panel->IsDragging());
  // The position is recorded once the drag has ended; the later move must leave it unchanged,
  // which shows the drag state was cleared by the release off the panel.
  const JS_VECTOR3 after = panel->GetTransform()->position;
  Tick();
  MoveTo(tree, 100, 100);
  EXPECT_FLOAT_EQ(panel->GetTransform()->position.x, after.x);
  EXPECT_FLOAT_EQ(panel->GetTransform()->position.y, after.y);
}

TEST_F(GuiWidgetsTest, PressOutsideClearsTheFocusSoALaterReleaseIsNoClick) {
  JCGuiTree tree;
  auto* panel = new JC_GUI_PANEL(3, kPanelTexture);
  panel->SetPosition(400.0f, 300.0f, 0.0f);
  // Focus is given before loading, so the press outside must clear focus that was already there.
  panel->SetFocus(true);
  tree.AddWidget(panel);
  tree.LoadResources();
  MoveTo(tree, 5, 5);
  Tick();
  EXPECT_EQ(Press(tree), nullptr);
  EXPECT_FALSE(panel->HasFocus());
  // The release happens over the panel, but the press did not start on it, so it yields no click.
  MoveTo(tree, 400, 300);
  Tick();
  EXPECT_EQ(Release(tree), nullptr);
}

// A size set before the first load wins over the 560 x 380 texture. Centred on 400,300, the hit
// area spans x 350 to 450 and y 275 to 325, so 452 falls to the right of it and 327 below it.
TEST_F(GuiWidgetsTest, PanelSizedBeforeItsFirstLoadKeepsTheSize) {
  JC_GUI_PANEL panel(3, kPanelTexture);
  panel.SetPosition(400.0f, 300.0f, 0.0f);
  panel.SetSize(100, 50);
  panel.LoadResources();
  ASSERT_NE(panel.GetQuad(), nullptr);
  EXPECT_FLOAT_EQ(panel.GetQuad()->GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(panel.GetQuad()->GetHeight(), 50.0f);
  EXPECT_TRUE(panel.GetHitArea()->Contains(449.0f, 324.0f));
  EXPECT_FALSE(panel.GetHitArea()->Contains(452.0f, 300.0f));
  EXPECT_FALSE(panel.GetHitArea()->Contains(400.0f, 327.0f));
}

// The minimum is twice the 28-pixel corner, 56, whether the size comes before or after the load.
TEST_F(GuiWidgetsTest, NinePiecePanelNeverGoesBelowItsCornersAndCoversItsBlock) {
  struct Case {
    const char* what;
    bool sizeBeforeLoad;
    int32_t width, height;
    float expectedWidth, expectedHeight;
  };
  // The shipped corners are 28 x 28.
  const std::vector<Case> cases = {
      {"no size: the smallest block", false, 0, 0, 56.0f, 56.0f},
      {"small size before the load", true, 10, 10, 56.0f, 56.0f},
      {"size before the load", true, 300, 200, 300.0f, 200.0f},
      {"small size after the load", false, 10, 10, 56.0f, 56.0f},
      {"size after the load", false, 300, 200, 300.0f, 200.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JC_GUI_PANEL9 panel(9, NineKeys());
    panel.SetPosition(500.0f, 400.0f, 0.0f);
    if (c.sizeBeforeLoad) panel.SetSize(c.width, c.height);
    panel.LoadResources();
    // A zero width marks the "no size" case, which never calls SetSize.
    if (!c.sizeBeforeLoad && c.width) panel.SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(panel.GetWidth(), c.expectedWidth);
    EXPECT_FLOAT_EQ(panel.GetHeight(), c.expectedHeight);

    // The nine quads make one block centred on the widget's position.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (int i = 0; i < 9; ++i) {
      const JCTexturedQuad* quad = panel.GetQuad(i);
      const JS_TRANSFORM3 world = quad->mesh.transform->GetWorld();
      // Subtracting the pivot from the world position gives the quad's left and top edges, which
      // the block bounds are built from.
      const float x = world.position.x - world.pivot.x;
      const float y = world.position.y - world.pivot.y;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + quad->GetWidth());
      bottom = std::max(bottom, y + quad->GetHeight());
    }
    EXPECT_FLOAT_EQ(left, 500.0f - c.expectedWidth / 2);
    EXPECT_FLOAT_EQ(right, 500.0f + c.expectedWidth / 2);
    EXPECT_FLOAT_EQ(top, 400.0f - c.expectedHeight / 2);
    EXPECT_FLOAT_EQ(bottom, 400.0f + c.expectedHeight / 2);
    // The centre piece is the total width minus two 28-pixel corners: 300 gives 244, and the 56
    // minimum gives 0.
    EXPECT_FLOAT_EQ(panel.GetQuad(4)->GetWidth(), c.expectedWidth - 56.0f);
    // The point lies one pixel inside the bottom-left corner; for 300 x 200 that is (351, 499).
    EXPECT_TRUE(panel.GetHitArea()->Contains(500.0f - c.expectedWidth / 2 + 1, 400.0f + c.expectedHeight / 2 - 1));
    EXPECT_FALSE(panel.GetHitArea()->Contains(500.0f + c.expectedWidth / 2 + 1, 400.0f));
  }
}

TEST_F(GuiWidgetsTest, NinePiecePanelWithoutMovableStaysPut) {
  JCGuiTree tree;
  auto* panel = new JC_GUI_PANEL9(9, NineKeys());
  panel->SetPosition(500.0f, 400.0f, 0.0f);
  panel->SetSize(200, 100);
  tree.AddWidget(panel);
  tree.LoadResources();
  EXPECT_EQ(KindOf(MoveTo(tree, 500, 400)), kGuiEnter);
  Tick();
  EXPECT_EQ(KindOf(Press(tree)), kGuiPress);
  Tick();
  // The press was answered, but a panel never set movable reports no drag and keeps x at 500.
  EXPECT_EQ(MoveTo(tree, 520, 420), nullptr);
  EXPECT_FLOAT_EQ(panel->GetTransform()->position.x, 500.0f);
}

TEST_F(GuiWidgetsTest, LabelDrawsItsTextUnchangedAndGrowsWithIt) {
  JC_GUI_WLABEL label(4, kFontXml, kFontPng, L"100%d");
  label.SetFontColor(0xFF00FF00u);
  // Anchor 0 becomes the font text's alignment 0, checked below.
  label.SetAnchor(0);
  label.LoadResources();
  ASSERT_TRUE(label.IsLoaded());
  EXPECT_EQ(label.GetFontColor(), 0xFF00FF00u);  // kept through the font's load
  EXPECT_EQ(label.GetFontText().GetAlignment(), 0);
  // Each glyph is drawn as one four-vertex quad, so the vertex count divided by 4 is the number of
  // characters drawn.
  auto glyphs = [&] {
    size_t vertices = 0;
    for (const auto& draw : Frame([&] { label.Draw(); })) vertices += draw.vertices.size();
    return vertices / 4;
  };
  EXPECT_EQ(glyphs(), 5u);  // "%d" is drawn, not formatted
  label.SetText("A much longer text than at load time");
  // Spaces get quads too: the 36 counts every character, including the 7 spaces.
  EXPECT_EQ(glyphs(), 36u);  // one quad per character, beyond the room made at load
  // SetText takes UTF-8 and stores wide text, so this three-byte sequence becomes the single
  // character U+20AC checked on the next line.
  label.SetText("+250 \xE2\x82\xAC");
  EXPECT_EQ(label.GetText(), L"+250 \u20AC");
}

TEST_F(GuiWidgetsTest, LabelWithoutItsFontKeepsNoTexture) {
  // The description file is missing while the texture file exists.
  JC_GUI_WLABEL label(4, kFonts + "missing.xml", kFontPng, L"text");
  label.LoadResources();
  EXPECT_FALSE(label.IsLoaded());
  // A failed font load keeps no reference to the texture, and Draw then emits nothing.
  EXPECT_EQ(Users(kFontPng), 0);
  EXPECT_TRUE(Frame([&] { label.Draw(); }).empty());
}

TEST_F(GuiWidgetsTest, LabelReleasedAndLoadedAgainReadsOnlyItsTexture) {
  JC_GUI_WLABEL label(4, kFontXml, kFontPng, L"text");
  label.LoadResources();
  EXPECT_EQ(Users(kFontPng), 1);
  EXPECT_EQ(Users(kFontXml), 0);  // the document was read and given back
  // Dropping the unused description from the repository shows that the reload below does not
  // depend on it.
  repository->ReleaseUnused();
  ASSERT_FALSE(Loaded(kFontXml));
  label.ReleaseResources();
  EXPECT_EQ(Users(kFontPng), 0);
  label.LoadResources();
  EXPECT_EQ(Users(kFontPng), 1);
  // The reload takes only the texture again, so the glyph data read at the first load outlives
  // ReleaseResources.
  EXPECT_FALSE(Loaded(kFontXml));
  EXPECT_FALSE(Frame([&] { label.Draw(); }).empty());
}

TEST_F(GuiWidgetsTest, ImageTakesItsNamedHotSpotAndAnimation) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      "<IMAGE ID='6' HOT_SPOT='HS_UL'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE>"));
  JC_GUI_IMAGE image(document.first_child());
  EXPECT_EQ(image.GetId(), 6);
  // The named hot spot HS_UL is read as hot spot 0 before any load.
  EXPECT_EQ(image.GetAnimation()->GetHotSpot(), 0);
  image.LoadResources();
  // The width of 48 comes from the texture and is only known after the load.
  EXPECT_FLOAT_EQ(image.GetWidth(), 48.0f);
  EXPECT_EQ(Users(kGuiImages + "icon_star.png"), 1);
  // Swapping the texture gives back the old reference and takes one on the new key.
  image.SetTexture(kGuiImages + "icon_coin.png");
  EXPECT_EQ(Users(kGuiImages + "icon_star.png"), 0);
  EXPECT_EQ(Users(kGuiImages + "icon_coin.png"), 1);
  EXPECT_EQ(image.GetTextureName(), kGuiImages + "icon_coin.png");
}

TEST_F(GuiWidgetsTest, DestroyedTreeGivesEveryResourceBack) {
  // The list holds one key per widget kind in the tree; panel_dark_2_2 stands for the nine-piece
  // panel.
  const std::vector<std::string> keys = {kPanelTexture, kFontPng, kGuiImages + "icon_star.png",
                                         kGuiImages + "panel_dark_2_2.png"};
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<IMAGE ID='6'><FILE>data/share/image/gui icon_star.png</FILE></IMAGE>"));
  {
    JCGuiTree tree;
    auto* panel = new JC_GUI_PANEL(1, kPanelTexture);
    panel->AddChild(new JC_GUI_WLABEL(2, kFontXml, kFontPng, L"hello"));
    panel->AddChild(new JC_GUI_IMAGE(document.first_child()));
    tree.AddWidget(panel);
    tree.AddWidget(new JC_GUI_PANEL9(3, NineKeys()));
    tree.LoadResources();
    tree.ReleaseResources();
    tree.LoadResources();
    tree.LoadResources();  // a second load without a release takes no second reference
    for (const std::string& key : keys) EXPECT_EQ(Users(key), 1) << key;
  }
  // Destroying the tree gives back every reference, down to 0.
  for (const std::string& key : keys) EXPECT_EQ(Users(key), 0) << key;
  // Now-unused entries exist for ReleaseUnused to free, so its count is positive.
  EXPECT_GT(repository->ReleaseUnused(), 0);
}

}  // namespace
}  // namespace QOR
