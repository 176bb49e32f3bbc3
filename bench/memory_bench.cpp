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
// Beside the peaks it reports where each one's resident memory lies at that
// moment (LLVM's and Mesa's library pages, the heap, anonymous mappings), and
// BM_OpenALContextMemory what an OpenAL context alone holds.
#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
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

// Where a program's resident memory lies, in MB, by kind of mapping (from
// /proc/<pid>/smaps): the pages of LLVM's library and of Mesa's driver that
// the program touched, the heap, anonymous mappings (llvmpipe keeps textures
// and buffers there, and large allocations land there), and the rest.
using Mappings = std::map<std::string, double>;

Mappings ResidentByMapping(long pid) {
  Mappings mb{{"llvm", 0.0}, {"mesa", 0.0}, {"heap", 0.0}, {"anonymous", 0.0}, {"other", 0.0}};
  std::ifstream file("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  std::string kind = "other";
  while (std::getline(file, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      // A mapping's head: address range, permissions, offset, device, inode, path.
      std::istringstream head(line);
      std::string range, perms, offset, device, inode, path;
      head >> range >> perms >> offset >> device >> inode;
      std::getline(head, path);
      if (path.find("LLVM") != std::string::npos) {
        kind = "llvm";
      } else if (path.find("/dri/") != std::string::npos || path.find("gallium") != std::string::npos ||
                 path.find("libGLX_mesa") != std::string::npos || path.find("libglapi") != std::string::npos) {
        kind = "mesa";
      } else if (path.find("[heap]") != std::string::npos) {
        kind = "heap";
      } else if (path.find_first_not_of(' ') == std::string::npos) {
        kind = "anonymous";
      } else {
        kind = "other";
      }
    } else if (line.rfind("Rss:", 0) == 0) {
      mb[kind] += std::atof(line.c_str() + 4) / 1024.0;
    }
  }
  return mb;
}

// A program's peak resident memory after it has run `seconds`; negative when
// it could not be started or ended before. `mappings`, when given, gets where
// its resident memory lies at that moment.
double PeakAfter(const std::vector<std::string>& argv, double seconds, std::string& error,
                 Mappings* mappings = nullptr) {
  QOR::JCChildProcess child;
  if (!child.Start(argv, error)) return -1.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double peak = child.PeakMemoryMB();
  if (mappings) *mappings = ResidentByMapping(child.Pid());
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
  Mappings gameMappings;
  Mappings bareMappings;
  for (auto _ : state) {
    std::string error;
    {
      QOR::FreshFolders folders;
      game = PeakAfter({gamePath}, kGameSeconds, error, &gameMappings);
    }
    if (game >= 0) {
      bare = PeakAfter({selfPath, "--bare-window", std::to_string(kBareSeconds + 2.0)}, kBareSeconds, error,
                       &bareMappings);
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
  for (const auto& [kind, mb] : gameMappings) state.counters["game_rss_" + kind + "_MB"] = mb;
  for (const auto& [kind, mb] : bareMappings) state.counters["bare_rss_" + kind + "_MB"] = mb;
  if (!peerPath.empty()) {
    state.counters["peer_peak_MB"] = peer;
    state.counters["over_peer_MB"] = game - peer;
  }
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_RestingGameVsBareWindow)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);

double ResidentMB() {
  std::ifstream file("/proc/self/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return -1.0;
}

// What an OpenAL context holds, whatever the program plays: the resident
// memory of a new process before the device is opened, after it is open and
// after a context is made on it (ALSOFT_DRIVERS=null: no sound card needed).
// Prints "device context" in MB. Answers 0, or 1 on failure.
int RunOpenALContext(int monoSources) {
  const double before = ResidentMB();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return 1;
  const double opened = ResidentMB();
  const ALCint attributes[] = {ALC_MONO_SOURCES, monoSources, 0};
  ALCcontext* context = alcCreateContext(device, monoSources > 0 ? attributes : nullptr);
  const double made = ResidentMB();
  if (context) alcDestroyContext(context);
  alcCloseDevice(device);
  if (!context) return 1;
  std::printf("%f %f\n", opened - before, made - opened);
  return 0;
}

// Each repetition a process of its own, so each context is that process's
// first, as the game's is. Argument: the mono sources asked for (0: the
// library's default; 16: what the game plays at most).
void BM_OpenALContextMemory(benchmark::State& state) {
  double device = 0.0;
  double context = 0.0;
  for (auto _ : state) {
    std::string error;
    std::string output;
    const int status = QOR::JCChildProcess::Run({selfPath, "--openal", std::to_string(state.range(0))},
                                                QOR::JCChildProcess::Environment(), std::chrono::seconds(30), &output,
                                                error);
    std::istringstream in(output);
    if (status != 0 || !(in >> device >> context)) {
      state.SkipWithError(error.empty() ? "no OpenAL context" : error.c_str());
      return;
    }
  }
  state.counters["device_MB"] = device;
  state.counters["context_MB"] = context;
}
BENCHMARK(BM_OpenALContextMemory)
    ->ArgName("mono_sources")
    ->Arg(0)
    ->Arg(16)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--openal") == 0) return RunOpenALContext(std::atoi(argv[2]));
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
