/*
 * Tests JCRenderer through JCRecordingRenderer, whose device records each draw, render-state set,
 * reset, present and stored texture so the tests can count and inspect them. Most tests use a
 * fixture that makes two textures of different sizes, queues meshes between BeginFrame and
 * EndFrame, and then reads the recorded draws. They cover when batches split, the vertex and index
 * limits, the world and view-projection transforms, frame states and a lost device, texture
 * loading and release, display modes and publishing. A separate suite checks SetWorldMatrix
 * against the general matrix product.
 */
#include "engine/media/drawing/JCRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/JCErrorReport.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/testing/JCRecordingRenderer.h"
#include "engine/platform/JCImageDecoder.h"

namespace QOR {
namespace {

// The base flags to which the batching cases add a single bit, so each case differs from the first
// mesh in exactly one place.
constexpr uint32_t kSpriteFlags = RenderFlag::kDefaultSet;  // blended, filter 3, textured, triangles

// Reads a fixture's bytes whole; a file that cannot be opened gives an empty vector, which is why
// the size-limit test asserts the data is non-empty before using it.
std::vector<char> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(QOR_TEST_SOURCE_DIR) + "/tests/media/fixtures/" + name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class RendererTest : public ::testing::Test {
 protected:
  // Ok() must hold before any device call. The two textures differ only so that swapping between
  // them changes the bound texture.
  void SetUp() override {
    ASSERT_TRUE(recording->Ok());
    textureA = renderer->CreateTexture(8, 8);
    textureB = renderer->CreateTexture(4, 4);
  }

  // A quad of two triangles at (x, y), 10 by 10.
  int QueueQuad(JCTexture* texture, uint32_t flags, float x = 0.0f) {
    // Corners go anticlockwise from (x, 0), and the indices 0,1,2 and 0,2,3 split the square along
    // its 0–2 diagonal; the return value is Queue's, 1 when accepted.
    JS_VERTEX v[4];
    v[0].SetPosition(x, 0, 0);
    v[1].SetPosition(x + 10, 0, 0);
    v[2].SetPosition(x + 10, 10, 0);
    v[3].SetPosition(x, 10, 0);
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    return renderer->Queue(v, texture, flags, 4, indices, 6);
  }

  // Unpublished: publishing is what some of these tests check.
  std::unique_ptr<JCRecordingRenderer> recording =
      std::make_unique<JCRecordingRenderer>(JCRecordingRenderer::Publish::No);
  // Members initialise in declaration order, so recording must come first; both pointers dangle
  // once recording is reset, as the publishing test does last.
  JCRenderer* renderer = &recording->Renderer();
  JCRecordingDevice* device = recording->Device();
  JCTexture* textureA = nullptr;
  JCTexture* textureB = nullptr;
};

// Each case runs one frame, and the draw count is the number of batches the renderer formed from
// the meshes.
TEST_F(RendererTest, BatchesBreakOnlyOnTextureFlagsOrCapacity) {
  struct Mesh {
    char texture;  // 'A', 'B' or 0
    uint32_t flags;
  };
  struct Case {
    const char* name;
    std::vector<Mesh> meshes;
    size_t drawCalls;
  };
  // The antialias flag alone keeps one batch, while bit 3, bit 8 and additive each split it.
  // 0x2002 has bit 10 (0x400) clear, so the texture is ignored and three different textures still
  // make one draw.
  const std::vector<Case> cases = {
      {"same texture and flags in a row", {{'A', kSpriteFlags}, {'A', kSpriteFlags}}, 1},
      {"A, B, A", {{'A', kSpriteFlags}, {'B', kSpriteFlags}, {'A', kSpriteFlags}}, 3},
      {"bit 18 alone", {{'A', kSpriteFlags}, {'A', kSpriteFlags | RenderFlag::kAntialias}}, 1},
      {"bit 3", {{'A', kSpriteFlags}, {'A', kSpriteFlags | (1u << 3)}}, 2},
      {"bit 8", {{'A', kSpriteFlags}, {'A', kSpriteFlags | (1u << 8)}}, 2},
      {"additive", {{'A', kSpriteFlags}, {'A', kSpriteFlags | RenderFlag::kAdditive}}, 2},
      {"untextured meshes with different textures", {{'A', 0x2002}, {'B', 0x2002}, {0, 0x2002}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device outlives the cases, so its draw list is emptied before each one.
    device->draws.clear();
    ASSERT_EQ(renderer->BeginFrame(), 1);
    for (const Mesh& mesh : c.meshes) {
      JCTexture* texture = mesh.texture == 'A' ? textureA : (mesh.texture == 'B' ? textureB : nullptr);
      ASSERT_EQ(QueueQuad(texture, mesh.flags), 1);
    }
    // EndFrame answers 0 on success, not 1.
    ASSERT_EQ(renderer->EndFrame(), 0);
    EXPECT_EQ(device->draws.size(), c.drawCalls);
    // Both renderer counters match per-case values while the device list is cleared only by the
    // test, so they restart with each frame.
    EXPECT_EQ(renderer->GetDrawCalls(), c.drawCalls);
    EXPECT_EQ(renderer->GetQueuedMeshes(), c.meshes.size());
  }
}

// The first quad sets address mode 1; the second changes bit 3, the address mode to 3 and
// antialias, and must cause exactly one more state set.
TEST_F(RendererTest, ChangedBitsThreeOrEightReapplyAddressModeAndAntialiasing) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  QueueQuad(textureA, kSpriteFlags | (1u << RenderFlag::kAddressShift));
  // Read after the first quad, so only the second Queue's state change is counted.
  const int sets = device->stateSets;
  QueueQuad(textureA, kSpriteFlags | (1u << 3) | (3u << RenderFlag::kAddressShift) | RenderFlag::kAntialias);
  EXPECT_EQ(device->stateSets, sets + 1);
  EXPECT_TRUE(device->states.wrapU);
  EXPECT_TRUE(device->states.wrapV);
  // Antialias is applied along with the bit-3 change, although on its own it does not split a
  // batch.
  EXPECT_TRUE(device->states.antialias);
  renderer->EndFrame();
}

// A texture passed without bit 10 is dropped: the draw carries handle 0 and the current texture is
// null. The second frame shows the same quad with the flag binding textureA's handle.
TEST_F(RendererTest, TexturedMeshWithoutBitTenDrawsWithNoTexture) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  QueueQuad(textureA, kSpriteFlags & ~RenderFlag::kTextured);
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].texture, 0u);
  EXPECT_EQ(renderer->GetCurrentTexture(), nullptr);

  device->draws.clear();
  ASSERT_EQ(renderer->BeginFrame(), 1);
  QueueQuad(textureA, kSpriteFlags);
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].texture, textureA->GetHandle());
}

// The two meshes together are too many for one batch, so queueing the second flushes the first:
// draw 0 holds 7998 vertices as 7998 / 3 = 2666 triangles, and draw 1 holds 399.
TEST_F(RendererTest, MeshThatDoesNotFitFlushesFirst) {
  std::vector<JS_VERTEX> many(8000);
  std::vector<JS_VERTEX> more(400);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  ASSERT_EQ(renderer->Queue(many.data(), textureA, kSpriteFlags, 7998), 1);
  ASSERT_EQ(renderer->Queue(more.data(), textureA, kSpriteFlags, 399), 1);
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 2u);
  EXPECT_EQ(device->draws[0].vertices.size(), 7998u);
  EXPECT_EQ(device->draws[0].primitiveCount, 7998 / 3);
  EXPECT_EQ(device->draws[1].vertices.size(), 399u);
}

// Three refusals, each answering -1: one vertex over capacity, an index count three over capacity,
// and an index (7) beyond the mesh's 3 vertices.
TEST_F(RendererTest, QueueRefusesMeshLargerThanTheVertexBuffer) {
  std::vector<JS_VERTEX> huge(JCRenderer::kVertexCapacity + 1);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  EXPECT_EQ(renderer->Queue(huge.data(), textureA, kSpriteFlags, static_cast<int>(huge.size())), -1);
  std::vector<uint16_t> indices(JCRenderer::kIndexCapacity + 3, 0);
  EXPECT_EQ(renderer->Queue(huge.data(), textureA, kSpriteFlags, 3, indices.data(), static_cast<int>(indices.size())),
            -1);
  // Indices past the mesh's own vertices are refused too.
  const uint16_t wild[3] = {0, 1, 7};
  EXPECT_EQ(renderer->Queue(huge.data(), textureA, kSpriteFlags, 3, wild, 3), -1);
  // The whole buffer still fits.
  EXPECT_EQ(renderer->Queue(huge.data(), textureA, kSpriteFlags, JCRenderer::kVertexCapacity - 2), 1);
  renderer->EndFrame();
  // Refused meshes left nothing queued, so only the accepted one is drawn.
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].vertices.size(), static_cast<size_t>(JCRenderer::kVertexCapacity - 2));
  EXPECT_EQ(renderer->GetQueuedMeshes(), 1u);  // refused meshes do not count
}

// An indexed draw shows only what its indices name: a plain mesh batched with
// indexed ones would vanish, so the two kinds never share a batch.
TEST_F(RendererTest, PlainAndIndexedMeshesNeverShareABatch) {
  JS_VERTEX plain[3];
  ASSERT_EQ(renderer->BeginFrame(), 1);
  // Same texture and flags as the quad that follows, yet the plain mesh is drawn on its own.
  ASSERT_EQ(renderer->Queue(plain, textureA, kSpriteFlags, 3), 1);
  ASSERT_EQ(QueueQuad(textureA, kSpriteFlags), 1);
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 2u);
  EXPECT_EQ(device->draws[0].vertices.size(), 3u);
  EXPECT_TRUE(device->draws[0].indices.empty());
  EXPECT_EQ(device->draws[1].indices.size(), 6u);
}

// Positions are taken as row vectors, so translation sits in row 3.
TEST_F(RendererTest, QueueTransformsPositionsByTheWorldMatrix) {
  JS_MATRIX4 world;
  world.SetIdentity();
  world.m[0][0] = 2.0f;    // scale x
  world.m[3][0] = 100.0f;  // move x
  world.m[3][1] = 50.0f;   // move y
  renderer->SetWorldMatrix(world);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  QueueQuad(textureA, kSpriteFlags, 5.0f);
  renderer->EndFrame();
  ASSERT_EQ(device->draws.size(), 1u);
  const auto& v = device->draws[0].vertices;
  // The quad at x = 5 maps v0 (5, 0) to (2·5 + 100, 0 + 50) = (110, 50) and v2 (15, 10) to (130,
  // 60).
  EXPECT_FLOAT_EQ(v[0].x, 110.0f);
  EXPECT_FLOAT_EQ(v[0].y, 50.0f);
  EXPECT_FLOAT_EQ(v[2].x, 130.0f);
  EXPECT_FLOAT_EQ(v[2].y, 60.0f);
  // The indices reach the device unchanged because the quad starts the batch at vertex 0.
  EXPECT_EQ(device->draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(RendererTest, FrameStatesAndLostDevice) {
  // BeginFrame and EndFrame must alternate; a call out of turn answers -1 and changes nothing.
  EXPECT_EQ(renderer->EndFrame(), -1);  // outside a scene
  EXPECT_EQ(renderer->BeginFrame(), 1);
  EXPECT_EQ(renderer->BeginFrame(), -1);  // already inside one
  EXPECT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(device->presents, 1);

  // Read here because SetUp may already have reset the device.
  const int resets = device->resets;
  // While the device is lost, every BeginFrame fails without resetting. Once it reports NotReset,
  // one attempt resets it and answers -110, and the next frame begins normally.
  device->status = JEDeviceStatus::Lost;
  EXPECT_EQ(renderer->BeginFrame(), -1);
  EXPECT_EQ(renderer->BeginFrame(), -1);
  device->status = JEDeviceStatus::NotReset;
  EXPECT_EQ(renderer->BeginFrame(), -110);
  EXPECT_EQ(device->resets, resets + 1);
  EXPECT_EQ(renderer->BeginFrame(), 1);
  EXPECT_EQ(renderer->EndFrame(), 0);
}

// A failed clear after the scene has begun must still end that scene, so begun and ended stay
// equal and a later BeginFrame can succeed.
TEST_F(RendererTest, FailedClearEndsTheSceneBeforeAnsweringFailure) {
  device->failClear = true;
  EXPECT_EQ(renderer->BeginFrame(), -1);
  EXPECT_EQ(device->scenesBegun, device->scenesEnded);
  EXPECT_EQ(renderer->GetFrameState(), 1);
  device->failClear = false;
  EXPECT_EQ(renderer->BeginFrame(), 1);
  EXPECT_EQ(renderer->EndFrame(), 0);
}

TEST(RendererNoDevice, BeginFrameWithoutDeviceAnswersFailure) {
  // The factory fails on purpose. Init answers -1 and puts both the renderer's text and the
  // factory's message into LastError. Every later call then answers failure or null.
  JCRenderer renderer([](void*, std::string& error) {
    error = "scripted failure";
    return std::unique_ptr<JIGraphicsDevice>();
  });
  EXPECT_EQ(renderer.Init(nullptr, 0.1f, 0.0f), -1);
  EXPECT_NE(LastError.find("Failed to create the graphics device"), std::string::npos);
  EXPECT_NE(LastError.find("scripted failure"), std::string::npos);
  EXPECT_EQ(renderer.BeginFrame(), -1);
  EXPECT_EQ(renderer.EndFrame(), -1);
  JS_VERTEX v[3];
  EXPECT_EQ(renderer.Queue(v, nullptr, kSpriteFlags, 3), -1);
  EXPECT_EQ(renderer.CreateTexture(4, 4), nullptr);
}

TEST_F(RendererTest, ReleaseTextureOfUnknownRecordLeavesItAlone) {
  // Handle 999 was never made by this renderer, so releasing it answers -1 and leaves the object
  // untouched.
  JCTexture foreign(device, 999, 3, 3);
  EXPECT_EQ(renderer->ReleaseTexture(&foreign), -1);
  EXPECT_EQ(foreign.GetWidth(), 3);
  EXPECT_EQ(renderer->ReleaseTexture(nullptr), -1);
  // The default texture cannot be released either; it is what failed loads return.
  EXPECT_EQ(renderer->ReleaseTexture(renderer->GetDefaultTexture()), -1);

  const size_t before = device->TextureCount();
  // A real release removes one texture from the device. The second release finds no record and
  // answers -1 without touching the device again.
  EXPECT_EQ(renderer->ReleaseTexture(textureB), 1);
  EXPECT_EQ(device->TextureCount(), before - 1);
  // The record is gone; a second release must not touch it again.
  EXPECT_EQ(renderer->ReleaseTexture(textureB), -1);
  EXPECT_EQ(device->TextureCount(), before - 1);
}

TEST_F(RendererTest, TexturesKeepTheirRealSizes) {
  JCRecordingDevice::Texture stored;
  // The default texture is stored on the device as 16 by 16.
  ASSERT_TRUE(device->FindTexture(renderer->GetDefaultTexture()->GetHandle(), stored));
  EXPECT_EQ(stored.width, 16);
  EXPECT_EQ(stored.height, 16);

  const std::vector<char> png = ReadFixture("quad_2x2.png");
  JCTexture* texture = renderer->LoadTextureMemory(png.data(), png.size());
  ASSERT_NE(texture, renderer->GetDefaultTexture());
  EXPECT_EQ(texture->GetWidth(), 2);
  EXPECT_EQ(texture->GetHeight(), 2);
  ASSERT_TRUE(device->FindTexture(texture->GetHandle(), stored));
  // Rows top first, ARGB words.
  EXPECT_EQ(stored.pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));

  JCTexture* jpeg = renderer->LoadTextureFile(std::string(QOR_TEST_SOURCE_DIR) + "/tests/media/fixtures/grey_8x8.jpg");
  ASSERT_NE(jpeg, renderer->GetDefaultTexture());
  EXPECT_EQ(jpeg->GetWidth(), 8);

  const uint32_t pixels[4] = {1, 2, 3, 4};
  JCTexture* empty = renderer->CreateTexture(2, 2);
  ASSERT_NE(empty, nullptr);
  // CopyPixels stores the caller's words unchanged, with no colour conversion.
  EXPECT_EQ(empty->CopyPixels(pixels), 1);
  ASSERT_TRUE(device->FindTexture(empty->GetHandle(), stored));
  EXPECT_EQ(stored.pixels, (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(RendererTest, MissingOrCorruptImageGivesTheDefaultTexture) {
  // Every failure returns the default texture rather than null, and no texture record is added.
  const size_t before = renderer->GetTextureCount();
  const std::vector<char> corrupt = ReadFixture("corrupt.png");
  EXPECT_EQ(renderer->LoadTextureMemory(corrupt.data(), corrupt.size()), renderer->GetDefaultTexture());
  EXPECT_EQ(renderer->LoadTextureFile("/nonexistent/missing.png"), renderer->GetDefaultTexture());
  EXPECT_EQ(renderer->LoadTextureFile(""), renderer->GetDefaultTexture());
  EXPECT_EQ(renderer->LoadTextureMemory(nullptr, 0), renderer->GetDefaultTexture());
  EXPECT_EQ(renderer->GetTextureCount(), before);
}

// A few bytes of header may claim a picture of gigabytes: such images are
// refused from their size alone and fall back like any other bad image.
TEST_F(RendererTest, ImageLargerThanTheLimitIsRefusedFromItsHeader) {
  const size_t before = renderer->GetTextureCount();
  // Each fixture is refused by the decoder itself, leaving no pixels, before the renderer could
  // make a texture from it.
  for (const char* name : {"huge_4097x4097.png", "wide_8193x1.png"}) {
    SCOPED_TRACE(name);
    const std::vector<char> png = ReadFixture(name);
    ASSERT_FALSE(png.empty());
    JSImage image;
    std::string error;
    EXPECT_FALSE(JCImageDecoder::Decode(png.data(), png.size(), image, error));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(renderer->LoadTextureMemory(png.data(), png.size()), renderer->GetDefaultTexture());
  }
  EXPECT_EQ(renderer->GetTextureCount(), before);
}

TEST_F(RendererTest, RenderFlagGroupsSetTheDeviceStates) {
  struct Case {
    uint32_t flags;
    bool blend, additive, depth;
    JEDeviceFilter filter;
    bool wrapU, wrapV;
  };
  // Bits 4 and 5 pick the filter: 0x32 makes 3 (anisotropic), 0x22 makes 2 (linear), 0x02 makes 0
  // (point). The address field sets wrap on U for 1, on V for 2, on both for 3, and on neither for
  // 0.
  const Case cases[] = {
      {0x2432, true, false, false, JEDeviceFilter::Anisotropic, false, false},
      {0x2432 | RenderFlag::kAdditive | (1u << RenderFlag::kAddressShift), true, true, false,
       JEDeviceFilter::Anisotropic, true, false},
      {0x2422 | RenderFlag::kDepth | (2u << RenderFlag::kAddressShift), true, false, true, JEDeviceFilter::Linear, false,
       true},
      {0x2402 | RenderFlag::kBlendOff | (3u << RenderFlag::kAddressShift), false, false, false, JEDeviceFilter::Point,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    renderer->ApplyRenderFlags(c.flags);
    EXPECT_EQ(device->states.blend, c.blend);
    EXPECT_EQ(device->states.additive, c.additive);
    EXPECT_EQ(device->states.depthTest, c.depth);
    EXPECT_EQ(device->states.minFilter, c.filter);
    EXPECT_EQ(device->states.wrapU, c.wrapU);
    EXPECT_EQ(device->states.wrapV, c.wrapV);
  }
  // Antialias added to the last flags applied counts as no change, so the call answers false, as
  // in the batching case where it keeps one batch.
  EXPECT_FALSE(renderer->ApplyRenderFlags(cases[3].flags | RenderFlag::kAntialias));
}

TEST_F(RendererTest, ScreenCornersMapToPixelCorners) {
  // In the default mode the screen corners and the centre land within half a pixel of the same
  // values in pixels.
  const float corners[][2] = {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}, {512, 384}};
  for (const auto& corner : corners) {
    float px = 0.0f;
    float py = 0.0f;
    renderer->ProjectToPixels(corner[0], corner[1], 0.0f, px, py);
    EXPECT_NEAR(px, corner[0], 0.5f);
    EXPECT_NEAR(py, corner[1], 0.5f);
  }
}

TEST_F(RendererTest, PositiveZComesNearer) {
  const JS_MATRIX4 m = renderer->GetViewProjection();
  auto depth = [&](float z) {
    // The clip z and w of the point (100, 100, z), using the matrix's third and fourth columns as
    // a row-vector product; their ratio is the depth-buffer value.
    const float cz = 100 * m.m[0][2] + 100 * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    const float cw = 100 * m.m[0][3] + 100 * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    return cz / cw;
  };
  EXPECT_LT(depth(100.0f), depth(0.0f));
  EXPECT_GT(depth(0.0f), 0.0f);
  EXPECT_LT(depth(0.0f), 1.0f);
  // Nearer also looks bigger: a point off the centre moves outwards.
  float px0 = 0, py0 = 0, px1 = 0, py1 = 0;
  renderer->ProjectToPixels(100, 100, 0, px0, py0);
  renderer->ProjectToPixels(100, 100, 100, px1, py1);
  EXPECT_LT(px1, px0);
  EXPECT_LT(py1, py0);
  // With half-height 384.5 and half-angle π/8, the camera sits 384.5 / tan(π/8) ≈ 928.3 away, and
  // the far plane is twice that, about 1856.5.
  EXPECT_NEAR(renderer->GetFarPlane(), (769.0f * 0.5f / std::tan(3.14159265f / 8.0f)) * 2.0f, 0.01f);
}

TEST_F(RendererTest, FullscreenAtTheDesktopKeepsThePictureShape) {
  const int resets = device->resets;
  // The back buffer takes the desktop size of 1920 by 1080, and asking for the same mode again
  // answers 0 without a second reset.
  EXPECT_EQ(renderer->SetDisplayMode(1024, 768, true, true), 1);
  EXPECT_EQ(renderer->SetDisplayMode(1024, 768, true, true), 0);  // the same mode resets once
  EXPECT_EQ(device->resets, resets + 1);
  EXPECT_EQ(device->presentation.backBufferWidth, 1920);
  EXPECT_EQ(device->presentation.backBufferHeight, 1080);
  // A 4:3 picture at 1080 rows is 1440 wide, and 1440 / 1920 = 0.75; height is unscaled.
  EXPECT_FLOAT_EQ(renderer->GetAspectScale().m[0][0], 0.75f);
  EXPECT_FLOAT_EQ(renderer->GetAspectScale().m[1][1], 1.0f);
  // The picture spans 1440 of the 1920 pixels: bars of 240 left and right.
  float px = 0, py = 0;
  renderer->ProjectToPixels(0, 0, 0, px, py);
  EXPECT_NEAR(px, 240.0f, 1.0f);
  EXPECT_NEAR(py, 0.0f, 1.0f);
  renderer->ProjectToPixels(1024, 768, 0, px, py);
  // 240 + 1440 = 1680 is the right edge of the picture.
  EXPECT_NEAR(px, 1680.0f, 1.0f);
  EXPECT_NEAR(py, 1080.0f, 1.0f);

  EXPECT_EQ(renderer->SetDisplayMode(1024, 768, false, true), 1);
  // Windowed, the back buffer is the mode itself, so no scaling is needed.
  EXPECT_FLOAT_EQ(renderer->GetAspectScale().m[0][0], 1.0f);
  EXPECT_EQ(device->presentation.backBufferWidth, 1024);
}

TEST_F(RendererTest, DestructorWithdrawsAPublishedRendererAndFreesTextures) {
  // Publishing sets the global Renderer and the texture store; destroying the renderer must clear
  // both. After reset, the fixture's renderer and device pointers must not be used.
  PublishRenderer(renderer);
  EXPECT_EQ(Renderer, renderer);
  EXPECT_EQ(GetTextureStore(), renderer);
  recording.reset();
  EXPECT_EQ(Renderer, nullptr);
  EXPECT_EQ(GetTextureStore(), nullptr);
}

}  // namespace
}  // namespace QOR

namespace QOR {
namespace {

// The written-out flat case gives the same world matrix as the general product.
TEST(RendererWorldMatrix, FlatTransformMatchesTheGeneralProduct) {
  // A null factory is enough here because SetWorldMatrix needs no device or Init.
  JCRenderer renderer(nullptr);
  const float cases[][8] = {
      // position x y z, pivot x y, angle, scale x y
      {10, 20, 0, 4, 4, 0, 1, 1},
      {100, 50, 3, 8, 2, 0.7f, 2, 0.5f},
      {-5, 7, 0, 0, 0, -2.1f, 1, 3},
  };
  for (const auto& c : cases) {
    JS_TRANSFORM3 transform;
    transform.SetPosition(c[0], c[1], c[2]);
    // Pivot z and scale z are fixed away from 0 and 1, so the z entries of the flat case are
    // compared too.
    transform.SetPivot(c[3], c[4], 1.5f);
    transform.SetAngle(c[5]);
    transform.SetScale(c[6], c[7], 2.0f);
    renderer.SetWorldMatrix(transform);
    JS_MATRIX4 expected;
    expected.SetIdentity();
    expected.ApplyTransform(transform);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        EXPECT_NEAR(renderer.GetWorldMatrix().m[row][col], expected.m[row][col], 1e-4f) << row << "," << col;
      }
    }
  }
}

}  // namespace
}  // namespace QOR
