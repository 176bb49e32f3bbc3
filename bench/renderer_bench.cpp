// One frame of 2,000 sprites over 4 textures in runs of 500: the renderer's CPU
// time per frame (which must take 4 draw calls), side by side with SDL2's own
// renderer drawing the same textured quads through SDL_RenderGeometry.
// Run under xvfb-run (or SDL_VIDEODRIVER=offscreen).
//
// Both sides do the same work: a hidden 1024 by 768 window, a clear, the quads
// sampled with linear filtering, one present that
// never waits (no display here honours vertical sync). "CPU" is the
// benchmark thread's own CPU time (where the engine and the driver's vertex work
// run); the process_time rows add the driver's rasteriser threads; "Time" is
// the wall clock. The sprites' own filter (anisotropic) is measured apart,
// since SDL's renderer has nothing like it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/G_SPRITE.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/JCRenderer.h"
#include "engine/platform/testing/JCHiddenGLWindow.h"
#include "engine/platform/testing/JCSdlQuadBench.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 4;
constexpr int kRun = 500;
constexpr int kSize = 32;

std::vector<uint32_t> TexturePixels(int index) {
  const uint32_t colors[kTextures] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  return std::vector<uint32_t>(64 * 64, colors[index]);
}

float SpriteX(int i) { return static_cast<float>((i * 37) % (1024 - kSize)); }
float SpriteY(int i) { return static_cast<float>((i * 53) % (768 - kSize)); }

// Arguments: the number of sprites, and 1 to keep the sprites' anisotropic
// filter (0: linear, as SDL's renderer draws them).

void BM_RendererSprites(benchmark::State& state) {
  QOR::JCHiddenGLWindow window;
  std::string error;
  if (!window.Create(1024, 768, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  QOR::JCRenderer renderer;
  if (renderer.Init(window.GetHandle(), 0.1f, 0.0f) != 1) {
    state.SkipWithError("no renderer");
    return;
  }
  QOR::PublishRenderer(&renderer);  // the sprites draw through the engine's renderer
  QOR::JCTexture* textures[kTextures] = {};
  for (int t = 0; t < kTextures; ++t) {
    textures[t] = renderer.CreateTexture(64, 64);
    textures[t]->CopyPixels(TexturePixels(t).data());
  }
  std::vector<std::unique_ptr<QOR::G_SPRITE>> sprites;
  for (int i = 0; i < kSprites; ++i) {
    auto sprite = std::make_unique<QOR::G_SPRITE>();
    sprite->SetHotSpot(0, 0, 0);
    sprite->SetSizeWH(kSize, kSize);
    sprite->BindTexture(textures[i / kRun]);
    sprite->GetTransform()->SetPosition(SpriteX(i), SpriteY(i), 0);
    if (state.range(1) == 0) {
      uint32_t& flags = sprite->mesh.renderFlags;
      flags = (flags & ~QOR::RenderFlag::kFilterMask) | (2u << QOR::RenderFlag::kFilterShift);
    }
    sprites.push_back(std::move(sprite));
  }
  const int count = static_cast<int>(state.range(0));
  sprites.resize(static_cast<size_t>(count));
  uint32_t drawCalls = 0;
  for (auto _ : state) {
    renderer.BeginFrame();
    for (const auto& sprite : sprites) sprite->Draw();
    renderer.EndFrame();
    drawCalls = renderer.GetDrawCalls();
  }
  state.counters["draw_calls"] = drawCalls;
  if (count == kSprites && drawCalls != kTextures) state.SkipWithError("the frame did not take 4 draw calls");
  for (auto& sprite : sprites) sprite->BindTexture(renderer.GetDefaultTexture());
}
BENCHMARK(BM_RendererSprites)
    ->ArgNames({"sprites", "anisotropic"})
    ->Args({kSprites, 0})
    ->Args({0, 0})
    ->Args({kSprites, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererSprites)
    ->ArgNames({"sprites", "anisotropic"})
    ->Args({kSprites, 0})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SdlRenderGeometry(benchmark::State& state) {
  QOR::JCSdlQuadBench bench;
  std::string error;
  if (!bench.Create(1024, 768, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  int textures[kTextures] = {};
  for (int t = 0; t < kTextures; ++t) textures[t] = bench.AddTexture(64, 64, TexturePixels(t).data());
  std::vector<QOR::JCSdlQuadBench::Quad> quads(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    quads[static_cast<size_t>(i)] = {textures[i / kRun], SpriteX(i), SpriteY(i), kSize, kSize, 0xFFFFFFFFu};
  }
  for (auto _ : state) bench.DrawFrame(quads);
  state.SetLabel(bench.DriverName());
}
BENCHMARK(BM_SdlRenderGeometry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlRenderGeometry)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
