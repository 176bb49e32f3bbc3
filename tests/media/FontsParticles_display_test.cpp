// Text and particles on the real GL device (Mesa under xvfb-run), with the
// fonts and effects of the shipped data tree.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticlesFont.h"
#include "engine/media/drawing/JCRenderer.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {
namespace {

// The shipped data tree's fonts and effects, on the GL device.
class FontsParticlesDisplayTest : public GLDisplayTest {
 protected:
  void SetUp() override {
    GLDisplayTest::SetUp();
    if (HasFatalFailure()) return;
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);  // its Resources/ is the shipped tree
    repository = std::make_unique<JCResourceRepository>();
    Repository = repository.get();
    ASSERT_EQ(repository->AddGroup("data/share/font"), 1);
    ASSERT_EQ(repository->AddGroup("data/share/fx"), 1);
  }
  void TearDown() override {
    Repository = nullptr;
    repository.reset();
    GLDisplayTest::TearDown();
    FrameTime = 0.0f;
  }

  static bool Lit(uint32_t argb) { return (argb & 0x00FFFFFFu) != 0; }

  std::unique_ptr<JCResourceRepository> repository;
};

TEST_F(FontsParticlesDisplayTest, LineOfTextLandsWithinItsMeasuredWidthAndLineHeight) {
  JCFontSet fonts;
  ASSERT_TRUE(fonts.Load("data/share/font fonts.xml"));
  JCFontText* font = fonts.Find("font_medium");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->GetTexture(), renderer->GetDefaultTexture());
  font->SetAlignment(0);
  const wchar_t* text = L"Solitaire 123";
  const int width = font->TextWidth(text);
  const int height = font->GetLineHeight();
  ASSERT_GT(width, 50);
  const int left = 200;
  const int top = 300;
  ASSERT_EQ(renderer->BeginFrame(), 1);
  font->DrawText(static_cast<float>(left), static_cast<float>(top), text);
  ASSERT_EQ(renderer->EndFrame(), 0);

  // A margin around the measured box: nothing lit outside the box, much inside it.
  const int margin = 20;
  const int x0 = left - margin;
  const int y0 = top - margin;
  const int w = width + 2 * margin;
  const int h = height + 2 * margin;
  const std::vector<uint32_t> pixels = Read(x0, y0, w, h);
  int inside = 0;
  int outside = 0;
  int minX = w, maxX = -1, minY = h, maxY = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!Lit(pixels[static_cast<size_t>(y) * w + x])) continue;
      const int sx = x0 + x;
      const int sy = y0 + y;
      if (sx >= left && sx < left + width && sy >= top && sy < top + height) {
        ++inside;
      } else {
        ++outside;
      }
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  }
  EXPECT_EQ(outside, 0) << "lit from " << minX << "," << minY << " to " << maxX << "," << maxY;
  EXPECT_GT(inside, 100);
  EXPECT_LT(minX, left + 10);         // the first glyph starts at the pen
  EXPECT_GT(maxX, left + width - 20);  // the last ends near the measured width
}

TEST_F(FontsParticlesDisplayTest, ShippedParticleEffectDraws) {
  const pugi::xml_document* fx = repository->AcquireXml("data/share/fx fx.xml");
  ASSERT_NE(fx, nullptr);
  JCFxLibrary library;
  EXPECT_EQ(library.Load(fx), 6);
  library.LoadResources();
  JCParticles* effect = library.Find("win_stars");
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(library.Start("win_stars"));
  FrameTime = 1.0f / 60.0f;
  for (int i = 0; i < 40; ++i) library.UpdateAll();
  ASSERT_GE(effect->System().GetLiveCount(), 15);
  ASSERT_EQ(renderer->BeginFrame(), 1);
  library.DrawAll();
  ASSERT_EQ(renderer->EndFrame(), 0);
  const std::vector<uint32_t> pixels = Read(0, 0, 1024, 768);
  int lit = 0;
  for (const uint32_t p : pixels) lit += Lit(p) ? 1 : 0;
  EXPECT_GT(lit, 200);
  // The stars rose from the system's position (512, 360).
  const std::vector<uint32_t> above = Read(412, 200, 200, 170);
  int litAbove = 0;
  for (const uint32_t p : above) litAbove += Lit(p) ? 1 : 0;
  EXPECT_GT(litAbove, 100);
  library.ReleaseResources();
  repository->ReleaseByKey("data/share/fx fx.xml");
}

// An effect whose emission time is shorter than a slow frame would stop before
// its first birth: the points of a match once never showed below 50 frames a second.
TEST_F(FontsParticlesDisplayTest, EveryShippedEffectEmitsAtThirtyFramesASecond) {
  const pugi::xml_document* fx = repository->AcquireXml("data/share/fx fx.xml");
  ASSERT_NE(fx, nullptr);
  JCFxLibrary library;
  ASSERT_EQ(library.Load(fx), 6);
  FrameTime = 1.0f / 30.0f;
  for (const pugi::xml_node entry : fx->document_element().children("effect")) {
    const std::string name = entry.attribute("name").as_string();
    JCParticles* effect = library.Find(name);
    ASSERT_NE(effect, nullptr) << name;
    ASSERT_TRUE(effect->Start()) << name;
    int born = 0;
    for (int frame = 0; frame < 300 && effect->System().GetState() == JC_APARTICLE_SYSTEM::kRunning; ++frame) {
      effect->Update();
      born = std::max(born, effect->System().GetLiveCount());
    }
    EXPECT_GT(born, 0) << name;
  }
  repository->ReleaseByKey("data/share/fx fx.xml");
}

// The points of a match with a currency sign: the font particle once widened
// "+250 €" byte by byte and drew the three bytes of the euro sign as other
// glyphs. It must put on screen exactly what the font draws for the decoded text.
TEST_F(FontsParticlesDisplayTest, FontParticleDrawsUtf8TextAsTheFontDrawsItsWideText) {
  const pugi::xml_document* fx = repository->AcquireXml("data/share/fx fx.xml");
  ASSERT_NE(fx, nullptr);
  JCFxLibrary library;
  ASSERT_EQ(library.Load(fx), 6);
  library.LoadResources();
  auto* points = dynamic_cast<JCParticlesFont*>(library.Find("pair_font"));
  ASSERT_NE(points, nullptr);
  JCFontText& font = points->GetFont();
  ASSERT_NE(font.GetTexture(), renderer->GetDefaultTexture());
  const wchar_t* wide = L"+250 \u20AC";
  ASSERT_GT(font.TextWidth(L"\u20AC"), 0);  // the shipped font has the euro sign

  points->SetText("+250 \xE2\x82\xAC");
  points->SetPosition(512.0f, 384.0f);
  ASSERT_TRUE(points->Start());
  points->System().Update(1.0f / 60.0f);
  ASSERT_TRUE(points->Stop());
  ASSERT_EQ(points->System().GetLiveCount(), 1);
  const JSParticle particle = points->System().GetParticle(0);

  ASSERT_EQ(renderer->BeginFrame(), 1);
  library.DrawAll();
  ASSERT_EQ(renderer->EndFrame(), 0);
  const std::vector<uint32_t> drawn = Read(312, 284, 400, 200);

  ASSERT_EQ(renderer->BeginFrame(), 1);
  font.GetTransform().rotation.z = particle.angle;
  font.SetColor(particle.color.ToInt());
  font.DrawText(particle.position.x, particle.position.y, wide);
  ASSERT_EQ(renderer->EndFrame(), 0);
  const std::vector<uint32_t> expected = Read(312, 284, 400, 200);

  int lit = 0;
  for (const uint32_t p : expected) lit += Lit(p) ? 1 : 0;
  EXPECT_GT(lit, 200);
  int differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
  library.ReleaseResources();
  repository->ReleaseByKey("data/share/fx fx.xml");
}

}  // namespace
}  // namespace QOR
