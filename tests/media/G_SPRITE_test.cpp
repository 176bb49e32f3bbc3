/*
 * Tests for sprites, animations, hot spots, textured quads and auto-placed transforms, run over a
 * recording device so that each draw call's vertices, indices and texture can be checked.
 * SpriteTest stages the fixture images in the "img" group. Its tests build sprites from XML nodes
 * parsed into a document that stays in scope. LoadResources takes texture references from the
 * repository and ReleaseResources gives them back. Several tests count those references through
 * ReleaseUnused, which returns how many resources it unloaded. Tests that change the global
 * FrameTime, the file system root or the static screen size set them back before returning, so
 * later tests see no elapsed time and the default tree.
 */
#include "engine/media/drawing/G_SPRITE.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/drawing/JCHotSpot.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "engine/media/drawing/JS_TRANSFORM3_AUTO.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {
namespace {

namespace fs = std::filesystem;

// The "img" group holds the fixture images.
class SpriteTest : public RecordingMediaTest {
 protected:
  // Runs once before the suite's first test. The corrupt image lets the tests check that a failed
  // decode falls back to the renderer's default texture.
  static void SetUpTestSuite() { StageGroup("img", "", {"yellow_8x8.png", "strip_4x2.png", "corrupt.png"}); }

  // The returned node points into doc, so the caller must keep doc alive as long as it uses the
  // node. EXPECT rather than ASSERT is used because gtest's ASSERT macros can only appear in
  // functions returning void.
  static pugi::xml_node Parse(pugi::xml_document& doc, const char* xml) {
    EXPECT_TRUE(doc.load_string(xml));
    return doc.first_child();
  }
};

// Ids 0 to 8 run row by row over a three by three grid of anchors, and the pivot is the anchor's
// column and row times half the size. For example, HS_MR is id 5, column 2 and row 1, giving 100
// by 25. Names match case-sensitively: empty, lower-case and unknown names all give 4, the middle.
TEST(HotSpot, TableOfNamesAndPivots) {
  struct Row {
    const char* name;
    int id;
    float px, py;  // pivot on a 100 by 50 rectangle
  };
  const Row rows[] = {
      {"HS_UL", 0, 0, 0},   {"HS_MU", 1, 50, 0},   {"HS_UR", 2, 100, 0},  {"HS_ML", 3, 0, 25},
      {"HS_MID", 4, 50, 25}, {"HS_MR", 5, 100, 25}, {"HS_DL", 6, 0, 50},   {"HS_MD", 7, 50, 50},
      {"HS_DR", 8, 100, 50}, {"", 4, 50, 25},       {"hs_ul", 4, 50, 25},  {"HS_NONE", 4, 50, 25},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(JCHotSpot::Parse(row.name), row.id);
    G_SPRITE sprite;
    sprite.SetSizeWH(100, 50);
    sprite.SetHotSpot(JCHotSpot::Parse(row.name), 0, 0);
    EXPECT_FLOAT_EQ(sprite.GetTransform()->pivot.x, row.px);
    EXPECT_FLOAT_EQ(sprite.GetTransform()->pivot.y, row.py);
  }
  // An id outside the table is stored and changes nothing else.
  G_SPRITE sprite;
  sprite.SetSizeWH(100, 50);
  sprite.SetHotSpot(9, 0, 0);
  EXPECT_EQ(sprite.GetHotSpot(), 9);
  EXPECT_FLOAT_EQ(sprite.GetTransform()->pivot.x, 50.0f);
}

// In TRANSFORM the first number sets position x and the fourth and fifth land in the pivot, as the
// expectations show. With HS_DR on a 40 by 20 size, the pivot is the far corner, 40 by 20.
TEST_F(SpriteTest, XmlKeysAreReadInTheirOrder) {
  struct Case {
    const char* xml;
    float pivotX, pivotY;
  };
  const Case cases[] = {
      // The transform's pivot overwrites the hot spot's...
      {"<S TEXTURE='img yellow_8x8.png'><HOT_SPOT>HS_UL</HOT_SPOT>"
       "<TRANSFORM>1 2 0 7 9 0 0 0 0 1 1 1</TRANSFORM></S>",
       7, 9},
      // ...unless a size follows and applies the hot spot again.
      {"<S TEXTURE='img yellow_8x8.png'><HOT_SPOT>HS_DR</HOT_SPOT>"
       "<TRANSFORM>1 2 0 7 9 0 0 0 0 1 1 1</TRANSFORM><SIZE>40 20</SIZE></S>",
       40, 20},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    G_SPRITE sprite(Parse(doc, c.xml));
    EXPECT_EQ(sprite.GetName(), "img yellow_8x8.png");
    EXPECT_FLOAT_EQ(sprite.GetTransform()->pivot.x, c.pivotX);
    EXPECT_FLOAT_EQ(sprite.GetTransform()->pivot.y, c.pivotY);
    EXPECT_FLOAT_EQ(sprite.GetTransform()->position.x, 1.0f);
  }

  // FILE replaces the TEXTURE attribute as the name. COLOR's four bytes pack as 0xAARRGGBB, so 128
  // 255 0 0 becomes 0x80FF0000.
  pugi::xml_document doc;
  G_SPRITE sprite(Parse(doc,
                        "<S TEXTURE='ignored'><FILE>img strip_4x2.png</FILE><POS>30 40</POS>"
                        "<COLOR>128 255 0 0</COLOR><TEXEL>0.25 0.5 0.75 1</TEXEL></S>"));
  EXPECT_EQ(sprite.GetName(), "img strip_4x2.png");
  EXPECT_FLOAT_EQ(sprite.GetTransform()->position.x, 30.0f);
  EXPECT_FLOAT_EQ(sprite.GetTransform()->position.y, 40.0f);
  EXPECT_EQ(sprite.GetColor(), 0x80FF0000u);
  float rect[4] = {};
  sprite.GetTexelRect(rect);
  EXPECT_FLOAT_EQ(rect[0], 0.25f);
  EXPECT_FLOAT_EQ(rect[3], 1.0f);
  // Parsing only records the name; the texture is acquired later, in LoadResources.
  EXPECT_EQ(sprite.GetTexture(), renderer->GetDefaultTexture());  // nothing acquired yet

  pugi::xml_document bad;
  // Only three texel values are given, and the fourth slot reads as 0. A null node makes Load
  // return false.
  G_SPRITE partial(Parse(bad, "<S><TEXEL>1 2 3</TEXEL></S>"));
  partial.GetTexelRect(rect);
  EXPECT_FLOAT_EQ(rect[2], 0.0f);
  G_SPRITE empty;
  EXPECT_FALSE(empty.Load(pugi::xml_node()));
}

// Without SIZE, the 8 by 8 image sets the size, and the default middle hot spot puts the pivot at
// 4. With SIZE 100 50, vertex 2, the bottom corner, sits at y 50.
TEST_F(SpriteTest, SizeComesFromTheTextureUnlessGiven) {
  pugi::xml_document doc;
  G_SPRITE natural(Parse(doc, "<S TEXTURE='img yellow_8x8.png'/>"));
  natural.LoadResources();
  EXPECT_NE(natural.GetTexture(), renderer->GetDefaultTexture());
  EXPECT_FLOAT_EQ(natural.GetWidth(), 8.0f);
  EXPECT_FLOAT_EQ(natural.GetTransform()->pivot.x, 4.0f);

  pugi::xml_document sized;
  G_SPRITE stretched(Parse(sized, "<S TEXTURE='img yellow_8x8.png'><SIZE>100 50</SIZE></S>"));
  stretched.LoadResources();
  EXPECT_FLOAT_EQ(stretched.GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(stretched.mesh.vertices[2].y, 50.0f);

  pugi::xml_document broken;
  G_SPRITE corrupt(Parse(broken, "<S TEXTURE='img corrupt.png'/>"));
  // A corrupt image and a missing file both leave the default texture in place, never null.
  corrupt.LoadResources();
  EXPECT_EQ(corrupt.GetTexture(), renderer->GetDefaultTexture());
  G_SPRITE missing("img missing.png");
  missing.LoadResources();
  EXPECT_EQ(missing.GetTexture(), renderer->GetDefaultTexture());

  natural.ReleaseResources();
  EXPECT_EQ(natural.GetTexture(), renderer->GetDefaultTexture());

  G_SPRITE half;
  // An alpha of 0.5 lands as 128 in the colour's top byte.
  half.SetAlpha(0.5f);
  EXPECT_EQ(half.GetColor() >> 24, 128u);
}

// Copy construction and assignment each duplicate the vertices and transform and take their own
// texture reference. The image can therefore be unloaded only after every holder has released it.
TEST_F(SpriteTest, CopyOfLoadedSpriteOwnsItsVerticesAndTextureReference) {
  auto original = std::make_unique<G_SPRITE>("img yellow_8x8.png");
  original->LoadResources();
  JCTexture* texture = original->GetTexture();
  ASSERT_NE(texture, renderer->GetDefaultTexture());

  G_SPRITE copy(*original);
  G_SPRITE assigned;
  assigned = *original;
  EXPECT_NE(copy.mesh.vertices, original->mesh.vertices);
  EXPECT_NE(copy.GetTransform(), original->GetTransform());
  EXPECT_EQ(copy.GetTexture(), texture);

  // Destroying the original gives up its reference. Only the two copies' references remain, so
  // later counts reach 1 when the last of them is released.
  original.reset();
  // The copies still hold the texture: nothing may be unloaded yet.
  EXPECT_EQ(repository->ReleaseUnused(), 0);
  EXPECT_EQ(copy.GetTexture()->GetWidth(), 8);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  copy.Draw();
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].texture, texture->GetHandle());

  copy.ReleaseResources();
  EXPECT_EQ(repository->ReleaseUnused(), 0);  // the assigned copy holds one reference
  assigned.ReleaseResources();
  EXPECT_EQ(repository->ReleaseUnused(), 1);
}

// The source holds the strip through BindTexture. Its copies acquire the image named by the sprite
// instead.
TEST_F(SpriteTest, CopyOfSpriteWithHandBoundTextureReleasesOnlyItsOwnReference) {
  // The sprite is handed a texture other than the one its name gives, with the
  // reference taken for it.
  G_SPRITE source("img yellow_8x8.png");
  source.BindTexture(repository->AcquireTexture("img strip_4x2.png"));
  ASSERT_EQ(source.GetTexture()->GetWidth(), 4);
  {
    G_SPRITE copy(source);
    G_SPRITE assigned;
    assigned = source;
  }
  // The copies gave back what they took (the named image); the source's texture stays.
  EXPECT_EQ(repository->ReleaseUnused(), 1);
  EXPECT_EQ(source.GetTexture()->GetWidth(), 4);
  source.ReleaseResources();
  EXPECT_EQ(repository->ReleaseUnused(), 1);
}

// The copy shares the texture, so the renderer batches both quads into one draw. That draw has 8
// vertices, and the index list repeats the pattern 0 1 2, 0 2 3, offset by 4 for the second quad.
TEST_F(SpriteTest, SpritesOfOneTextureDrawInOneCall) {
  G_SPRITE a("img yellow_8x8.png");
  a.LoadResources();
  G_SPRITE b(a);
  b.GetTransform()->SetPosition(100, 0, 0);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  a.Draw();
  b.Draw();
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 1u);
  const auto& v = device->draws[0].vertices;
  ASSERT_EQ(v.size(), 8u);
  // Hot spot in the middle: the 8 by 8 image is centred on its position.
  EXPECT_FLOAT_EQ(v[0].x, -4.0f);
  EXPECT_FLOAT_EQ(v[4].x, 96.0f);
  EXPECT_EQ(device->draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

// The upper-left hot spot puts vertex 2, the far corner of the 10 by 10 quad, at the DrawAt
// position plus 10. The transform's own position, rotation and scale do not move it. Afterwards
// the x and y fields, rotation and scale y read back as they were set.
TEST_F(SpriteTest, DrawAtDrawsThereAndRestoresTheTransform) {
  G_SPRITE sprite;
  sprite.SetSizeWH(10, 10);
  sprite.SetHotSpot(0, 0, 0);
  JS_TRANSFORM3& transform = *sprite.GetTransform();
  transform.SetPosition(7, 8, 3);
  transform.SetRotation(0, 0, 1);
  transform.SetScale(2, 3, 4);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  sprite.mesh.DrawAt(100, 200, 0, 1);
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_FLOAT_EQ(device->draws[0].vertices[2].x, 110.0f);
  EXPECT_FLOAT_EQ(device->draws[0].vertices[2].y, 210.0f);
  EXPECT_FLOAT_EQ(transform.position.x, 7.0f);
  EXPECT_FLOAT_EQ(transform.position.y, 8.0f);
  EXPECT_FLOAT_EQ(transform.position.z, 0.0f);
  EXPECT_FLOAT_EQ(transform.rotation.z, 1.0f);
  EXPECT_FLOAT_EQ(transform.scale.y, 3.0f);
  EXPECT_FLOAT_EQ(transform.scale.z, 1.0f);
}

// A 4 by 2 grid makes frame 5 column 1 of row 1: u runs from 0.25 to 0.5 and v from 0.5 to 1.
// Flipping swaps the left and right u values. The address bits of the render flags are cleared.
TEST_F(SpriteTest, AnimationGridFramesAndFlip) {
  pugi::xml_document doc;
  G_ANIMATION animation(
      Parse(doc, "<A TEXTURE='img strip_4x2.png'><ANIMATION frames='8' grid='4 2' fps='10'/></A>"));
  EXPECT_EQ(animation.GetFrameCount(), 8);
  EXPECT_EQ(animation.mesh.renderFlags & RenderFlag::kAddressMask, 0u);
  animation.SetFrame(5);
  float rect[4] = {};
  animation.GetTexelRect(rect);
  EXPECT_FLOAT_EQ(rect[0], 0.25f);
  EXPECT_FLOAT_EQ(rect[1], 0.5f);
  EXPECT_FLOAT_EQ(rect[2], 0.5f);
  EXPECT_FLOAT_EQ(rect[3], 1.0f);
  animation.SetFlip(true);
  animation.SetFrame(5);
  animation.GetTexelRect(rect);
  EXPECT_FLOAT_EQ(rect[0], 0.5f);
  EXPECT_FLOAT_EQ(rect[2], 0.25f);

  // The size becomes one cell of the loaded image.
  pugi::xml_document strip;
  // On the 4 by 2 image, a 2 by 1 grid gives cells of 2 by 2 pixels. A description without an
  // ANIMATION child fails to load.
  G_ANIMATION cells(Parse(strip, "<A TEXTURE='img strip_4x2.png'><ANIMATION frames='2' grid='2 1'/></A>"));
  cells.LoadResources();
  EXPECT_FLOAT_EQ(cells.GetWidth(), 2.0f);
  EXPECT_FLOAT_EQ(cells.GetHeight(), 2.0f);

  pugi::xml_document plain;
  G_ANIMATION none;
  EXPECT_FALSE(none.Load(Parse(plain, "<A TEXTURE='x'/>")));
}

// The shipped loading screen, card sheets and button strips read as whole cells,
// and every texture the sprites take is given back.
TEST_F(SpriteTest, ShippedSpritesAndGridsReadTheirCells) {
  // Points the file system at the source tree for the shipped data. The last line of the test
  // points it back at the fixture root.
  JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
  for (const char* group : {"data/share/main/other", "data/share/image/title", "data/share/image/cards",
                            "data/share/image/gui"}) {
    ASSERT_EQ(repository->AddGroup(group), 1) << group;
  }
  const char* screenKey = "data/share/main/other screen_loading.xml";
  pugi::xml_document* screen = repository->AcquireXml(screenKey);
  ASSERT_NE(screen, nullptr);
  const pugi::xml_node screenRoot = screen->document_element();
  G_SPRITE background(screenRoot.child("background"));
  G_SPRITE logo(screenRoot.child("logo"));
  G_ANIMATION spinner(screenRoot.child("animation"));
  // The sprites are built from the document before it is released. Their LoadResources calls below
  // work from what construction kept.
  repository->ReleaseByKey(screenKey);
  // The count starts at one for the screen document released by key above, and each texture taken
  // later adds one. The final ReleaseUnused must unload exactly this many.
  int acquired = 1;
  for (G_SPRITE* sprite : {&background, &logo, static_cast<G_SPRITE*>(&spinner)}) {
    sprite->LoadResources();
    EXPECT_TRUE(sprite->HoldsTexture()) << sprite->GetName();
    ++acquired;
  }
  EXPECT_EQ(background.GetSize().x, 1024.0f);
  EXPECT_EQ(background.GetTransform()->pivot.x, 0.0f);
  EXPECT_EQ(logo.GetSize().y, 250.0f);
  EXPECT_EQ(logo.GetTransform()->pivot.x, 320.0f);
  EXPECT_EQ(spinner.GetFrameCount(), 8);
  EXPECT_EQ(spinner.GetSize().x, 64.0f);
  EXPECT_EQ(spinner.GetSize().y, 64.0f);
  float rect[4] = {};
  spinner.GetTexelRect(rect);
  EXPECT_FLOAT_EQ(rect[2], 0.125f);

  // Card faces: 13 by 6 whole cells; value 51 is the last cell of row 3.
  std::vector<std::unique_ptr<G_SPRITE>> sheets;
  // Value 51 sits in row 51 / 13 = 3, column 51 % 13 = 12. That gives u 12/13 on the left and v
  // from 3/6 = 0.5 to 4/6.
  for (const char* key : {"data/share/image/cards cards_classic.png", "data/share/image/cards cards_bright.png"}) {
    auto sheet = std::make_unique<G_SPRITE>(key);
    sheet->LoadResources();
    ASSERT_TRUE(sheet->HoldsTexture()) << key;
    ++acquired;
    EXPECT_EQ(sheet->GetTexture()->GetWidth() % 13, 0) << key;
    EXPECT_EQ(sheet->GetTexture()->GetHeight() % 6, 0) << key;
    sheet->SetGridCell(13, 6, 51);
    sheet->GetTexelRect(rect);
    EXPECT_FLOAT_EQ(rect[0], 12.0f / 13.0f);
    EXPECT_FLOAT_EQ(rect[1], 0.5f);
    EXPECT_FLOAT_EQ(rect[3], 4.0f / 6.0f);
    sheets.push_back(std::move(sheet));
  }

  // Button strips: five whole cells in a row; a quad shows one at a fifth of the width.
  const fs::path gui = fs::path(QOR_TEST_SOURCE_DIR) / "Resources/data/share/image/gui";
  int strips = 0;
  for (const auto& file : fs::directory_iterator(gui)) {
    const std::string name = file.path().filename().string();
    if (name.rfind("button_", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++strips;
    JCTexture* texture = repository->AcquireTexture("data/share/image/gui " + name);
    ASSERT_NE(texture, renderer->GetDefaultTexture());
    EXPECT_EQ(texture->GetWidth() % 5, 0);
    JCTexturedQuad quad(texture, nullptr);
    // Cell 2 of 5 spans u from 0.4 to 0.6. The true argument resizes the quad to one cell, a fifth
    // of the width. Each strip's reference is released here, but the texture stays loaded until
    // ReleaseUnused, so it is still counted.
    quad.SetGridCell(5, 1, 2, true);
    EXPECT_FLOAT_EQ(quad.GetWidth(), static_cast<float>(texture->GetWidth() / 5));
    EXPECT_FLOAT_EQ(quad.GetHeight(), static_cast<float>(texture->GetHeight()));
    EXPECT_FLOAT_EQ(quad.GetVertices()[0].u, 0.4f);
    EXPECT_FLOAT_EQ(quad.GetVertices()[2].u, 0.6f);
    repository->ReleaseTexture(texture);
  }
  EXPECT_GT(strips, 0);
  acquired += strips;

  for (G_SPRITE* sprite : {&background, &logo, static_cast<G_SPRITE*>(&spinner)}) sprite->ReleaseResources();
  for (auto& sheet : sheets) sheet->ReleaseResources();
  EXPECT_EQ(repository->ReleaseUnused(), acquired);
  JCFileSystem::Instance().Init(root().string());
}

// Three frames at 10 fps with 0.2 seconds per update: every update returns 1 and moves at most one
// frame. The first update after Play still shows the starting frame. Backward runs start on the
// last frame. Ping-pong turns at each end without repeating the end frame. A non-looping run stops
// on its final frame, and an update after that returns 0.
TEST(Animation, StateMachineOverLoopPingPongAndDirection) {
  struct Case {
    bool loop, pingPong, forward;
    std::vector<int> shown;  // the frame shown by Play, then by each advancing Update
    bool playingAfter;
  };
  const std::vector<Case> cases = {
      {false, false, true, {0, 0, 1, 2}, false},
      {true, false, true, {0, 0, 1, 2, 0, 1, 2, 0}, true},
      {false, true, true, {0, 0, 1, 2, 1, 0}, false},
      {true, true, true, {0, 0, 1, 2, 1, 0, 1, 2, 1}, true},
      {false, false, false, {2, 2, 1, 0}, false},
      {true, false, false, {2, 2, 1, 0, 2, 1, 0, 2}, true},
      {false, true, false, {2, 2, 1, 0, 1, 2}, false},
      {true, true, false, {2, 2, 1, 0, 1, 2, 1, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " ping-pong " << c.pingPong << " forward " << c.forward);
    G_ANIMATION animation;
    animation.SetFrameCount(3);
    animation.SetGrid(3, 1);
    animation.SetFps(10.0f);
    animation.SetLoop(c.loop);
    animation.SetPingPong(c.pingPong);
    animation.SetForward(c.forward);
    auto shownFrame = [&] {
      float rect[4] = {};
      animation.GetTexelRect(rect);
      // The cell's left u times the frame count, rounded, gives the column; for example, 0.667 × 3
      // gives 2.
      return static_cast<int>(rect[0] * 3.0f + 0.5f);
    };
    animation.Play();
    std::vector<int> shown = {shownFrame()};
    FrameTime = 0.2f;  // two frames' worth: every update advances
    for (size_t i = 1; i < c.shown.size(); ++i) {
      ASSERT_EQ(animation.Update(), 1) << "update " << i;
      shown.push_back(shownFrame());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(animation.IsPlaying(), c.playingAfter);
    if (!c.playingAfter) {
      EXPECT_EQ(animation.Update(), 0);
    }
  }
  FrameTime = 0.0f;
}

// Play's 0.05-second delay outlasts two ticks of 1/60 s. It runs out during the third tick, which
// starts the sequence below.
TEST(Animation, FrameTimeDelayAndRate) {
  G_ANIMATION animation;
  animation.SetFrameCount(4);
  animation.SetFps(30.0f);
  animation.Play(0.05f);
  FrameTime = 0.0f;
  EXPECT_EQ(animation.Update(), 0);  // no time, nothing moves
  FrameTime = 1.0f / 60.0f;
  EXPECT_EQ(animation.Update(), 0);  // the delay still runs
  EXPECT_EQ(animation.Update(), 0);
  // The delay ran out: the same tick's time counts. At 60 ticks a second and 30
  // frames a second the frame moves every third tick (1.0 is not past 1).
  std::vector<int> results;
  for (int i = 0; i < 9; ++i) results.push_back(animation.Update());
  EXPECT_EQ(results, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
  animation.Stop();
  EXPECT_EQ(animation.Update(), 0);
  FrameTime = 0.0f;
}

// This description starts on frame 1999999999, the last, and steps down by one per advancing
// update. With frame values this near the int32 limit, the end test must not overflow.
TEST(Animation, LargeFrameCountsDoNotOverflowTheEndTest) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<A><ANIMATION frames='2000000000' reverese='0' fps='10'/></A>"));
  G_ANIMATION animation(doc.first_child());
  animation.Play();
  EXPECT_EQ(animation.GetFrame(), 1999999999);
  FrameTime = 0.2f;
  EXPECT_EQ(animation.Update(), 1);
  EXPECT_EQ(animation.GetFrame(), 1999999998);
  EXPECT_TRUE(animation.IsPlaying());
  FrameTime = 0.0f;
}

// The screen size is static and shared by every transform, so the default 1024 by 768 puts
// fraction 0.5 at 512 by 384. The test restores that size at the end for later tests.
TEST(TransformAuto, ScreenFraction) {
  JS_TRANSFORM3_AUTO transform;
  transform.SetScreenFraction(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(transform.position.x, 512.0f);
  EXPECT_FLOAT_EQ(transform.position.y, 384.0f);
  JS_TRANSFORM3_AUTO::SetScreenSize(800, 600);
  JS_TRANSFORM3_AUTO copy(transform);
  copy.SetScreenFraction(0.25f, 1.0f);
  EXPECT_FLOAT_EQ(copy.position.x, 200.0f);
  EXPECT_FLOAT_EQ(copy.position.y, 600.0f);
  JS_TRANSFORM3_AUTO::SetScreenSize(1024, 768);
}

// A 20 by 10 quad centred on 100, 100 covers x from 90 to 110 and y from 95 to 105, both ends
// included.
TEST(Mesh, UnderCursorCountsTheEdgesAsInside) {
  G_SPRITE sprite;
  sprite.SetSizeWH(20, 10);
  sprite.GetTransform()->SetPosition(100, 100, 0);
  struct Probe {
    int x, y;
    bool inside;
  };
  const Probe probes[] = {{90, 95, true}, {110, 105, true}, {100, 100, true}, {89, 100, false}, {111, 100, false},
                          {100, 94, false}, {100, 106, false}};
  for (const Probe& p : probes) EXPECT_EQ(sprite.mesh.IsUnderPoint(p.x, p.y), p.inside) << p.x << "," << p.y;
}

// The quad takes the texture's 100 by 500 size and opaque white vertices. With false,
// SetGridCell(1, 5, 2) only sets v from 0.4 to 0.6; with true it also shrinks the height to one
// cell of 100.
TEST_F(SpriteTest, TexturedQuadFramesCellsAndAlpha) {
  JCTexture* texture = renderer->CreateTexture(100, 500);
  JCTexturedQuad quad(texture, nullptr);
  EXPECT_FLOAT_EQ(quad.GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(quad.GetHeight(), 500.0f);
  EXPECT_EQ(quad.GetVertices()[0].color, 0xFFFFFFFFu);
  quad.SetGridCell(1, 5, 2, false);
  EXPECT_FLOAT_EQ(quad.GetVertices()[0].v, 0.4f);
  EXPECT_FLOAT_EQ(quad.GetVertices()[2].v, 0.6f);
  EXPECT_FLOAT_EQ(quad.GetHeight(), 500.0f);
  quad.SetGridCell(1, 5, 2, true);
  EXPECT_FLOAT_EQ(quad.GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(quad.GetHeight(), 100.0f);

  // A rotated frame turns the texture corners a quarter turn against the vertices, as the expected
  // table lists. The right and bottom edges come from the base values of 0.5.
  JCTextureFrame rotated;
  rotated.texture = texture;
  rotated.width = 10;
  rotated.height = 20;
  rotated.baseRightU = 0.5f;
  rotated.baseBottomV = 0.5f;
  rotated.rotated = 1;
  ASSERT_EQ(quad.SetFrame(&rotated, nullptr), 1);
  const float expected[4][2] = {{0, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quad.GetVertices()[i].u, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(quad.GetVertices()[i].v, expected[i][1]) << i;
  }

  // An empty frame or a null one returns -1 and leaves the size and the texture as they were.
  JCTextureFrame nothing;
  const JCTexturedQuad before(quad);
  EXPECT_EQ(quad.SetFrame(&nothing, nullptr), -1);
  EXPECT_EQ(quad.SetFrame(nullptr, nullptr), -1);
  EXPECT_FLOAT_EQ(quad.GetWidth(), before.GetWidth());
  EXPECT_EQ(quad.mesh.texture, texture);

  // Alpha is clamped: 1.5 gives 255 and -1 gives 0.
  quad.SetAlpha(1.5f);
  EXPECT_EQ(quad.GetVertices()[0].color >> 24, 255u);
  quad.SetAlpha(-1.0f);
  EXPECT_EQ(quad.GetVertices()[0].color >> 24, 0u);
  quad.SetAdditiveBlend(true);
  EXPECT_TRUE(quad.mesh.renderFlags & RenderFlag::kAdditive);

  // Hot spot 8, lower right, on a 40 by 20 quad puts the pivot at 40 by 20.
  quad.SetSizeWH(40, 20);
  quad.SetHotSpot(8, 0, 0);
  EXPECT_FLOAT_EQ(quad.mesh.transform->pivot.x, 40.0f);
  EXPECT_FLOAT_EQ(quad.mesh.transform->pivot.y, 20.0f);
  // With vertex 0 off the origin: the upper-right and lower-left anchors are
  // measured extents, the middle-right, bottom-middle and bottom-right ones the
  // absolute edges.
  quad.mesh.vertices[0].x = quad.mesh.vertices[3].x = 10.0f;
  quad.mesh.vertices[0].y = quad.mesh.vertices[1].y = 5.0f;
  struct Anchor {
    int id;
    float px, py;
  };
  // Each pivot below is offset by the 1, 2 passed to SetHotSpot. For example, id 2 gives 40 − 10 =
  // 30, and id 5 gives x 40 and y (20 − 5) / 2 = 7.5.
  const Anchor anchors[] = {{2, 30, 0}, {5, 40, 7.5f}, {6, 0, 15}, {7, 15, 20}, {8, 40, 20}};
  for (const Anchor& a : anchors) {
    quad.SetHotSpot(a.id, 1, 2);
    EXPECT_FLOAT_EQ(quad.mesh.transform->pivot.x, a.px + 1) << a.id;
    EXPECT_FLOAT_EQ(quad.mesh.transform->pivot.y, a.py + 2) << a.id;
  }

  // Before any texture the quad's colours are all 0: it draws nothing visible.
  JCTexturedQuad blank;
  // Without a texture the vertex colours stay 0 and the flags stay at their default set.
  EXPECT_EQ(blank.GetVertices()[2].color, 0u);
  EXPECT_EQ(blank.mesh.renderFlags, RenderFlag::kDefaultSet);
}

}  // namespace
}  // namespace QOR
