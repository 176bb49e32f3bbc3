// Screens at rest: the game waiting for its player on the title, in a level
// left alone, and in a paused level, each beside a bare window presenting at
// the same 60 frames a second (made as the game makes its window: no depth, no
// stencil), and beside a solitaire game of the desktop when one is installed.
// Each is a process of its own, measured from outside over the same span after
// it came to rest; the sides run in interleaved pairs (game, bare, game, bare,
// ...) so that both see the same load, and the load average is reported with
// them. The game starts with a new save folder each time; the way to a level
// is clicked as a new player does (the first level of the first pack, its
// tutorial closed), and each screen is checked by a pixel of its own before it
// is measured. Reports the cores in use of each side (and of the game's main
// thread), their ratio (game / bare) and the peak memories. Run under xvfb-run
// with a screen larger than 1024 by 768 (-s "-screen 0 1280x1024x24"), from
// the repository root (the game reads Resources/ there), with xdotool
// installed. The median of the repetitions is the figure to quote.
// The game's cores are also given per thread: its main thread, its two
// busiest other threads and the rest. BM_WakeUpsAlone measures the same way a
// process that only wakes up at a period, the floor under such periods.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcesses.h"
#include "engine/platform/testing/JCProcessMeter.h"
#include "engine/platform/testing/JCX11Screen.h"
#include "game/testing/gcGameControls.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 60;
constexpr double kBareWarmUpSeconds = 1.5;
constexpr double kSettleSeconds = 2.0;  // after the last click: effects end, the screen comes to rest
constexpr double kMeasureSeconds = 5.0;
constexpr double kStepSeconds = 1.5;  // after a click, before the next: a screen's entrance

std::string selfPath;

enum class Screen { Title, LevelLeftAlone, PausedLevel };

struct Measured {
  double cores = 0.0;
  double mainCores = 0.0;  // the process's first thread: the game's loop
  // The other threads, the busiest first: at rest the game's sound thread and
  // OpenAL's mixer, both waking about 100 times a second (neither is named,
  // so they are told apart only by a profiler), then the idle rest.
  std::vector<double> otherCores;
  double peakMB = 0.0;
};

// Processor time of each thread of the process, in nanoseconds (schedstat's
// first field: finer than the clock ticks of /proc/<pid>/stat, which at a
// hundredth of a core would count a handful of ticks).
std::map<long, unsigned long long> ThreadNanoseconds(long pid) {
  std::map<long, unsigned long long> times;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream file(entry.path() / "schedstat");
    unsigned long long ns = 0;
    if (file >> ns) times[std::stol(entry.path().filename().string())] = ns;
  }
  return times;
}

// Cores in use between two readings: every thread alive at both, the main
// thread alone, and the others each (the busiest first).
void Cores(long pid, const std::map<long, unsigned long long>& before,
           const std::map<long, unsigned long long>& after, double seconds, Measured& out) {
  unsigned long long all = 0;
  unsigned long long main = 0;
  out.otherCores.clear();
  for (const auto& [tid, ns] : after) {
    const auto found = before.find(tid);
    if (found == before.end() || ns < found->second) continue;
    all += ns - found->second;
    if (tid == pid) {
      main = ns - found->second;
    } else {
      out.otherCores.push_back(static_cast<double>(ns - found->second) * 1e-9 / seconds);
    }
  }
  std::sort(out.otherCores.begin(), out.otherCores.end(), std::greater<double>());
  out.cores = static_cast<double>(all) * 1e-9 / seconds;
  out.mainCores = static_cast<double>(main) * 1e-9 / seconds;
}

bool MeasureRunning(const QOR::JCChildProcess& child, Measured& out, std::string& error) {
  const long pid = child.Pid();
  const auto before = ThreadNanoseconds(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
  const auto after = ThreadNanoseconds(pid);
  const double span = std::chrono::duration<double>(Clock::now() - start).count();
  out.peakMB = child.PeakMemoryMB();
  if (!child.Running() || before.empty() || after.empty()) {
    error = "the program ended before it was measured";
    return false;
  }
  Cores(pid, before, after, span, out);
  return true;
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// The game's window, its place on the screen, and a way to click in its frame.
struct GameWindow {
  std::string display = DisplayName();
  unsigned long id = 0;
  int x = 0;
  int y = 0;

  bool Click(int gameX, int gameY) const {
    return Run("xdotool mousemove " + std::to_string(x + gameX) + " " + std::to_string(y + gameY) + " click 1");
  }
  // The pointer rests over nothing that answers it (the frame's bottom-right corner).
  bool PointerAway() const {
    return Run("xdotool mousemove " + std::to_string(x + 1016) + " " + std::to_string(y + 760));
  }
  // The colour of one pixel of the frame; false when it cannot be read.
  bool Pixel(int gameX, int gameY, int& r, int& g, int& b) const {
    std::vector<uint8_t> rgb;
    std::string error;
    if (!QOR::GrabScreenRectangle(display, x + gameX, y + gameY, 1, 1, rgb, error) || rgb.size() < 3) return false;
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
    return true;
  }
};

// Waits, at most until the deadline, for the game's window to get its title
// text: the game sets it when loading has ended and the title takes the screen.
// False at once when the game has ended.
bool WaitForTitle(const QOR::JCChildProcess& child, GameWindow& window, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline && child.Running()) {
    if (!window.id) window.id = QOR::FindProcessWindow(window.display, child.Pid());
    if (window.id && !QOR::WindowTitle(window.display, window.id).empty()) {
      return QOR::WindowOrigin(window.display, window.id, window.x, window.y);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

using QOR::gcControlPlace;

// A pixel that tells the screens apart: a title button's teal, the level's
// green board, the pause panel's cream.
constexpr int kProbe[] = {512, 600};

bool ShowsScreen(const GameWindow& window, Screen screen) {
  int r = 0, g = 0, b = 0;
  if (!window.Pixel(kProbe[0], kProbe[1], r, g, b)) return false;
  switch (screen) {
    case Screen::Title: return b > r + 40 && g > r + 40;
    case Screen::LevelLeftAlone: return g > r + 40 && g > b + 15;
    case Screen::PausedLevel: return r > 200 && g > 200 && b > 200;
  }
  return false;
}

bool ClickThrough(const GameWindow& window, std::initializer_list<gcControlPlace> steps) {
  for (const gcControlPlace& at : steps) {
    if (!at.Valid() || !window.Click(at.x, at.y)) return false;
    std::this_thread::sleep_for(std::chrono::duration<double>(kStepSeconds));
  }
  return true;
}

// A game started with new save folders, on its title; false when its title
// did not come within the time allowed.
bool StartGame(QOR::JCChildProcess& child, GameWindow& window, std::string& error) {
  if (!child.Start({QOR_GAME_BINARY}, error)) return false;
  if (WaitForTitle(child, window, 60.0)) return true;
  error = "the game's title did not come";
  child.Stop();
  return false;
}

bool MeasureGame(Screen screen, Measured& out, std::string& error) {
  QOR::FreshFolders folders;
  if (!folders.Made()) {
    error = "no temporary folder";
    return false;
  }
  QOR::JCChildProcess child;
  GameWindow window;
  // On a busy shared X server a start now and then finds no display; it is
  // started again rather than the pair lost.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    window = GameWindow{};
    started = StartGame(child, window, error);
  }
  if (!started) return false;
  // The title's entrance.
  std::this_thread::sleep_for(std::chrono::duration<double>(2 * kStepSeconds));
  bool reached = true;
  if (screen != Screen::Title) {
    // Where the game's controls lie in its 1024 by 768 frame, read from the
    // window files the game lays them out by.
    const QOR::gcGameControls controls(
        [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
    reached = ClickThrough(window, {controls.Widget("title", 1), controls.Widget("mode_select", 2), controls.Pack(0),
                                    controls.Level("Pack01", 0)}) &&
              ClickThrough(window, {controls.TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3),
                                    controls.Widget("window_tutorial_skip", 3)});
    if (reached && screen == Screen::PausedLevel) reached = ClickThrough(window, {controls.Widget("hud_top", 6)});
  }
  reached = reached && window.PointerAway();
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  if (!reached || !ShowsScreen(window, screen)) {
    error = "the game did not show the screen to measure (xdotool missing, or a screen changed)";
    return false;
  }
  return MeasureRunning(child, out, error);
}

bool MeasureBare(Measured& out, std::string& error) {
  QOR::JCChildProcess child;
  const std::string seconds = std::to_string(kBareWarmUpSeconds + kMeasureSeconds + 2.0);
  if (!child.Start({selfPath, "--bare-window", seconds}, error)) return false;
  std::this_thread::sleep_for(std::chrono::duration<double>(kBareWarmUpSeconds));
  return MeasureRunning(child, out, error);
}

bool MeasurePeer(const std::string& path, Measured& out, std::string& error) {
  QOR::FreshFolders folders(QOR::FreshFolders::Kind::Desktop);
  QOR::JCChildProcess child;
  if (!child.Start({path}, error)) return false;
  std::this_thread::sleep_for(std::chrono::duration<double>(6.0));
  return MeasureRunning(child, out, error);
}

double LoadAverage() {
  std::ifstream file("/proc/loadavg");
  double load = -1.0;
  file >> load;
  return load;
}

void BM_IdleGameVsBareWindow(benchmark::State& state) {
  const auto screen = static_cast<Screen>(state.range(0));
  const std::string peer = QOR::DesktopGamePath();
  Measured game;
  Measured bare;
  Measured other;
  const double loadBefore = LoadAverage();
  for (auto _ : state) {
    std::string error;
    if (!MeasureGame(screen, game, error) || !MeasureBare(bare, error) ||
        (!peer.empty() && !MeasurePeer(peer, other, error))) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["game_cores"] = game.cores;
  state.counters["game_main_cores"] = game.mainCores;
  game.otherCores.resize(std::max<size_t>(game.otherCores.size(), 2), 0.0);
  state.counters["game_busiest_other_cores"] = game.otherCores[0];
  state.counters["game_second_other_cores"] = game.otherCores[1];
  double rest = 0.0;
  for (size_t i = 2; i < game.otherCores.size(); ++i) rest += game.otherCores[i];
  state.counters["game_rest_cores"] = rest;
  state.counters["bare_cores"] = bare.cores;
  state.counters["idle_ratio"] = bare.cores > 0 ? game.cores / bare.cores : 0.0;
  state.counters["game_peak_MB"] = game.peakMB;
  state.counters["bare_peak_MB"] = bare.peakMB;
  if (!peer.empty()) {
    state.counters["peer_cores"] = other.cores;
    state.counters["peer_ratio"] = other.cores > 0 ? game.cores / other.cores : 0.0;
    state.counters["peer_peak_MB"] = other.peakMB;
  }
  state.counters["load"] = (loadBefore + LoadAverage()) / 2.0;
}
// One pair (the game, then the bare window) each repetition; the repetitions
// of one screen run one after the other, so the pairs interleave.
BENCHMARK(BM_IdleGameVsBareWindow)
    ->ArgName("screen")
    ->Arg(static_cast<int>(Screen::Title))
    ->Arg(static_cast<int>(Screen::LevelLeftAlone))
    ->Arg(static_cast<int>(Screen::PausedLevel))
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kSecond);

// What waking up alone costs on this machine: a process whose one thread only
// sleeps to the next of `rate` ticks a second, as the game's periods do (its
// 60 Hz ticks, its sound thread's 100 passes a second), measured from outside
// as the screens are. The floor under any program that keeps such a period.
void BM_WakeUpsAlone(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  constexpr double kSleeperMeasureSeconds = 10.0;
  Measured sleeper;
  const double loadBefore = LoadAverage();
  for (auto _ : state) {
    std::string error;
    QOR::JCChildProcess child;
    if (!child.Start({selfPath, "--sleeper", std::to_string(rate), std::to_string(kSleeperMeasureSeconds + 3.0)},
                     error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto before = ThreadNanoseconds(child.Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSleeperMeasureSeconds));
    const auto after = ThreadNanoseconds(child.Pid());
    Cores(child.Pid(), before, after, std::chrono::duration<double>(Clock::now() - start).count(), sleeper);
    child.Stop();
  }
  state.counters["cores"] = sleeper.cores;
  state.counters["load"] = (loadBefore + LoadAverage()) / 2.0;
}
BENCHMARK(BM_WakeUpsAlone)->ArgName("rate")->Arg(60)->Arg(100)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);

int RunSleeper(int rate, double seconds) {
  const auto tick = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (auto next = Clock::now() + tick; next < end; next += tick) std::this_thread::sleep_until(next);
  return 0;
}

// The bare window asks for what the game's window asks for: no depth, no
// stencil (SDL keeps attributes set before its video is started again).
int RunBareWindowLikeTheGame(double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  return QOR::RunBareWindow(1024, 768, kRate, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) return RunBareWindowLikeTheGame(std::atof(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "--sleeper") == 0) return RunSleeper(std::atoi(argv[2]), std::atof(argv[3]));
  selfPath = argv[0];
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
