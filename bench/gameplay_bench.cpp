// CPU per frame of a level: the gameplay's update (board, HUD, multiplier)
// and its draw, over the shipped data, on the recording device (headless) or
// on the real GL device in a hidden window, each frame presented (run under
// xvfb-run for that one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCHiddenGLWindow.h"
#include "engine/platform/testing/JCProcessMeter.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestTree.h"
#include "game/testing/gcTestWorld.h"

namespace {

using namespace QOR;

// The gameplay's world over the shipped packs (the one the gameplay tests
// build), with a renderer on the recording device (headless) or on the real GL
// device in a hidden 1024 by 768 window.
class BenchWorld {
 public:
  // False from Ok() when any part of the set-up failed; Error() says which.
  // `editTree` adds files of the benchmark's own to the world's temporary data
  // tree and `groups` the groups that hold them.
  BenchWorld(const std::string& edition, bool glDevice, std::function<void(gcTestTree&)> editTree = {},
             const std::vector<std::string>& groups = {}) {
    if (glDevice) {
      if (!window_.Create(1024, 768, error_)) return;
      glRenderer_ = std::make_unique<JCRenderer>();
      if (glRenderer_->Init(window_.GetHandle(), 0.1f, 0.0f) != 1) {
        error_ = "no GL renderer";
        return;
      }
      PublishRenderer(glRenderer_.get());
    }
    world_ = std::make_unique<gcTestWorld>([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.fixturePacks = false;
      o.recording = !glDevice;
      o.recordingGame = false;
      o.editTree = editTree;
      o.groups.insert(o.groups.end(), groups.begin(), groups.end());
    });
    if (!world_->Ok()) error_ = world_->Error();
  }
  ~BenchWorld() {
    world_.reset();
    if (glRenderer_) {
      PublishRenderer(nullptr);
      glRenderer_.reset();
    }
  }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  gPlayer_Solitaire& Player() { return world_->Player(); }
  gcCardSheet& Sheet() { return world_->Sheet(); }
  JCRecordingDevice* Device() const { return world_->Device(); }
  JCRenderer& Renderer() { return glRenderer_ ? *glRenderer_ : *world_->Renderer(); }

 private:
  std::string error_;
  JCHiddenGLWindow window_;  // outlives the renderer drawing into it
  std::unique_ptr<JCRenderer> glRenderer_;
  std::unique_ptr<gcTestWorld> world_;
};

// The levels played: the third pack's first (28 cards, a stock of 24, three
// passes) and the first pack's first, the one a new player meets.
struct LevelFile {
  const char* key;
  int32_t packIndex;
};
constexpr LevelFile kPack03Level01{"Pack03 level01.xml", 2};
constexpr LevelFile kPack01Level01{"Pack01 level01.xml", 0};

struct Level {
  explicit Level(const char* edition, LevelFile file = kPack03Level01, bool glDevice = false)
      : world(edition, glDevice) {
    if (!world.Ok()) return;
    gameplay = std::make_unique<gcGameplay>(&world.Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
    loaded = driver->Load(file.key, 1, file.packIndex, 0);
  }
  // A world whose data tree holds one more level, `name` in the group
  // "BenchLevels", with the bytes given; nothing loaded yet.
  Level(const char* edition, const std::string& name, const std::string& bytes)
      : world(edition, false, [&](gcTestTree& tree) { tree.Write("BenchLevels/" + name, bytes); }, {"BenchLevels"}) {
    if (!world.Ok()) return;
    gameplay = std::make_unique<gcGameplay>(&world.Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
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
  BenchWorld world;
  std::unique_ptr<gcGameplay> gameplay;
  std::unique_ptr<gcLevelDriver> driver;
  bool loaded = false;
};

// Frames of a loaded level at rest, timed; the draws of one frame counted.
void FramesAtRest(benchmark::State& state, Level& level) {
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

// A frame of a level at rest: every card drawn, nothing flying.
void BM_LevelFrameAtRest(benchmark::State& state) {
  Level level("pair");
  FramesAtRest(state, level);
}
BENCHMARK(BM_LevelFrameAtRest)->Unit(benchmark::kMicrosecond);

// A level file of `count` cards in four layers laid as the shipped levels lay
// theirs: each card above the bottom layer lies on two neighbours of the layer
// under it, so that the layers, the cover lists and the free cards are those
// of a real level at any size. Every eighth card of the bottom layer is special;
// a stock of 24 with three passes and three bonus cards, as Pack03 level01.
std::string GeneratedLevel(int32_t count) {
  constexpr int32_t kLayers = 4;
  const int32_t perLayer = count / kLayers;
  const int32_t perRow = 16;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level levelNumber=\"1\" numberOfBonusCards=\"3\" "
         "numberOfCardsInStockPile=\"24\" numberOfReservePiles=\"3\" deck=\"\">\n";
  for (int32_t z = 0; z < kLayers; ++z) {
    for (int32_t i = 0; i < perLayer; ++i) {
      const int32_t id = z * perLayer + i;
      const float x = 120.0f + 50.0f * static_cast<float>(i % perRow) + 25.0f * static_cast<float>(z);
      const float y = 150.0f + 30.0f * static_cast<float>((i / perRow) % 16) + 10.0f * static_cast<float>(z);
      out << "<card id=\"" << id << "\" zLayer=\"" << z << "\" x=\"" << x << "\" y=\"" << y
          << "\" angle=\"0\" assignedValue=\"-1\" isSpecial=\"" << (z == 0 && i % 8 == 0 ? "true" : "false")
          << "\">";
      if (z > 0) {
        out << "<under>" << id - perLayer << "</under>";
        if (i + 1 < perLayer) out << "<under>" << id - perLayer + 1 << "</under>";
      }
      if (z + 1 < kLayers) {
        if (i > 0) out << "<over>" << id + perLayer - 1 << "</over>";
        out << "<over>" << id + perLayer << "</over>";
      }
      out << "</card>\n";
    }
  }
  out << "</level>\n";
  return out.str();
}

constexpr const char* kGeneratedLevelKey = "BenchLevels generated.xml";

// The time of an iteration divided by the cards.
benchmark::Counter PerCard(int32_t count) {
  return benchmark::Counter(static_cast<double>(count),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A frame at rest of a generated level of `cards` cards (argument): every card
// drawn, nothing flying. The counter per_card divides the frame by the cards.
void BM_GeneratedLevelFrameAtRest(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  Level level("pair", "generated.xml", GeneratedLevel(count));
  level.loaded = level.world.Ok() && level.driver->Load(kGeneratedLevelKey, 1);
  FramesAtRest(state, level);
  state.counters["per_card"] = PerCard(count);
}
BENCHMARK(BM_GeneratedLevelFrameAtRest)
    ->ArgName("cards")
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Arg(2048)
    ->Unit(benchmark::kMicrosecond);

// The load of the same generated level: the level file read, dealt and flown in
// until every card has landed (the frames of the flight run headless, not
// drawn), as the level driver starts it.
void BM_GeneratedLevelLoad(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  Level level("pair", "generated.xml", GeneratedLevel(count));
  if (!level.world.Ok()) {
    state.SkipWithError(level.world.Error().c_str());
    return;
  }
  for (auto _ : state) {
    // The level file is read and parsed again each time, as a new level is.
    Repository->ReleaseUnused();
    if (!level.driver->Load(kGeneratedLevelKey, 1)) {
      state.SkipWithError("level not loaded");
      return;
    }
  }
  state.counters["per_card"] = PerCard(count);
}
BENCHMARK(BM_GeneratedLevelLoad)->ArgName("cards")->Arg(32)->Arg(128)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// Plays the level to its end with a simple solver (a removal when there is
// one, else a deal), `frame` run 30 times after each move; answers the frames.
template <typename Frame>
int64_t PlayToEnd(Level& level, Frame&& frame) {
  int64_t frames = 0;
  for (int moves = 0; moves < 500 && !level.driver->IsEnded(); ++moves) {
    std::vector<gcMove> legal = level.driver->ListMoves();
    if (legal.empty()) break;
    auto removal = std::find_if(legal.begin(), legal.end(), [](const gcMove& m) {
      return m.kind == gcMove::kPair || m.kind == gcMove::kChain;
    });
    const gcMove move = removal != legal.end() ? *removal : gcMove{gcMove::kDeal};
    level.driver->Play(move);  // settles without drawing; the frames below draw
    for (int i = 0; i < 30; ++i, ++frames) frame();
  }
  return frames;
}

// Arguments: the pack whose first level is played (3 or 1) and the edition
// (0: pair, 1: chain).
LevelFile LevelOf(const benchmark::State& state) { return state.range(0) == 1 ? kPack01Level01 : kPack03Level01; }
const char* EditionOf(const benchmark::State& state) { return state.range(1) ? "chain" : "pair"; }

// A whole level played by a simple solver, every frame updated and drawn on
// the recording device until the cards settle after each move: the time per
// frame over the level.
void BM_LevelPlayedFrames(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>(EditionOf(state), LevelOf(state));
    if (!level->loaded) {
      state.SkipWithError("level not loaded");
      return;
    }
    state.ResumeTiming();
    frames += PlayToEnd(*level, [&] { level->Frame(); });
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelPlayedFrames)
    ->ArgNames({"pack", "chain"})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The same level played the same way on the real GL device: a hidden 1024 by
// 768 window, every frame updated, drawn and presented. Each frame is timed on
// the benchmark thread's CPU clock (the gameplay, the renderer and the
// driver's vertex work), on the process's CPU clock (the driver's rasteriser
// threads added) and on the wall clock; the figures are per frame over the
// whole level, the level's loading left out.
void BM_LevelPlayedFramesOnGL(benchmark::State& state) {
  double thread = 0.0;
  double process = 0.0;
  double wall = 0.0;
  int64_t frames = 0;
  int64_t draws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>(EditionOf(state), LevelOf(state), true);
    if (!level->loaded) {
      state.SkipWithError(level->world.Ok() ? "level not loaded" : level->world.Error().c_str());
      return;
    }
    state.ResumeTiming();
    frames += PlayToEnd(*level, [&] {
      const double threadBefore = ThreadCpuSeconds();
      const double processBefore = ProcessCpuSeconds();
      const auto wallBefore = std::chrono::steady_clock::now();
      level->Frame();
      thread += ThreadCpuSeconds() - threadBefore;
      process += ProcessCpuSeconds() - processBefore;
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
      draws += level->world.Renderer().GetDrawCalls();
    });
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  const double perFrame = frames > 0 ? 1e6 / static_cast<double>(frames) : 0.0;
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["thread_us"] = thread * perFrame;
  state.counters["process_us"] = process * perFrame;
  state.counters["wall_us"] = wall * perFrame;
  state.counters["draws"] = static_cast<double>(draws) * perFrame * 1e-6;
  state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_LevelPlayedFramesOnGL)
    ->ArgNames({"pack", "chain"})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
