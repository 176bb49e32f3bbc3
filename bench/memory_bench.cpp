// Memory at rest: the game on its title beside a bare GL window presenting at
// 60 frames a second and, when installed, the desktop's solitaire game
// ("sol"), each a process of its own, started one after the other in every
// repetition (game, bare, desktop game, game, bare...) with the same environment.
// Each is measured from outside: its peak resident memory (VmHWM) once it has
// stood for a while, the game a new player's first start (a save folder and a
// run-time folder of its own each time). Reports the peaks, the differences
// and the one-minute load average at the end. Run under xvfb-run from the
// repository root (the game reads Resources/ there); the medians of the
// repetitions are the figures to quote. "--game <binary>", as the first
// argument, measures another build of the game in place of this tree's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcesses.h"
#include "engine/platform/testing/JCProcessMeter.h"

namespace {

constexpr int kRate = 60;
// The game's start, the title's entrance and its rest; the splash leaves by itself.
constexpr double kGameSeconds = 10.0;
constexpr double kBareSeconds = 4.0;

std::string selfPath;
std::string gamePath = QOR_GAME_BINARY;

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1.0;
  in >> load;
  return load;
}

// A program's peak resident memory after it has run `seconds`; negative when
// it could not be started or ended before.
double PeakAfter(const std::vector<std::string>& argv, double seconds, std::string& error) {
  QOR::JCChildProcess child;
  if (!child.Start(argv, error)) return -1.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double peak = child.PeakMemoryMB();
  const bool running = child.Running();
  child.Stop();
  if (!running || peak < 0) {
    error = argv[0] + " ended before it was measured";
    return -1.0;
  }
  return peak;
}

void BM_RestingGameVsBareWindow(benchmark::State& state) {
  const std::string peerPath = QOR::DesktopGamePath();
  double game = 0.0;
  double bare = 0.0;
  double peer = 0.0;
  for (auto _ : state) {
    std::string error;
    {
      QOR::FreshFolders folders;
      game = PeakAfter({gamePath}, kGameSeconds, error);
    }
    if (game >= 0) {
      bare = PeakAfter({selfPath, "--bare-window", std::to_string(kBareSeconds + 2.0)}, kBareSeconds, error);
    }
    if (game >= 0 && bare >= 0 && !peerPath.empty()) {
      QOR::FreshFolders folders(QOR::FreshFolders::Kind::Desktop);
      peer = PeakAfter({peerPath}, kGameSeconds, error);
    }
    if (game < 0 || bare < 0 || peer < 0) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["game_peak_MB"] = game;
  state.counters["bare_peak_MB"] = bare;
  state.counters["over_bare_MB"] = game - bare;
  if (!peerPath.empty()) {
    state.counters["peer_peak_MB"] = peer;
    state.counters["over_peer_MB"] = game - peer;
  }
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_RestingGameVsBareWindow)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) {
    return QOR::RunBareWindow(1024, 768, kRate, std::atof(argv[2]));
  }
  selfPath = argv[0];
  // "--game <binary>" measures another build of the game (an older one, to compare).
  if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) {
    gamePath = argv[2];
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
