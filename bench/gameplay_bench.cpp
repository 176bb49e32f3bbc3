// CPU per frame of a level: the gameplay's update (board, HUD, multiplier)
// and its draw on the recording device, over the shipped data, headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEventBus.h"
#include "engine/media/JCRenderer.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/gameplay/HeadlessWorld.h"

namespace {

using namespace QOR;

struct Level {
  explicit Level(const char* edition) : world(edition, QOR_SOURCE_DIR) {
    if (!world.Ok()) return;
    gameplay = std::make_unique<gcGameplay>(&world.Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
    loaded = driver->Load("Pack01 level02.xml", 1, 0, 1);
  }
  ~Level() {
    driver.reset();
    gameplay.reset();
  }
  void Frame() {
    FrameTime = 1.0f / 60.0f;
    gameplay->Update();
    gcGlobals::Instance().GetEventBus()->FlushQueued();
    world.Renderer().BeginFrame();
    gameplay->Draw();
    world.Renderer().EndFrame();
  }
  qor_test::HeadlessWorld world;
  std::unique_ptr<gcGameplay> gameplay;
  std::unique_ptr<gcLevelDriver> driver;
  bool loaded = false;
};

// A frame of a level at rest: every card drawn, nothing flying.
void BM_LevelFrameAtRest(benchmark::State& state) {
  Level level("pair");
  if (!level.loaded) {
    state.SkipWithError(level.world.Ok() ? "level not loaded" : level.world.Error().c_str());
    return;
  }
  for (auto _ : state) {
    level.world.Device()->draws.clear();
    level.Frame();
    benchmark::DoNotOptimize(level.world.Device()->draws.size());
  }
  state.counters["draws"] = static_cast<double>(level.world.Device()->draws.size());
}
BENCHMARK(BM_LevelFrameAtRest)->Unit(benchmark::kMicrosecond);

// A whole level played by a simple solver, every frame updated and drawn
// until the cards settle after each move: the time per frame over the level.
void BM_LevelPlayedFrames(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>(state.range(0) ? "chain" : "pair");
    if (!level->loaded) {
      state.SkipWithError("level not loaded");
      return;
    }
    state.ResumeTiming();
    for (int moves = 0; moves < 500 && !level->driver->IsEnded(); ++moves) {
      std::vector<gcMove> legal = level->driver->ListMoves();
      if (legal.empty()) break;
      auto removal = std::find_if(legal.begin(), legal.end(), [](const gcMove& m) {
        return m.kind == gcMove::kPair || m.kind == gcMove::kChain;
      });
      const gcMove move = removal != legal.end() ? *removal : gcMove{gcMove::kDeal};
      level->driver->Play(move);  // settles without drawing; the frames below draw
      for (int i = 0; i < 30; ++i, ++frames) level->Frame();
    }
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelPlayedFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
