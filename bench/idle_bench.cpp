// An idle screen: the game at rest on its title beside a bare window presenting
// at the same 60 frames a second, each a process of its own, run one after the
// other and measured from outside over the same span after a warm-up. The
// game's warm-up covers its start (the splash, the loading threads, the
// title's entrance: about 3 s here), so what is measured is the game waiting
// for its player. Reports both processes' cores in use, their ratio
// (game / bare) and their peak memory. Run under xvfb-run; the median of the
// repetitions is the figure to quote.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCProcessMeter.h"

namespace {

constexpr int kRate = 60;
constexpr double kWarmUpSeconds = 1.5;      // the bare window
constexpr double kGameWarmUpSeconds = 8.0;  // the game: its start is not idle
constexpr double kMeasureSeconds = 4.0;

std::string selfPath;

struct Measured {
  double cores = 0.0;
  double peakMB = 0.0;
};

bool Measure(const std::vector<std::string>& argv, double warmUpSeconds, Measured& out, std::string& error) {
  QOR::JCChildProcess child;
  if (!child.Start(argv, error)) return false;
  std::this_thread::sleep_for(std::chrono::duration<double>(warmUpSeconds));
  const double before = child.CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
  const double after = child.CpuSeconds();
  const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.peakMB = child.PeakMemoryMB();
  const bool running = child.Running();
  child.Stop();
  if (!running || before < 0 || after < 0) {
    error = argv[0] + " ended before it was measured";
    return false;
  }
  out.cores = (after - before) / span;
  return true;
}

void BM_IdleGameVsBareWindow(benchmark::State& state) {
  Measured game;
  Measured bare;
  for (auto _ : state) {
    std::string error;
    if (!Measure({QOR_GAME_BINARY}, kGameWarmUpSeconds, game, error) ||
        !Measure({selfPath, "--bare-window", std::to_string(kWarmUpSeconds + kMeasureSeconds + 2.0)}, kWarmUpSeconds,
                 bare, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["game_cores"] = game.cores;
  state.counters["bare_cores"] = bare.cores;
  state.counters["idle_ratio"] = bare.cores > 0 ? game.cores / bare.cores : 0.0;
  state.counters["game_peak_MB"] = game.peakMB;
  state.counters["bare_peak_MB"] = bare.peakMB;
}
BENCHMARK(BM_IdleGameVsBareWindow)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) {
    return QOR::RunBareWindow(1024, 768, kRate, std::atof(argv[2]));
  }
  selfPath = argv[0];
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
