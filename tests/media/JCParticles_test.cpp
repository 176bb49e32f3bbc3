// Particle systems and the effect library: emission, ageing, direction, the
// generator, the magnet, capacity changes, and loading "fx.xml" entries.
#include "engine/media/particles/JCParticles.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCErrorReport.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JS_COLORf.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticleRandom.h"
#include "engine/media/particles/JCParticlesFont.h"
#include "engine/media/particles/JCParticlesSprite.h"
#include "engine/media/particles/JC_APARTICLE_SYSTEM_FONT.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {
namespace {

// Builds one "effect" element of fx.xml. Each field feeds one attribute, and impact and kind are
// pasted in as raw XML after the emitter.
struct EffectText {
  std::string name = "spark";
  std::string type = "sprite";
  std::string loop = "0";
  float emissionTime = 10.0f;
  float emissionDelay = 0.0f;
  int capacity = 50;
  float direction = 90.0f;
  float spread = 0.0f;
  float perSecond = 100.0f;
  float lifeMin = 5.0f, lifeMax = 5.0f;
  float speed = 60.0f;
  std::string impact;
  std::string kind = R"(<texture image="fonts tiny.png" multyply="1"/>)";

  // Floats go through std::to_string, so 5 is written as "5.000000". The With patterns below must
  // match that text exactly.
  std::string Xml() const {
    return "<effect name=\"" + name + "\"><system type=\"" + type + "\" name=\"" + name + "\" loop=\"" + loop +
           "\" position=\"100 200\" emission_time=\"" + std::to_string(emissionTime) + "\" emission_delay=\"" +
           std::to_string(emissionDelay) + "\" count_max=\"" + std::to_string(capacity) +
           "\" frame_count=\"1\" row=\"1\" col=\"1\" frame_per_second=\"1\"/>"
           "<emitter name=\"e\"><emission><direction value=\"" + std::to_string(direction) +
           "\"/><spread value=\"" + std::to_string(spread) + "\"/><per_second value=\"" +
           std::to_string(perSecond) + "\"/></emission><particle>"
           "<life_time min=\"" + std::to_string(lifeMin) + "\" max=\"" + std::to_string(lifeMax) + "\"/>"
           "<speed min=\"" + std::to_string(speed) + "\" max=\"" + std::to_string(speed) + "\"/>"
           "<acceleration min=\"0\" max=\"0\"/><acceleration_tangential min=\"0\" max=\"0\"/>"
           "<gravitation min=\"0\" max=\"0\"/>"
           "<size start_x=\"10\" start_y=\"10\" end_x=\"2\" end_y=\"2\" random=\"0\"/>"
           "<angle min=\"0\" max=\"0\"/><spin min=\"0\" max=\"0\"/>"
           "<color start=\"FFFFFFFF\" end=\"00FF0000\" random=\"0\"/></particle></emitter>" +
           impact + kind + "</effect>";
  }
};

// Parses the text, registers the particle types, creates the system by its type name and loads it
// from the effect element. If creation fails, the failure is reported, Load is skipped and null is
// returned.
std::unique_ptr<JCParticles> Make(const EffectText& text) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(text.Xml().c_str()));
  RegisterParticleTypes();
  auto effect = CreateParticles(text.type);
  EXPECT_NE(effect, nullptr);
  if (effect) {
    EXPECT_TRUE(effect->Load(doc.first_child()));
  }
  return effect;
}

// The text with the first occurrence of `from` replaced by `to`.
std::string With(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // A missing pattern fails the test, and the text comes back unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ParticleTest : public ::testing::Test {
 protected:
  // Seeding before every test makes emission repeat exactly from run to run.
  void SetUp() override { JCParticleRandom::Seed(1); }
};

TEST_F(ParticleTest, GeneratorGivesItsSequenceForAFixedSeed) {
  JCParticleRandom::Seed(1);
  EXPECT_EQ(JCParticleRandom::Next(), 1015568748u);
  EXPECT_EQ(JCParticleRandom::Next(), 1586005467u);
  EXPECT_FLOAT_EQ(JCParticleRandom::Fraction(), 33046.0f / 65535.0f);  // 2165703038 >> 16
  JCParticleRandom::Seed(1);
  // After reseeding, Range maps the first value's top 16 bits, 1015568748 >> 16 = 15496, over
  // 65535 onto 10 to 20.
  EXPECT_FLOAT_EQ(JCParticleRandom::Range(10.0f, 20.0f), 10.0f + 10.0f * (15496.0f / 65535.0f));
  JCParticleRandom::Seed(0xFFFFFFFFu);
  const float r = JCParticleRandom::Fraction();
  // Even the all-ones seed gives a fraction inside 0 to 1.
  EXPECT_GE(r, 0.0f);
  EXPECT_LE(r, 1.0f);
}

TEST_F(ParticleTest, LoadReadsTheSystemEmitterAndKind) {
  auto effect = Make(EffectText{});
  ASSERT_NE(effect, nullptr);
  EXPECT_STREQ(effect->GetTypeName(), "sprite");
  EXPECT_EQ(effect->System().GetName(), "spark");
  EXPECT_EQ(effect->System().GetCapacity(), 50);
  EXPECT_EQ(effect->GetPosition().x, 100.0f);
  EXPECT_EQ(effect->GetPosition().y, 200.0f);
  auto* sprite = static_cast<JCParticlesSprite*>(effect.get());
  EXPECT_EQ(sprite->GetImageKey(), "fonts tiny.png");
  // The texture kind's multyply attribute turns on additive blending.
  EXPECT_NE(sprite->GetQuad().mesh.renderFlags & RenderFlag::kAdditive, 0u);
  EXPECT_EQ((sprite->GetQuad().mesh.renderFlags & RenderFlag::kFilterMask) >> RenderFlag::kFilterShift, 3u);

  pugi::xml_document doc;
  // An effect without a system element fails to load, as does an empty element. An unknown type
  // name makes no system at all.
  ASSERT_TRUE(doc.load_string("<effect><emitter/></effect><empty/>"));
  EXPECT_FALSE(CreateParticles("sprite")->Load(doc.child("effect")));  // no "system"
  EXPECT_FALSE(CreateParticles("sprite")->Load(doc.child("empty")));
  EXPECT_EQ(CreateParticles("smoke"), nullptr);
}

TEST_F(ParticleTest, AtMostOneParticleIsBornPerFrame) {
  auto effect = Make(EffectText{});
  ASSERT_TRUE(effect->Start());
  // At 100 per second, a 1/60 s frame would owe about 1.67 particles, yet each frame adds exactly
  // one.
  for (int frame = 1; frame <= 10; ++frame) {
    effect->System().Update(1.0f / 60.0f);
    EXPECT_EQ(effect->System().GetLiveCount(), frame);
  }
}

// A zero frame time used to keep the emission countdown at or below zero.
TEST_F(ParticleTest, ZeroFrameTimeEmitsOnceAndNeverFillsThePool) {
  auto effect = Make(EffectText{});
  ASSERT_TRUE(effect->Start());
  for (int frame = 0; frame < 5; ++frame) effect->System().Update(0.0f);
  // Five zero-length frames give a single particle, not one per frame.
  EXPECT_EQ(effect->System().GetLiveCount(), 1);
}

TEST_F(ParticleTest, EmissionStopsAfterTheEmissionTimeAndParticlesLiveOn) {
  EffectText text;
  text.emissionTime = 1.0f;
  auto effect = Make(text);
  ASSERT_TRUE(effect->Start());
  int frames = 0;
  // frames < 100 bounds the loop in case the state never leaves kRunning.
  while (effect->System().GetState() == JC_APARTICLE_SYSTEM::kRunning && frames < 100) {
    effect->System().Update(0.125f);
    ++frames;
  }
  EXPECT_EQ(frames, 9);  // the first frame whose elapsed time exceeds 1 s
  const int live = effect->System().GetLiveCount();
  // Eight frames of 0.125 s reach exactly 1 s, and each adds one particle. The ninth, at 1.125 s,
  // stops the system without emitting.
  EXPECT_EQ(live, 8);
  effect->System().Update(0.125f);
  // The 5 s lives outlast the next frame, so the end of emission kills nothing.
  EXPECT_EQ(effect->System().GetLiveCount(), live);
  EXPECT_TRUE(effect->Start());  // stopped -> running again from the start
  EXPECT_FALSE(effect->Start());

  EffectText looping = text;
  looping.loop = "1";
  auto loop = Make(looping);
  loop->Start();
  // With loop set, 2 s of updates pass the 1 s emission time and the system is still running.
  for (int i = 0; i < 20; ++i) loop->System().Update(0.1f);
  EXPECT_EQ(loop->System().GetState(), JC_APARTICLE_SYSTEM::kRunning);
}

TEST_F(ParticleTest, LifeTimeZeroLivesAThousandthOfASecond) {
  EffectText text;
  text.lifeMin = text.lifeMax = 0.0f;
  auto effect = Make(text);
  effect->Start();
  effect->System().Update(1.0f / 60.0f);
  ASSERT_EQ(effect->System().GetLiveCount(), 1);
  // A life time of 0 is stored as 0.001 s.
  EXPECT_FLOAT_EQ(effect->System().GetParticle(0).life, 0.001f);
  effect->Stop();
  // Stop ends emission, and one 1/60 s frame outlives 0.001 s, so the pool empties.
  effect->System().Update(1.0f / 60.0f);
  EXPECT_EQ(effect->System().GetLiveCount(), 0);
}

TEST_F(ParticleTest, DirectionNinetyGoesStraightUp) {
  auto effect = Make(EffectText{});
  effect->Start();
  effect->System().Update(0.1f);
  ASSERT_EQ(effect->System().GetLiveCount(), 1);
  const JSParticle& born = effect->System().GetParticle(0);
  EXPECT_NEAR(born.velocity.x, 0.0f, 1e-3);
  // Direction 90 points to negative y, at the speed of 60.
  EXPECT_FLOAT_EQ(born.velocity.y, -60.0f);
  effect->Stop();
  effect->System().Update(0.5f);
  const JSParticle& moved = effect->System().GetParticle(0);
  // After Stop, the 0.5 s update moves the particle 60 * 0.5 = 30 up from 200, with no change in
  // x.
  EXPECT_NEAR(moved.position.x, 100.0f, 1e-3);
  EXPECT_FLOAT_EQ(moved.position.y, 200.0f - 30.0f);
  // Size and colour follow the age.
  EXPECT_NEAR(moved.size.x, 10.0f - 8.0f * (0.5f / 5.0f), 1e-4);
  EXPECT_NEAR(moved.color.a, 1.0f - 0.1f, 1e-4);
}

TEST_F(ParticleTest, MagnetPullsTowardsItsPointAndOtherImpactTypesAreIgnored) {
  EffectText text;
  // Speed 0 leaves the magnet as the only source of velocity.
  text.speed = 0.0f;
  text.impact = R"(<impact type="1" name="m" attraction="50" position="200 200"/>)";
  auto effect = Make(text);
  ASSERT_NE(effect->System().GetImpact(), nullptr);
  effect->Start();
  effect->System().Update(0.1f);
  effect->Stop();
  effect->System().Update(0.1f);
  // The particle at 100, 200 is pulled along +x towards 200, 200: 50 * 0.1 = 5 after one 0.1 s
  // frame, and nothing in y.
  EXPECT_NEAR(effect->System().GetParticle(0).velocity.x, 5.0f, 1e-4);
  EXPECT_NEAR(effect->System().GetParticle(0).velocity.y, 0.0f, 1e-4);

  text.impact = R"(<impact type="2" name="m" attraction="50" position="200 200"/>)";
  // An impact of type 2 is not kept.
  EXPECT_EQ(Make(text)->System().GetImpact(), nullptr);
}

TEST_F(ParticleTest, ReducingTheCapacityDropsTheParticlesBeyondIt) {
  auto effect = Make(EffectText{});
  effect->Start();
  for (int i = 0; i < 8; ++i) effect->System().Update(1.0f / 60.0f);
  ASSERT_EQ(effect->System().GetLiveCount(), 8);
  // Shrinking drops the live particles beyond the new capacity. A full pool emits nothing the next
  // frame, and growing again brings no particle back.
  effect->System().SetCapacity(3);
  EXPECT_EQ(effect->System().GetLiveCount(), 3);
  effect->System().Update(1.0f / 60.0f);
  EXPECT_EQ(effect->System().GetLiveCount(), 3);
  effect->System().SetCapacity(10);
  EXPECT_EQ(effect->System().GetLiveCount(), 3);
}

TEST_F(ParticleTest, StartStopAndPause) {
  auto effect = Make(EffectText{});
  // Stop before any Start fails. Pause stops emission, and Start resumes a paused system.
  EXPECT_FALSE(effect->Stop());
  EXPECT_TRUE(effect->Start());
  EXPECT_FALSE(effect->Start());
  EXPECT_TRUE(effect->System().Pause());
  effect->System().Update(0.1f);
  EXPECT_EQ(effect->System().GetLiveCount(), 0);
  EXPECT_TRUE(effect->Start());
  EXPECT_TRUE(effect->Stop());
}

// A life time of 1e39 once loaded as infinity: its particles drew NaN colours
// (an undefined conversion) and never died. Every number that is not finite as a
// float, or a range whose span is not, is refused before anything is read.
TEST_F(ParticleTest, NonFiniteNumbersAreRefusedAtLoadWithNothingBuilt) {
  // Each row swaps one piece of Xml()'s output for a value that is not finite as a float, or for a
  // min/max pair whose span is not: 3e38 - (-3e38) overflows.
  struct Row {
    const char* from;
    const char* to;
  };
  const Row rows[] = {
      {R"(<life_time min="5.000000" max="5.000000"/>)", R"(<life_time min="5" max="1e39"/>)"},
      {R"(<life_time min="5.000000" max="5.000000"/>)", R"(<life_time min="nan" max="5"/>)"},
      {R"(<life_time min="5.000000" max="5.000000"/>)", R"(<life_time min="-3e38" max="3e38"/>)"},
      {R"(<speed min="60.000000")", R"(<speed min="inf")"},
      {R"(position="100 200")", R"(position="100 1e39")"},
      {R"(emission_time="10.000000")", R"(emission_time="-infinity")"},
      {R"(<spread value="0.000000"/>)", R"(<spread value="3e38"/>)"},
      {R"(<per_second value="100.000000"/>)", R"(<per_second value="NAN"/>)"},
      {R"(start_x="10" start_y="10" end_x="2")", R"(start_x="-3e38" start_y="10" end_x="3e38")"},
      {R"(end_y="2")", R"(end_y="5e38")"},
      {R"(<color start="FFFFFFFF" end="00FF0000" random="0"/>)", R"(<color start="FFFFFFFF" end="00FF0000" random="1e300"/>)"},
      {R"(<texture image)", R"(<texture texX1="inf" image)"},
  };
  EffectText text;
  text.name = "broken";
  text.impact = R"(<impact type="1" name="m" attraction="50" position="200 200"/>)";
  RegisterParticleTypes();
  // Every refused load must leave the shared count of reserved particle records at this value.
  const int64_t reserved = JC_APARTICLE_SYSTEM::ReservedParticles();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.to);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(With(text.Xml(), row.from, row.to).c_str()));
    auto effect = CreateParticles("sprite");
    // LastError is cleared, so each check sees only this load's message, which must name the
    // effect and the reason.
    LastError.clear();
    EXPECT_FALSE(effect->Load(doc.first_child()));
    EXPECT_NE(LastError.find("\"broken\""), std::string::npos) << LastError;
    EXPECT_NE(LastError.find("not a finite number"), std::string::npos) << LastError;
    // Refused before the system was read: no pool, no name.
    EXPECT_EQ(effect->System().GetCapacity(), 0);
    EXPECT_EQ(effect->System().GetName(), "");
    EXPECT_EQ(JC_APARTICLE_SYSTEM::ReservedParticles(), reserved);
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(With(text.Xml(), "attraction=\"50\"", "attraction=\"nan\"").c_str()));
  // A NaN magnet attraction is refused too.
  EXPECT_FALSE(CreateParticles("sprite")->Load(doc.first_child()));
  // Large but finite numbers still load and live their (long) lives.
  ASSERT_TRUE(doc.load_string(
      With(text.Xml(), R"(<life_time min="5.000000" max="5.000000"/>)", R"(<life_time min="1e30" max="3e38"/>)")
          .c_str()));
  auto lasting = CreateParticles("sprite");
  ASSERT_TRUE(lasting->Load(doc.first_child()));
  lasting->Start();
  lasting->System().Update(0.1f);
  ASSERT_EQ(lasting->System().GetLiveCount(), 1);
  // 1e30 to 3e38 is finite and so is its span, so the particle's life and colour stay finite.
  EXPECT_TRUE(std::isfinite(lasting->System().GetParticle(0).life));
  EXPECT_TRUE(std::isfinite(lasting->System().GetParticle(0).color.a));
}

TEST_F(ParticleTest, ColourConversionGivesDefinedBytesForNaNAndInfinities) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    JS_COLORf colour;
    uint32_t packed;
  };
  const Row rows[] = {
      {JS_COLORf(nan, nan, nan, nan), 0x00000000u},
      {JS_COLORf(1.0f, nan, 0.0f, 1.0f), 0xFFFF0000u},
      {JS_COLORf(inf, -inf, 0.0f, inf), 0xFFFF0000u},
      {JS_COLORf(-nan, 0.5f, 0.0f, 1.0f), 0xFF008000u},
  };
  // NaN of either sign gives 0, +infinity gives 255, -infinity gives 0, and 0.5 gives 0x80. Alpha,
  // the last argument, goes in the top byte, followed by the first three arguments in order.
  for (const Row& row : rows) EXPECT_EQ(row.colour.ToInt(), row.packed);
}

// "count_max" was only capped per effect, so a small "fx.xml" with many effects
// asked for gigabytes. The pools of all systems together stay within one budget.
TEST_F(ParticleTest, PoolsOfAllEffectsTogetherStayWithinTheBudget) {
  const int64_t before = JC_APARTICLE_SYSTEM::ReservedParticles();
  std::string xml = "<fx>";
  std::vector<std::string> names;
  // Effects are appended until the XML reaches 24 KiB. Every odd one asks for count_max 4294967295
  // in place of 30000.
  for (int i = 0; xml.size() < 24 * 1024; ++i) {
    EffectText text;
    text.name = "greedy" + std::to_string(i);
    text.capacity = 30000;
    names.push_back(text.name);
    xml += With(text.Xml(), "count_max=\"30000\"", i % 2 == 0 ? "count_max=\"30000\"" : "count_max=\"4294967295\"");
  }
  xml += "</fx>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  {
    JCFxLibrary library;
    LastError.clear();
    EXPECT_EQ(library.Load(&doc), 2);  // two pools of 30000 fit, a third does not
    int64_t total = 0;
    for (const std::string& name : names) {
      // Find returns null for the effects the library refused, so only loaded pools are counted.
      if (const JCParticles* effect = library.Find(name)) total += effect->System().GetCapacity();
    }
    EXPECT_EQ(total, 60000);
    // The shared reservation stays within kParticleBudget, and the refusal is reported as
    // exceeding the particle budget.
    EXPECT_LE(JC_APARTICLE_SYSTEM::ReservedParticles(), JC_APARTICLE_SYSTEM::kParticleBudget);
    EXPECT_NE(LastError.find("particle budget"), std::string::npos) << LastError;

    // A capacity change that does not fit leaves the system as it was.
    JCParticles* effect = library.Find("greedy0");
    ASSERT_NE(effect, nullptr);
    // 40000 next to the other effect's 30000 is refused, and the pool stays at 30000. Shrinking to
    // 100 and then growing to 35000 both succeed.
    EXPECT_FALSE(effect->System().SetCapacity(40000));
    EXPECT_EQ(effect->System().GetCapacity(), 30000);
    EXPECT_TRUE(effect->System().SetCapacity(100));
    EXPECT_TRUE(effect->System().SetCapacity(35000));
    EXPECT_EQ(effect->System().GetCapacity(), 35000);
  }
  // Deleted effects give their records back.
  EXPECT_EQ(JC_APARTICLE_SYSTEM::ReservedParticles(), before);
}

// Uses the media fixture, so font and image keys can be acquired from its repository.
class FxLibraryTest : public FontMediaTest {};

// Font particles widened their text byte by byte, so "+250 €" showed three
// characters where the euro sign belongs.
TEST_F(FxLibraryTest, FontEffectDecodesItsTextAsTheStringTableDoes) {
  EffectText text;
  text.name = "points";
  text.type = "font";
  text.kind = R"(<font xml="fonts tiny_font.xml" image="fonts tiny.png"/>)";
  auto effect = Make(text);
  ASSERT_NE(effect, nullptr);
  // The font system keeps the decoded wide text.
  const auto& renderer = static_cast<const JC_APARTICLE_SYSTEM_FONT&>(effect->System());
  const JCStringTable table;  // empty: a lookup gives the key, decoded
  struct Row {
    std::string utf8;
    std::wstring wide;
  };
  const Row rows[] = {
      {"+250 \xE2\x82\xAC", L"+250 \u20AC"},
      {"Stra\xC3\x9F" "e", L"Stra\u00DF" L"e"},
      {"\xF0\x9F\x98\x80!", L"\U0001F600!"},
      {"%s%d", L"%s%d"},
      {"", L""},
  };
  // Each UTF-8 text must come out as the wide string the string table gives for it. The rows cover
  // a three-byte euro sign, a two-byte sharp s, a four-byte character, format signs kept as they
  // stand, and the empty string.
  for (const Row& row : rows) {
    effect->SetText(row.utf8);
    EXPECT_EQ(renderer.GetText(), row.wide) << row.utf8;
    EXPECT_EQ(renderer.GetText(), table.GetWide(row.utf8)) << row.utf8;
  }
}

TEST_F(FxLibraryTest, UnknownTypesAndMissingImagesAreSkippedAndTheFirstOfTwoNamesWins) {
  EffectText first;
  first.capacity = 7;
  EffectText second = first;
  second.capacity = 9;
  EffectText unknown;
  unknown.name = "smoke";
  unknown.type = "smoke";
  EffectText noImage;
  noImage.name = "no_image";
  noImage.kind = R"(<texture image="fonts missing.png"/>)";
  EffectText noTexture;
  noTexture.name = "no_texture";
  noTexture.kind = "";
  EffectText font;
  font.name = "points";
  font.type = "font";
  font.kind = R"(<font xml="fonts tiny_font.xml" image="fonts tiny.png"/>)";
  EffectText badFont = font;
  badFont.name = "bad_font";
  badFont.kind = R"(<font xml="fonts none.xml" image="fonts tiny.png"/>)";
  // Seven effects: two named "spark" with capacities 7 then 9, an unknown type, a missing image,
  // no texture element, a font effect, and one whose font file is missing.
  const std::string xml = "<fx>" + first.Xml() + unknown.Xml() + second.Xml() + noImage.Xml() + noTexture.Xml() +
                          font.Xml() + badFont.Xml() + "</fx>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  JCFxLibrary library;
  // Only the first spark and the font effect load. The rest are skipped without failing the whole
  // load.
  EXPECT_EQ(library.Load(&doc), 2);
  EXPECT_EQ(library.Size(), 2u);
  ASSERT_TRUE(library.Has("spark"));
  EXPECT_EQ(library.Find("spark")->System().GetCapacity(), 7);
  EXPECT_FALSE(library.Has("smoke"));
  EXPECT_FALSE(library.Has("no_image"));
  EXPECT_FALSE(library.Has("no_texture"));
  EXPECT_TRUE(library.Has("points"));
  EXPECT_FALSE(library.Has("bad_font"));
  EXPECT_EQ(library.Find("nothing"), nullptr);

  EXPECT_TRUE(library.Start("spark"));
  EXPECT_FALSE(library.Start("spark"));  // running already: nothing changes
  EXPECT_EQ(library.Find("spark")->System().GetState(), JC_APARTICLE_SYSTEM::kRunning);
  EXPECT_FALSE(library.Start("nothing"));
  EXPECT_FALSE(library.Stop("nothing"));
  EXPECT_TRUE(library.Stop("spark"));
  // Stop returns false for an unknown name and for an effect already stopped.
  EXPECT_FALSE(library.Stop("spark"));
}

TEST_F(FxLibraryTest, EffectsAcquireTheirImagesAndDraw) {
  EffectText sprite;
  EffectText font;
  font.name = "points";
  font.type = "font";
  font.kind = R"(<font xml="fonts tiny_font.xml" image="fonts tiny.png"/>)";
  const std::string xml = "<fx>" + sprite.Xml() + font.Xml() + "</fx>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  JCFxLibrary library;
  ASSERT_EQ(library.Load(&doc), 2);
  auto* points = static_cast<JCParticlesFont*>(library.Find("points"));
  // Effects hold the default texture until LoadResources acquires their images.
  EXPECT_EQ(points->GetFont().GetTexture(), renderer->GetDefaultTexture());
  library.LoadResources();
  EXPECT_NE(points->GetFont().GetTexture(), renderer->GetDefaultTexture());
  auto* spark = static_cast<JCParticlesSprite*>(library.Find("spark"));
  EXPECT_NE(spark->GetQuad().mesh.texture, renderer->GetDefaultTexture());

  points->SetText("%s%s");  // drawn as it stands
  library.Start("spark");
  library.Start("points");
  FrameTime = 1.0f / 60.0f;
  // FrameTime drives UpdateAll: three frames of 1/60 s emit one particle per effect per frame.
  for (int i = 0; i < 3; ++i) library.UpdateAll();
  const auto draws = Frame([&] { library.DrawAll(); });
  size_t vertices = 0;
  for (const auto& draw : draws) vertices += draw.vertices.size();
  EXPECT_EQ(vertices, 3u * 16u + 3u * 4u);  // three texts of four glyphs, three sprites
  library.ReleaseResources();
  // ReleaseResources returns both effects to the default texture.
  EXPECT_EQ(points->GetFont().GetTexture(), renderer->GetDefaultTexture());
  EXPECT_EQ(spark->GetQuad().mesh.texture, renderer->GetDefaultTexture());
}

}  // namespace
}  // namespace QOR
