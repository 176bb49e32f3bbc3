// The custom cursor: read from its XML, drawn at the pointer with its top-left
// corner on it, hidden, reloaded, and missing.
#include "engine/media/drawing/JCCursor.h"

#include "engine/core/JCInput.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {
namespace {

class CursorTest : public FontMediaTest {
 protected:
  // PointerPosition is pointed at this fixture's own array, so the cursor reads 300, 200 while a
  // test runs. The old pointer is kept in saved.
  void SetUp() override {
    FontMediaTest::SetUp();
    saved = PointerPosition;
    PointerPosition = pointer;
  }
  // Restores the saved pointer before the base teardown, so no later test reads this fixture's
  // array after it is gone.
  void TearDown() override {
    PointerPosition = saved;
    FontMediaTest::TearDown();
  }
  int32_t pointer[2] = {300, 200};
  int32_t* saved = nullptr;
};

TEST_F(CursorTest, DrawsItsImageWithTheTopLeftCornerAtThePointer) {
  JCCursor cursor;
  ASSERT_TRUE(cursor.Load("fonts gCursor.xml"));
  ASSERT_NE(cursor.GetSprite(), nullptr);
  EXPECT_EQ(cursor.GetSprite()->GetHotSpot(), 0);
  EXPECT_EQ(cursor.GetSprite()->GetTexture(), renderer->GetDefaultTexture());  // until its resources are loaded
  // The default texture still gives one quad per Draw.
  EXPECT_EQ(Frame([&] { cursor.Draw(); }).size(), 1u);
  cursor.LoadResources();
  auto draws = Frame([&] { cursor.Draw(); });
  ASSERT_EQ(draws.size(), 1u);
  // After LoadResources, the draw uses the cursor's own image instead of the default texture.
  EXPECT_NE(draws[0].texture, renderer->GetDefaultTexture()->GetHandle());
  // Vertex 0 sits on the pointer at 300, 200 and vertex 2 at 308, 208. With hot spot 0, the
  // image's top-left corner is on the pointer and the quad is 8 by 8.
  EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 300.0f);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 200.0f);
  EXPECT_FLOAT_EQ(draws[0].vertices[2].x, 308.0f);
  EXPECT_FLOAT_EQ(draws[0].vertices[2].y, 208.0f);

  // A hidden cursor draws nothing. ReleaseResources then hands the sprite back the default
  // texture.
  cursor.SetVisible(false);
  EXPECT_TRUE(Frame([&] { cursor.Draw(); }).empty());
  cursor.SetVisible(true);
  cursor.ReleaseResources();
  EXPECT_EQ(cursor.GetSprite()->GetTexture(), renderer->GetDefaultTexture());
}

TEST_F(CursorTest, LoadingAgainRenamesTheSpritesTextureInsteadOfMakingAnother) {
  JCCursor cursor;
  ASSERT_TRUE(cursor.Load("fonts gCursor.xml"));
  // The second Load keeps this same sprite object and changes only the name its texture goes by.
  const G_SPRITE* first = cursor.GetSprite();
  ASSERT_TRUE(cursor.Load("fonts gCursor2.xml"));
  EXPECT_EQ(cursor.GetSprite(), first);
  EXPECT_EQ(cursor.GetSprite()->GetName(), "fonts other.png");
}

TEST_F(CursorTest, MissingDescriptionLeavesNoSpriteAndDrawsNothing) {
  JCCursor cursor;
  // A description that cannot be read makes Load return false and leaves no sprite. LoadResources
  // and Draw then do nothing.
  EXPECT_FALSE(cursor.Load("fonts no_cursor.xml"));
  EXPECT_EQ(cursor.GetSprite(), nullptr);
  cursor.LoadResources();
  EXPECT_TRUE(Frame([&] { cursor.Draw(); }).empty());
}

}  // namespace
}  // namespace QOR
