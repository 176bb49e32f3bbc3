// One frame of 2,000 sprites over 4 textures in runs of 500: the renderer's CPU
// time per frame (which must take 4 draw calls), side by side with SDL2's own
// renderer drawing the same textured quads through SDL_RenderGeometry.
// Run under xvfb-run (or SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/G_SPRITE.h"
#include "engine/media/JCRenderer.h"
#include "engine/platform/JCHiddenGLWindow.h"
#include "engine/platform/JCSdlQuadBench.h"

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
BENCHMARK(BM_RendererSprites)->Arg(kSprites)->Arg(0)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
