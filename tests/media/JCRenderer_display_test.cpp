// The OpenGL device puts the pixels where Direct3D would: read back from a real
// GL context (Mesa under xvfb-run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/JCErrorReport.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/drawing/JCHotSpot.h"
#include "engine/platform/JCFrameRepeatDevice.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {
namespace {

constexpr uint32_t kUntextured = RenderFlag::kBlend | (2u << RenderFlag::kPrimitiveShift);
constexpr uint32_t kTexturedPoint = kUntextured | RenderFlag::kTextured;  // filter 0: point

std::vector<char> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(QOR_TEST_SOURCE_DIR) + "/tests/media/fixtures/" + name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

class RendererDisplayTest : public GLDisplayTest {
 protected:
  void Rect(float x, float y, float w, float h, uint32_t color, JCTexture* texture, uint32_t flags, float u0 = 0,
            float v0 = 0, float u1 = 1, float v1 = 1) {
    JS_VERTEX v[4];
    v[0].SetPosition(x, y, 0);
    v[1].SetPosition(x + w, y, 0);
    v[2].SetPosition(x + w, y + h, 0);
    v[3].SetPosition(x, y + h, 0);
    v[0].SetTexCoord(u0, v0);
    v[1].SetTexCoord(u1, v0);
    v[2].SetTexCoord(u1, v1);
    v[3].SetTexCoord(u0, v1);
    SetVertexColors(v, 4, color);
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(renderer->Queue(v, texture, flags, 4, indices, 6), 1);
  }
};

TEST_F(RendererDisplayTest, ColouredQuadLandsOnItsPixelRectangle) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(100, 50, 40, 20, 0xFF00FF00u, nullptr, kUntextured);
  ASSERT_EQ(renderer->EndFrame(), 0);
  struct Probe {
    int x, y;
    uint32_t expected;
  };
  const Probe probes[] = {
      {100, 50, 0xFF00FF00u}, {139, 50, 0xFF00FF00u}, {100, 69, 0xFF00FF00u}, {139, 69, 0xFF00FF00u},
      {99, 50, 0xFF000000u},  {140, 50, 0xFF000000u}, {100, 49, 0xFF000000u}, {100, 70, 0xFF000000u},
      {0, 0, 0xFF000000u},    {1023, 767, 0xFF000000u},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  }
}

TEST_F(RendererDisplayTest, TextureLargerThanTheDriverTakesIsRefused) {
  const size_t before = renderer->GetTextureCount();
  EXPECT_EQ(renderer->CreateTexture(1 << 20, 1), nullptr);
  EXPECT_EQ(renderer->CreateTexture(1, 1 << 20), nullptr);
  EXPECT_EQ(renderer->GetTextureCount(), before);
  EXPECT_NE(renderer->CreateTexture(64, 32), nullptr);
}

TEST_F(RendererDisplayTest, ScreenCornersAreTheBackBufferCorners) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(0, 0, 2, 2, 0xFFFF0000u, nullptr, kUntextured);
  Rect(1022, 766, 2, 2, 0xFF0000FFu, nullptr, kUntextured);
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(1023, 767), 0xFF0000FFu);
  EXPECT_EQ(Pixel(3, 3), 0xFF000000u);
}

TEST_F(RendererDisplayTest, PngTopRowIsDrawnOnTop) {
  const std::vector<char> png = ReadFixture("quad_2x2.png");
  JCTexture* texture = renderer->LoadTextureMemory(png.data(), png.size());
  ASSERT_NE(texture, renderer->GetDefaultTexture());
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(0, 0, 20, 20, 0xFFFFFFFFu, texture, kTexturedPoint);
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(15, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(5, 15), 0xFF0000FFu);
  EXPECT_EQ(Pixel(15, 15), 0xFFFFFFFFu);
}

TEST_F(RendererDisplayTest, VertexColoursKeepTheirChannelOrder) {
  const uint32_t colors[] = {0xFF102030u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  ASSERT_EQ(renderer->BeginFrame(), 1);
  for (int i = 0; i < 4; ++i) Rect(10.0f * i, 0, 10, 10, colors[i], nullptr, kUntextured);
  ASSERT_EQ(renderer->EndFrame(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(10 * i + 5, 5), colors[i]) << i;
}

TEST_F(RendererDisplayTest, AlphaAndAdditiveBlending) {
  renderer->SetClearColor(0xFF0000FFu);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(0, 0, 10, 10, 0x80FF0000u, nullptr, kUntextured);
  Rect(20, 0, 10, 10, 0x80FF0000u, nullptr, kUntextured | RenderFlag::kAdditive);
  Rect(40, 0, 10, 10, 0x80FF0000u, nullptr, kUntextured | RenderFlag::kBlendOff);
  ASSERT_EQ(renderer->EndFrame(), 0);
  struct Probe {
    int x, r, g, b;
  };
  const Probe probes[] = {
      {5, 128, 0, 127},   // red over blue at alpha 128/255
      {25, 128, 0, 255},  // added
      {45, 255, 0, 0},    // blending off
  };
  for (const Probe& p : probes) {
    const uint32_t pixel = Pixel(p.x, 5);
    EXPECT_NEAR(Channel(pixel, 16), p.r, 1) << p.x;
    EXPECT_NEAR(Channel(pixel, 8), p.g, 1) << p.x;
    EXPECT_NEAR(Channel(pixel, 0), p.b, 1) << p.x;
  }
}

TEST_F(RendererDisplayTest, WrapAndClampAddressModes) {
  const std::vector<char> png = ReadFixture("quad_2x2.png");
  JCTexture* texture = renderer->LoadTextureMemory(png.data(), png.size());
  ASSERT_EQ(renderer->BeginFrame(), 1);
  // Texture coordinates 0..2 over 40 pixels: every 10 pixels a new texel column.
  Rect(0, 0, 40, 40, 0xFFFFFFFFu, texture, kTexturedPoint | (3u << RenderFlag::kAddressShift), 0, 0, 2, 2);
  Rect(100, 0, 40, 40, 0xFFFFFFFFu, texture, kTexturedPoint, 0, 0, 2, 2);
  ASSERT_EQ(renderer->EndFrame(), 0);
  // Wrapped: the picture repeats.
  EXPECT_EQ(Pixel(25, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(35, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(25, 25), 0xFFFF0000u);
  // Clamped: the last column and row stretch.
  EXPECT_EQ(Pixel(125, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(105, 25), 0xFF0000FFu);
  EXPECT_EQ(Pixel(135, 35), 0xFFFFFFFFu);
}

TEST_F(RendererDisplayTest, DepthTestKeepsTheNearerQuad) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  const uint32_t depth = kUntextured | RenderFlag::kDepth;
  JS_VERTEX v[4];
  auto quad = [&](float z, uint32_t color) {
    // Around the middle of the screen, where perspective moves nothing.
    v[0].SetPosition(502, 374, z);
    v[1].SetPosition(522, 374, z);
    v[2].SetPosition(522, 394, z);
    v[3].SetPosition(502, 394, z);
    SetVertexColors(v, 4, color);
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->Queue(v, nullptr, depth, 4, indices, 6);
  };
  quad(50.0f, 0xFFFF0000u);  // nearer, drawn first
  quad(0.0f, 0xFF00FF00u);   // farther, drawn over it: hidden
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(512, 384), 0xFFFF0000u);
}

// The window itself has no depth buffer (on a software rasteriser one there
// costs every frame, tested or not); a draw that tests depth
// gets a depth buffer of the device's own (the depth tests above and below).
TEST_F(RendererDisplayTest, TheWindowHasNoDepthBuffer) {
  EXPECT_EQ(window.WindowDepthBits(), 0);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(0, 0, 8, 8, 0xFF00FF00u, nullptr, kUntextured);
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(window.WindowDepthBits(), 0);
}

// Each quad in a draw of its own (the blend flag differs, which changes nothing
// on opaque colours), so each draw's vertices share one z.
TEST_F(RendererDisplayTest, DepthTestKeepsTheNearerQuadAcrossDraws) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  JS_VERTEX v[4];
  auto quad = [&](float z, uint32_t color, uint32_t flags) {
    v[0].SetPosition(502, 374, z);
    v[1].SetPosition(522, 374, z);
    v[2].SetPosition(522, 394, z);
    v[3].SetPosition(502, 394, z);
    SetVertexColors(v, 4, color);
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->Queue(v, nullptr, flags, 4, indices, 6);
  };
  const uint32_t depth = kUntextured | RenderFlag::kDepth;
  quad(50.0f, 0xFFFF0000u, depth);                       // nearer, drawn first
  quad(0.0f, 0xFF00FF00u, depth & ~RenderFlag::kBlend);  // farther, drawn over it: hidden
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(renderer->GetDrawCalls(), 2u);
  EXPECT_EQ(Pixel(512, 384), 0xFFFF0000u);
}

// A draw whose vertices share one z (and, textured, are all opaque white) gives
// the same pixels as the same quad in a draw whose vertices do not (a second,
// empty quad at another z in another colour), textured or not, at any depth.
TEST_F(RendererDisplayTest, QuadOfOneDepthAndColourDrawsTheSameAloneOrMixed) {
  const std::vector<char> png = ReadFixture("quad_2x2.png");
  JCTexture* texture = renderer->LoadTextureMemory(png.data(), png.size());
  ASSERT_NE(texture, nullptr);
  struct Case {
    float z;
    uint32_t color;
    bool textured;
  };
  const Case cases[] = {
      {0.0f, 0xFF20C040u, false}, {50.0f, 0xFF20C040u, false}, {-40.0f, 0x80C0A060u, false},
      {300.0f, 0xFFFFFFFFu, true}, {0.0f, 0x80C0A060u, true},   {20.0f, 0x40FF8010u, true},
  };
  auto frame = [&](const Case& c, bool mixed) {
    EXPECT_EQ(renderer->BeginFrame(), 1);
    JS_VERTEX v[8];
    const float corners[4][3] = {{300.5f, 200.25f, 0}, {420.0f, 210.0f, 1}, {410.75f, 330.0f, 1}, {310.0f, 320.5f, 0}};
    for (int i = 0; i < 4; ++i) {
      v[i].SetPosition(corners[i][0], corners[i][1], c.z);
      v[i].SetTexCoord(corners[i][2], i < 2 ? 0.0f : 1.0f);
      v[i].color = c.color;
      v[i + 4].SetPosition(0, 0, c.z + 7.0f);  // no area
      v[i + 4].color = 0xFF123456u;
    }
    static const uint16_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    const uint32_t flags = c.textured ? (kTexturedPoint | (2u << RenderFlag::kFilterShift)) : kUntextured;
    EXPECT_EQ(renderer->Queue(v, texture, flags, mixed ? 8 : 4, indices, mixed ? 12 : 6), 1);
    EXPECT_EQ(renderer->EndFrame(), 0);
    EXPECT_EQ(renderer->GetDrawCalls(), 1u);
    return Read(250, 150, 250, 250);
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> alone = frame(c, false);
    const std::vector<uint32_t> mixed = frame(c, true);
    EXPECT_EQ(alone, mixed) << "z " << c.z << " colour " << std::hex << c.color;
    EXPECT_GT(std::count_if(alone.begin(), alone.end(), [](uint32_t pixel) { return pixel != 0xFF000000u; }), 1000)
        << "z " << c.z;
  }
}

// The device leaves blending off for a draw it knows to be opaque (opaque
// texture, opaque vertices, not additive); the pixels must be blending's. Each
// case is one frame over a blue ground, its quads of one colour each (so the
// filter cannot mix texels), read at the last quad's middle.
TEST_F(RendererDisplayTest, ADrawKnownOpaqueGivesThePixelsOfBlending) {
  const std::vector<uint32_t> red(16, 0xFFFF0000u);
  const std::vector<uint32_t> halfRed(16, 0x80FF0000u);
  JCTexture* opaque = renderer->CreateTexture(4, 4);
  JCTexture* refilled = renderer->CreateTexture(4, 4);
  ASSERT_NE(opaque, nullptr);
  ASSERT_NE(refilled, nullptr);
  ASSERT_EQ(opaque->CopyPixels(red.data()), 1);
  ASSERT_EQ(refilled->CopyPixels(red.data()), 1);
  constexpr uint32_t kLinear = kTexturedPoint | (2u << RenderFlag::kFilterShift);
  struct Quad {
    JCTexture* texture;
    uint32_t color;
    uint32_t flags;
  };
  struct Case {
    const char* what;
    const std::vector<uint32_t>* refill;  // new pixels for `refilled` before the frame, or none
    std::vector<Quad> quads;
    int r, g, b;
  };
  const Case cases[] = {
      {"opaque", nullptr, {{opaque, 0xFFFFFFFFu, kLinear}}, 255, 0, 0},
      {"see-through vertices", nullptr, {{opaque, 0x80FFFFFFu, kLinear}}, 128, 0, 127},
      {"additive", nullptr, {{opaque, 0xFFFFFFFFu, kLinear | RenderFlag::kAdditive}}, 255, 0, 255},
      {"refilled see-through", &halfRed, {{refilled, 0xFFFFFFFFu, kLinear}}, 128, 0, 127},
      {"refilled opaque again", &red, {{refilled, 0xFFFFFFFFu, kLinear}}, 255, 0, 0},
      {"see-through after opaque", nullptr, {{opaque, 0xFFFFFFFFu, kLinear}, {opaque, 0x80FFFFFFu, kLinear}}, 255, 0, 0},
      {"opaque after see-through", nullptr, {{opaque, 0x80FFFFFFu, kLinear}, {opaque, 0xFFFFFFFFu, kLinear}}, 255, 0, 0},
      {"untextured see-through after opaque", nullptr,
       {{opaque, 0xFFFFFFFFu, kLinear}, {nullptr, 0x8000FF00u, kUntextured}}, 127, 128, 0},
  };
  renderer->SetClearColor(0xFF0000FFu);
  for (const Case& c : cases) {
    if (c.refill) ASSERT_EQ(refilled->CopyPixels(c.refill->data()), 1);
    ASSERT_EQ(renderer->BeginFrame(), 1);
    for (const Quad& quad : c.quads) Rect(100.3f, 50.6f, 40, 30, quad.color, quad.texture, quad.flags);
    ASSERT_EQ(renderer->EndFrame(), 0);
    const uint32_t pixel = Pixel(120, 65);
    EXPECT_NEAR(Channel(pixel, 16), c.r, 1) << c.what << std::hex << " " << pixel;
    EXPECT_NEAR(Channel(pixel, 8), c.g, 1) << c.what << std::hex << " " << pixel;
    EXPECT_NEAR(Channel(pixel, 0), c.b, 1) << c.what << std::hex << " " << pixel;
  }
}

// A frame drawn again only where it differs from the one shown leaves the back
// buffer as the whole frame would. A scene of sprites over an opaque ground,
// see-through and overlapping, filtered, some moving by fractions of a pixel,
// some changing colour, some coming and going, for 60 frames; each frame's
// picture is read, then the same frame drawn whole (the device told the
// picture was lost) must read the same.
TEST_F(RendererDisplayTest, AFrameDrawnInPartIsTheWholeFrame) {
  auto* device = dynamic_cast<JCFrameRepeatDevice*>(renderer->GetDevice());
  ASSERT_NE(device, nullptr);
  std::vector<uint32_t> groundPixels(64 * 64);
  std::vector<uint32_t> spritePixels(16 * 16);
  for (int i = 0; i < 64 * 64; ++i) groundPixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  for (int i = 0; i < 16 * 16; ++i) {
    spritePixels[i] = (static_cast<uint32_t>(i * 16) << 24) | (static_cast<uint32_t>(i * 40503u) & 0xFFFFFFu);
  }
  JCTexture* ground = renderer->CreateTexture(64, 64);
  JCTexture* sprite = renderer->CreateTexture(16, 16);
  ASSERT_EQ(ground->CopyPixels(groundPixels.data()), 1);
  ASSERT_EQ(sprite->CopyPixels(spritePixels.data()), 1);
  constexpr uint32_t kLinear = kTexturedPoint | (2u << RenderFlag::kFilterShift);
  struct Sprite {
    float x, y, size;
    uint32_t color;
    bool shown;
    bool untextured;
  };
  std::mt19937 random(53);
  std::vector<Sprite> sprites;
  for (int i = 0; i < 14; ++i) {
    sprites.push_back({static_cast<float>(random() % 900), static_cast<float>(random() % 650), 20.0f + (i % 5) * 30.0f,
                       0xFFFFFFFFu - (i % 3) * 0x40000000u, true, i % 4 == 3});
  }
  auto draw = [&] {
    ASSERT_EQ(renderer->BeginFrame(), 1);
    Rect(0, 0, 1024, 768, 0xFFFFFFFFu, ground, kLinear);
    for (const Sprite& s : sprites) {
      if (!s.shown) continue;
      if (s.untextured) {
        Rect(s.x, s.y, s.size, s.size * 0.7f, s.color & 0xC0FF8040u, nullptr, kUntextured);
      } else {
        Rect(s.x, s.y, s.size, s.size, s.color, sprite, kLinear);
      }
    }
    ASSERT_EQ(renderer->EndFrame(), 0);
  };
  draw();
  const uint64_t partBefore = device->PartFrames();
  for (int frame = 0; frame < 60; ++frame) {
    // One or two sprites move a little; now and then one changes colour, leaves or comes back.
    Sprite& moved = sprites[random() % sprites.size()];
    moved.x += static_cast<float>(static_cast<int>(random() % 41) - 20) * 0.37f;
    moved.y += static_cast<float>(static_cast<int>(random() % 41) - 20) * 0.29f;
    if (frame % 3 == 0) sprites[random() % sprites.size()].x += 1.5f;
    if (frame % 7 == 0) sprites[random() % sprites.size()].color ^= 0x00305000u;
    if (frame % 11 == 0) {
      Sprite& toggled = sprites[random() % sprites.size()];
      toggled.shown = !toggled.shown;
    }
    draw();
    const std::vector<uint32_t> inPart = Read(0, 0, 1024, 768);
    device->Invalidate();
    draw();
    const std::vector<uint32_t> whole = Read(0, 0, 1024, 768);
    size_t differ = 0;
    size_t first = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      if (inPart[i] != whole[i] && differ++ == 0) first = i;
    }
    ASSERT_EQ(differ, 0u) << "frame " << frame << ": first at " << first % 1024 << "," << first / 1024;
  }
  // Most frames took the part path (a sprite that came or left with another
  // far away may make one whole).
  EXPECT_GE(device->PartFrames(), partBefore + 40);
}

TEST_F(RendererDisplayTest, QuadsCrossingTheEdgesKeepTheirOnScreenPart) {
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(-5, 100, 10, 10, 0xFFFF0000u, nullptr, kUntextured);    // left edge
  Rect(1019, 100, 10, 10, 0xFF00FF00u, nullptr, kUntextured);  // right edge
  Rect(100, -5, 10, 10, 0xFF0000FFu, nullptr, kUntextured);    // top edge
  Rect(100, 763, 10, 10, 0xFFFFFF00u, nullptr, kUntextured);   // bottom edge
  Rect(-3000, 200, 6000, 4, 0xFFFF00FFu, nullptr, kUntextured);  // far past both sides
  ASSERT_EQ(renderer->EndFrame(), 0);
  struct Probe {
    int x, y;
    uint32_t expected;
  };
  const Probe probes[] = {
      {0, 100, 0xFFFF0000u},    {4, 109, 0xFFFF0000u},    {5, 100, 0xFF000000u},
      {1019, 100, 0xFF00FF00u}, {1023, 109, 0xFF00FF00u}, {1018, 100, 0xFF000000u},
      {100, 0, 0xFF0000FFu},    {109, 4, 0xFF0000FFu},    {100, 5, 0xFF000000u},
      {100, 763, 0xFFFFFF00u},  {109, 767, 0xFFFFFF00u},  {100, 762, 0xFF000000u},
      {0, 200, 0xFFFF00FFu},    {1023, 203, 0xFFFF00FFu}, {512, 204, 0xFF000000u},
  };
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(RendererDisplayTest, DrawsKeepTheirVerticesWhenTheStreamWraps) {
  // Full batches of 2,048 quads, each ending with one visible quad of its own
  // colour: enough vertices and indices to go round the device's streams.
  constexpr int kBatches = 24;
  constexpr int kQuads = JCRenderer::kVertexCapacity / 4;
  ASSERT_EQ(renderer->BeginFrame(), 1);
  for (int b = 0; b < kBatches; ++b) {
    for (int q = 0; q + 1 < kQuads; ++q) Rect(0, 300, 0, 0, 0xFFFFFFFFu, nullptr, kUntextured);  // no area
    Rect(10.0f * b, 300, 4, 4, 0xFF000000u | static_cast<uint32_t>(10 * (b + 1)), nullptr, kUntextured);
  }
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(renderer->GetDrawCalls(), static_cast<uint32_t>(kBatches));
  for (int b = 0; b < kBatches; ++b) {
    EXPECT_EQ(Pixel(10 * b + 1, 301), 0xFF000000u | static_cast<uint32_t>(10 * (b + 1))) << b;
  }
}

TEST_F(RendererDisplayTest, ManyFramesPresentWithoutWaiting) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(renderer->BeginFrame(), 1);
    Rect(0, 0, 10, 10, 0xFFFFFFFFu, nullptr, kUntextured);
    ASSERT_EQ(renderer->EndFrame(), 0);
  }
}

TEST_F(RendererDisplayTest, SpriteAtEachHotSpot) {
  const std::vector<char> png = ReadFixture("yellow_8x8.png");
  JCTexture* texture = renderer->LoadTextureMemory(png.data(), png.size());
  ASSERT_NE(texture, renderer->GetDefaultTexture());
  for (int id = 0; id < 9; ++id) {
    SCOPED_TRACE(JCHotSpot::Name(id));
    G_SPRITE sprite;
    sprite.SetHotSpot(id, 0, 0);
    sprite.BindTexture(texture);  // takes the 8 by 8 size of the image
    sprite.GetTransform()->SetPosition(100, 100, 0);
    ASSERT_EQ(renderer->BeginFrame(), 1);
    sprite.Draw();
    ASSERT_EQ(renderer->EndFrame(), 0);
    // The hot spot's point of the image sits on (100, 100).
    const int left = 100 - 4 * (id % 3);
    const int top = 100 - 4 * (id / 3);
    EXPECT_EQ(Pixel(left, top), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(left + 7, top + 7), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(left - 1, top), 0xFF000000u);
    EXPECT_EQ(Pixel(left + 8, top + 7), 0xFF000000u);
    EXPECT_EQ(Pixel(left, top - 1), 0xFF000000u);
    EXPECT_EQ(Pixel(left, top + 8), 0xFF000000u);
    sprite.BindTexture(renderer->GetDefaultTexture());
  }
}

// The loader thread makes textures while the main thread draws: it never
// touches GL; the main thread uploads the pixels at its next frame start and
// frees the copy the texture kept of them, whether or not it is drawn.
TEST_F(RendererDisplayTest, TextureFromAnotherThreadIsUploadedAtTheNextFrameStartAndItsCopyFreed) {
  const std::vector<char> png = ReadFixture("quad_2x2.png");
  JCTexture* image = nullptr;
  JCTexture* empty = nullptr;
  std::thread loader([&] {
    image = renderer->LoadTextureMemory(png.data(), png.size());
    empty = renderer->CreateTexture(4, 4);
  });
  loader.join();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image, renderer->GetDefaultTexture());
  ASSERT_NE(empty, nullptr);
  JIGraphicsDevice* device = renderer->GetDevice();
  JSDeviceTextureState state;
  ASSERT_TRUE(device->QueryTexture(image->GetHandle(), state));
  EXPECT_FALSE(state.uploaded);
  EXPECT_EQ(state.pendingBytes, 2u * 2u * 4u);
  ASSERT_TRUE(device->QueryTexture(empty->GetHandle(), state));
  EXPECT_FALSE(state.uploaded);
  EXPECT_EQ(state.pendingBytes, 0u);  // a transparent texture keeps no copy

  // A frame that draws neither texture.
  ASSERT_EQ(renderer->BeginFrame(), 1);
  for (JCTexture* texture : {image, empty}) {
    ASSERT_TRUE(device->QueryTexture(texture->GetHandle(), state));
    EXPECT_TRUE(state.uploaded);
    EXPECT_EQ(state.pendingBytes, 0u);
  }
  ASSERT_EQ(renderer->EndFrame(), 0);

  // The uploaded pixels are the picture's; the empty texture is transparent.
  ASSERT_EQ(renderer->BeginFrame(), 1);
  Rect(0, 0, 20, 20, 0xFFFFFFFFu, image, kTexturedPoint);
  Rect(40, 0, 20, 20, 0xFFFFFFFFu, empty, kTexturedPoint);
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(15, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(5, 15), 0xFF0000FFu);
  EXPECT_EQ(Pixel(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(45, 5), 0xFF000000u);

  // New pixels copied in on another thread wait for the next frame start too.
  const uint32_t yellow[16] = {0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u,
                               0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u,
                               0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u};
  std::thread filler([&] { EXPECT_EQ(empty->CopyPixels(yellow), 1); });
  filler.join();
  ASSERT_TRUE(device->QueryTexture(empty->GetHandle(), state));
  EXPECT_EQ(state.pendingBytes, sizeof(yellow));
  ASSERT_EQ(renderer->BeginFrame(), 1);
  ASSERT_TRUE(device->QueryTexture(empty->GetHandle(), state));
  EXPECT_TRUE(state.uploaded);
  EXPECT_EQ(state.pendingBytes, 0u);
  Rect(40, 0, 20, 20, 0xFFFFFFFFu, empty, kTexturedPoint);
  ASSERT_EQ(renderer->EndFrame(), 0);
  EXPECT_EQ(Pixel(45, 5), 0xFFFFFF00u);
}

// A texture may be released before any frame uploaded it, on either thread:
// nothing of it reaches GL and the frames go on.
TEST_F(RendererDisplayTest, TextureReleasedBeforeItsUploadIsDroppedCleanly) {
  const std::vector<char> png = ReadFixture("quad_2x2.png");
  const size_t before = renderer->GetTextureCount();
  JTDeviceTexture loaderHandle = 0;
  std::thread loader([&] {
    JCTexture* texture = renderer->LoadTextureMemory(png.data(), png.size());
    loaderHandle = texture->GetHandle();
    EXPECT_EQ(renderer->ReleaseTexture(texture), 1);
  });
  loader.join();
  JCTexture* mainTexture = renderer->LoadTextureMemory(png.data(), png.size());
  ASSERT_NE(mainTexture, renderer->GetDefaultTexture());
  const JTDeviceTexture mainHandle = mainTexture->GetHandle();
  EXPECT_EQ(renderer->ReleaseTexture(mainTexture), 1);
  EXPECT_EQ(renderer->GetTextureCount(), before);

  JSDeviceTextureState state;
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(renderer->BeginFrame(), 1);
    Rect(0, 0, 20, 20, 0xFF00FF00u, nullptr, kUntextured);
    ASSERT_EQ(renderer->EndFrame(), 0);
    EXPECT_FALSE(renderer->GetDevice()->QueryTexture(loaderHandle, state));
    EXPECT_FALSE(renderer->GetDevice()->QueryTexture(mainHandle, state));
  }
  EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
}

// A screen at rest: frames equal to the one shown are left out, the picture
// stays readable, and what changes the picture without changing the calls (new
// pixels in a texture it draws) gets the next frame drawn.
TEST_F(RendererDisplayTest, FramesEqualToTheOneShownAreLeftOutUntilThePictureChanges) {
  auto* device = dynamic_cast<JCFrameRepeatDevice*>(renderer->GetDevice());
  ASSERT_NE(device, nullptr);
  JCTexture* texture = renderer->CreateTexture(4, 4);
  ASSERT_NE(texture, nullptr);
  const std::vector<uint32_t> red(16, 0xFFFF0000u);
  const std::vector<uint32_t> green(16, 0xFF00FF00u);
  ASSERT_EQ(texture->CopyPixels(red.data()), 1);
  auto frame = [&](float x) {
    ASSERT_EQ(renderer->BeginFrame(), 1);
    Rect(x, 10, 20, 20, 0xFFFFFFFFu, texture, kTexturedPoint);
    ASSERT_EQ(renderer->EndFrame(), 0);
  };
  // After the first frame of it, the screen is at rest.
  const uint64_t repeatedBefore = device->RepeatedFrames();
  for (int i = 0; i < 6; ++i) frame(10);
  EXPECT_EQ(device->RepeatedFrames(), repeatedBefore + 5);
  EXPECT_EQ(Pixel(15, 15), 0xFFFF0000u);

  ASSERT_EQ(texture->CopyPixels(green.data()), 1);
  const uint64_t presentedBefore = device->PresentedFrames();
  frame(10);
  EXPECT_EQ(device->PresentedFrames(), presentedBefore + 1);
  EXPECT_EQ(Pixel(15, 15), 0xFF00FF00u);
  frame(10);
  EXPECT_EQ(device->PresentedFrames(), presentedBefore + 1);

  frame(50);  // moved
  EXPECT_EQ(device->PresentedFrames(), presentedBefore + 2);
  EXPECT_EQ(Pixel(15, 15), 0xFF000000u);
  EXPECT_EQ(Pixel(55, 15), 0xFF00FF00u);
  EXPECT_EQ(renderer->ReleaseTexture(texture), 1);
}

TEST(RendererDisplayNoWindow, DeviceThatCannotBeMadeEndsInitWithAMessage) {
  JCRenderer renderer;
  EXPECT_EQ(renderer.Init(nullptr, 0.1f, 0.0f), -1);
  EXPECT_NE(LastError.find("Failed to create the graphics device"), std::string::npos) << LastError;
  EXPECT_EQ(renderer.BeginFrame(), -1);
}

}  // namespace
}  // namespace QOR
