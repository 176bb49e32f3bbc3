// CPU cost of one frame holding 1,000 glyphs of text and a 500-particle effect,
// drawn on the recording device (layout, particle update, batching; no GL).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/media/fonts/JCFontText.h"
#include "engine/media/particles/JCParticles.h"
#include "engine/media/testing/JCRecordingRenderer.h"

namespace {

using namespace QOR;

// A font of the 95 printable ASCII characters in a 16 by 6 grid of 16-pixel cells.
std::string FontXml() {
  // The common line's scaleW and scaleH of 256 by 128 match the texture the font is loaded onto
  // below; six rows of 16-pixel cells need only 96 of its 128 rows.
  std::string xml = R"(<font><info face="Bench"/><common lineHeight="18" base="14" scaleW="256" scaleH="128"/><chars>)";
  for (int c = 32; c < 127; ++c) {
    // The character's place in the grid: for 'A' (65) the cell is 33, so x = (33 % 16) * 16 = 16
    // and y = (33 / 16) * 16 = 32.
    const int cell = c - 32;
    xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((cell % 16) * 16) + "\" y=\"" +
           std::to_string((cell / 16) * 16) +
           "\" width=\"12\" height=\"14\" xoffset=\"1\" yoffset=\"2\" xadvance=\"11\"/>";
  }
  xml += R"(</chars><kernings><kerning first="65" second="86" amount="-2"/><kerning first="84" second="111" amount="-1"/></kernings></font>)";
  return xml;
}

const char* kEffect = R"(<effect name="bench"><system type="sprite" name="bench" loop="1" position="512 384"
 emission_time="1" emission_delay="0" count_max="500" frame_count="4" row="1" col="4" frame_per_second="12"/>
 <emitter name="e"><emission><direction value="90"/><spread value="180"/><per_second value="1000"/></emission>
 <particle><life_time min="100" max="100"/><speed min="20" max="60"/><acceleration min="-5" max="5"/>
 <acceleration_tangential min="-10" max="10"/><gravitation min="5" max="10"/>
 <size start_x="16" start_y="16" end_x="4" end_y="4" random="0.3"/><angle min="0" max="360"/>
 <spin min="-90" max="90"/><color start="FFFFE080" end="00FF8020" random="0.2"/></particle></emitter>
 <impact type="1" name="m" attraction="10" position="512 300"/><texture image="none" multyply="1"/></effect>)";

void BM_FrameWith1000GlyphsAnd500Particles(benchmark::State& state) {
  JCRecordingRenderer recording;  // the meshes draw through the engine's renderer
  if (!recording.Ok()) {
    state.SkipWithError("no renderer");
    return;
  }
  JCRenderer& renderer = recording.Renderer();
  pugi::xml_document fontDoc;
  fontDoc.load_string(FontXml().c_str());
  JCFontText font;
  // The texture is made at the font's own scaleW by scaleH.
  font.Load(&fontDoc, renderer.CreateTexture(256, 128), 100);
  font.SetAlignment(0);

  pugi::xml_document effectDoc;
  effectDoc.load_string(kEffect);
  // Registration comes before CreateParticles asks for the "sprite" type by name.
  RegisterParticleTypes();
  std::unique_ptr<JCParticles> effect = CreateParticles("sprite");
  effect->Load(effectDoc.first_child());
  effect->Start();
  // The warm-up and every timed Update read this frame time; it is put back to zero once the
  // benchmark ends.
  FrameTime = 1.0f / 60.0f;
  while (effect->System().GetLiveCount() < 500) effect->Update();  // one birth a frame

  // Ten lines of 100 characters; half of them change each frame (a score, a timer).
  std::wstring lines[10];
  for (int i = 0; i < 10; ++i) {
    for (int c = 0; c < 100; ++c) lines[i].push_back(static_cast<wchar_t>(L'A' + (i * 7 + c) % 26));
  }
  int frame = 0;
  for (auto _ : state) {
    recording.Frame([&] {
      for (int i = 0; i < 10; ++i) {
        // Only the even lines change, and only their first character: at frame 13 it becomes '3'.
        if (i % 2 == 0) lines[i][0] = static_cast<wchar_t>(L'0' + frame % 10);
        font.SetColor(0xFF000000u | static_cast<uint32_t>(i * 0x101010));
        font.DrawText(20.0f, 20.0f + 20.0f * static_cast<float>(i), lines[i]);
      }
      // The update runs inside the recorded frame, so its cost is timed with the drawing.
      effect->Update();
      effect->Draw();
    });
    ++frame;
    benchmark::DoNotOptimize(recording.Device()->draws.size());
  }
  // The live count is read after the loop, so it shows how many particles the last timed frame
  // held.
  state.counters["particles"] = static_cast<double>(effect->System().GetLiveCount());
  state.counters["glyphs"] = 1000;
  FrameTime = 0.0f;
}
BENCHMARK(BM_FrameWith1000GlyphsAnd500Particles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
