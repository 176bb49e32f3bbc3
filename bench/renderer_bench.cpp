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
//
// Every frame moves the last sprite drawn by a pixel, on both sides, and the
// engine's clear colour changes in its lowest bit: the engine's device leaves
// out frames equal to the one shown and draws again only where a frame
// differs, and this is the cost of drawing a whole frame. With no sprites the
// clear colour alone changes, so the empty frame is drawn too.
// BM_RendererSprites/still times a frame that repeats the one shown.
//
// BM_RendererVsSdl draws both in turn, blocks of frames A B A B in one run, and
// reports the renderer's thread CPU, process CPU and wall time per frame each
// as a ratio to SDL's on the same sprites (below 1: the renderer costs less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCHiddenGLWindow.h"
#include "engine/platform/testing/JCProcessMeter.h"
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

// The engine's side: a renderer on a hidden window and its sprites.
class EngineScene {
 public:
  bool Create(int count, bool anisotropic, std::string& error) {
    if (!window_.Create(1024, 768, error)) return false;
    if (renderer_.Init(window_.GetHandle(), 0.1f, 0.0f) != 1) {
      error = "no renderer";
      return false;
    }
    QOR::PublishRenderer(&renderer_);  // the sprites draw through the engine's renderer
    QOR::JCTexture* textures[kTextures] = {};
    for (int t = 0; t < kTextures; ++t) {
      textures[t] = renderer_.CreateTexture(64, 64);
      textures[t]->CopyPixels(TexturePixels(t).data());
    }
    for (int i = 0; i < kSprites; ++i) {
      auto sprite = std::make_unique<QOR::G_SPRITE>();
      sprite->SetHotSpot(0, 0, 0);
      sprite->SetSizeWH(kSize, kSize);
      sprite->BindTexture(textures[i / kRun]);
      sprite->GetTransform()->SetPosition(SpriteX(i), SpriteY(i), 0);
      if (!anisotropic) {
        uint32_t& flags = sprite->mesh.renderFlags;
        flags = (flags & ~QOR::RenderFlag::kFilterMask) | (2u << QOR::RenderFlag::kFilterShift);
      }
      sprites_.push_back(std::move(sprite));
    }
    sprites_.resize(static_cast<size_t>(count));
    return true;
  }
  ~EngineScene() {
    for (auto& sprite : sprites_) sprite->BindTexture(renderer_.GetDefaultTexture());
    sprites_.clear();
    QOR::PublishRenderer(nullptr);
  }
  // One frame; answers its draw calls. move: the last sprite moves by a pixel,
  // and the clear colour changes in its lowest bit, so the frame is drawn and
  // presented whole: not left out as a repeat, nor drawn only where it changed.
  uint32_t DrawFrame(bool move = true) {
    if (move) {
      ++frames_;
      renderer_.SetClearColor(0xFF000000u | static_cast<uint32_t>(frames_ % 2));
      if (!sprites_.empty()) {
        const int last = static_cast<int>(sprites_.size()) - 1;
        sprites_.back()->GetTransform()->SetPosition(SpriteX(last) + static_cast<float>(frames_ % 2), SpriteY(last), 0);
      }
    }
    renderer_.BeginFrame();
    for (const auto& sprite : sprites_) sprite->Draw();
    renderer_.EndFrame();
    return renderer_.GetDrawCalls();
  }

 private:
  QOR::JCHiddenGLWindow window_;
  QOR::JCRenderer renderer_;
  std::vector<std::unique_ptr<QOR::G_SPRITE>> sprites_;
  int frames_ = 0;
};

// SDL's side of the same move.
void MoveLastQuad(std::vector<QOR::JCSdlQuadBench::Quad>& quads, int& frames) {
  if (quads.empty()) return;
  quads.back().x = SpriteX(static_cast<int>(quads.size()) - 1) + static_cast<float>(++frames % 2);
}

// SDL's side: the same quads through SDL_RenderGeometry.
bool CreateSdlScene(QOR::JCSdlQuadBench& bench, std::vector<QOR::JCSdlQuadBench::Quad>& quads, std::string& error,
                    bool withoutDepth = false) {
  if (!bench.Create(1024, 768, error, withoutDepth)) return false;
  int textures[kTextures] = {};
  for (int t = 0; t < kTextures; ++t) textures[t] = bench.AddTexture(64, 64, TexturePixels(t).data());
  quads.resize(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    quads[static_cast<size_t>(i)] = {textures[i / kRun], SpriteX(i), SpriteY(i), kSize, kSize, 0xFFFFFFFFu};
  }
  return true;
}

void BM_RendererSprites(benchmark::State& state) {
  EngineScene scene;
  std::string error;
  const int count = static_cast<int>(state.range(0));
  if (!scene.Create(count, state.range(1) != 0, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool still = state.range(2) != 0;
  uint32_t drawCalls = 0;
  for (auto _ : state) drawCalls = scene.DrawFrame(!still);
  state.counters["draw_calls"] = drawCalls;
  if (count == kSprites && drawCalls != kTextures) state.SkipWithError("the frame did not take 4 draw calls");
}
BENCHMARK(BM_RendererSprites)
    ->ArgNames({"sprites", "anisotropic", "still"})
    ->Args({kSprites, 0, 0})
    ->Args({0, 0, 0})
    ->Args({kSprites, 1, 0})
    ->Args({kSprites, 0, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererSprites)
    ->ArgNames({"sprites", "anisotropic", "still"})
    ->Args({kSprites, 0, 0})
    ->Args({kSprites, 0, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SdlRenderGeometry(benchmark::State& state) {
  QOR::JCSdlQuadBench bench;
  std::vector<QOR::JCSdlQuadBench::Quad> quads;
  std::string error;
  if (!CreateSdlScene(bench, quads, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  quads.resize(static_cast<size_t>(state.range(0)));
  int frames = 0;
  for (auto _ : state) {
    MoveLastQuad(quads, frames);
    bench.DrawFrame(quads);
  }
  state.SetLabel(bench.DriverName());
}
// No quads: what a frame costs SDL's side before any sprite (the clear and the
// present), beside the renderer's own row with no sprites.
BENCHMARK(BM_SdlRenderGeometry)->ArgName("sprites")->Arg(kSprites)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlRenderGeometry)->ArgName("sprites")->Arg(kSprites)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Each iteration: a block of engine frames, then a block of SDL frames, each
// timed on the thread's CPU clock, the process's CPU clock and the wall clock.
void BM_RendererVsSdl(benchmark::State& state) {
  constexpr int kBlock = 20;
  EngineScene engine;
  QOR::JCSdlQuadBench sdl;
  std::vector<QOR::JCSdlQuadBench::Quad> quads;
  std::string error;
  if (!engine.Create(kSprites, false, error) || !CreateSdlScene(sdl, quads, error, state.range(0) == 0)) {
    state.SkipWithError(error.c_str());
    return;
  }
  struct Totals {
    double thread = 0, process = 0, wall = 0;
  };
  auto block = [](Totals& totals, auto&& frame) {
    const double thread = QOR::ThreadCpuSeconds();
    const double process = QOR::ProcessCpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) frame();
    totals.thread += QOR::ThreadCpuSeconds() - thread;
    totals.process += QOR::ProcessCpuSeconds() - process;
    totals.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  };
  // One block each first, so neither pays for the other's first use.
  Totals warmUp;
  int sdlFrames = 0;
  auto sdlFrame = [&] {
    MoveLastQuad(quads, sdlFrames);
    sdl.DrawFrame(quads);
  };
  block(warmUp, [&] { engine.DrawFrame(); });
  block(warmUp, sdlFrame);
  Totals ours;
  Totals theirs;
  uint32_t drawCalls = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    block(ours, [&] { drawCalls = engine.DrawFrame(); });
    block(theirs, sdlFrame);
    frames += kBlock;
  }
  const double perFrame = 1e6 / static_cast<double>(frames);
  state.counters["thread_us"] = ours.thread * perFrame;
  state.counters["sdl_thread_us"] = theirs.thread * perFrame;
  state.counters["process_us"] = ours.process * perFrame;
  state.counters["sdl_process_us"] = theirs.process * perFrame;
  state.counters["thread_ratio"] = ours.thread / theirs.thread;
  state.counters["process_ratio"] = ours.process / theirs.process;
  state.counters["wall_ratio"] = ours.wall / theirs.wall;
  state.counters["peak_MB"] = QOR::PeakMemoryMB();
  if (drawCalls != kTextures) state.SkipWithError("the frame did not take 4 draw calls");
}
// sdl_depth 0: SDL's window made as the engine's (no depth, no stencil), the
// like-for-like figure; 1: SDL's own defaults, with their depth buffer.
BENCHMARK(BM_RendererVsSdl)
    ->ArgName("sdl_depth")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
