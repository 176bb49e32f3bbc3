// How evenly the game's frames reach the screen while cards fly, how soon a
// click on the stock shows, and that nothing reaches the screen at rest, all
// seen from outside as a player sees them: the built game on an X server of its
// own (Xvfb, 1024 by 768, no cursor), every frame that reaches the screen told
// by the X server's damage reports on its root window, clicks sent through the
// XTest extension. Beside the game, in the same run and on the same two cores
// (taskset; LP_NUM_THREADS=2, so llvmpipe rasterises on two threads), a bare
// SDL window drawing through OpenGL at 60 frames a second (bare_gl_window,
// built beside this program) is the yardstick.
//
// Each repetition is one pair, the game then the bare window:
// - the game starts with new save folders and is clicked to Pack01 level01 as
//   a new player does (the title's Play, the first difficulty, pack and level,
//   the tutorial closed), which flies the level's cards in; then the stock is
//   clicked kStockClicks times, each once the screen stood still with the
//   pointer resting over it; then the level is restarted through the pause
//   panel (its cards fly in again). Resting on the title, in the level and on
//   the pause panel, it is watched for kRestSeconds: the frames that reached
//   the screen and the cores the process used.
// - the bare window draws for kBareSeconds, and its square is clicked
//   kStockClicks times (the first frame whose corner pixel changed counts).
//
// Figures (counters), per side: `long_share`, the share of the intervals
// between frames while the cards fly (from the first frame after a click to the
// last before the screen stood still; for the bare window all its intervals)
// that are over 20 ms, of those shorter than 100 ms (a card that waits to take
// off leaves the screen still for longer, which is no fault of the pacing;
// `pauses` counts those); `fps`, frames a second while they fly; `click_ms`, the
// median from the click sent to the first frame that answers it. The game's
// at rest: `*_rest_frames` and `*_rest_cores`; its flights: `flyin_ms` and
// `stock_flight_ms`, the medians from the first to the last frame of a fly-in
// and of a stock click's deal (the game's own durations, which the pacing must
// not change). `load` is the one-minute load average.
//
// Run from anywhere with Xvfb installed (the game runs in the source tree,
// beside its Resources/); no xvfb-run needed. "--game <binary>" as the first
// arguments measures another build of the game (an older one, to compare).
// QOR_BENCH_CORES=<list> (taskset's form, e.g. "2,3") names the two cores;
// by default the last two of this machine.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/JCChildProcess.h"
#include "engine/platform/testing/JCX11Screen.h"
#include "game/testing/gcGameControls.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStockClicks = 12;
constexpr double kRestSeconds = 4.0;         // a screen at rest is watched this long
constexpr double kStillSeconds = 0.5;        // no frame for this long: the screen stands still
constexpr double kSameFrameSeconds = 0.002;  // damage closer than this is one frame's
constexpr double kLongInterval = 0.020;
constexpr double kPauseInterval = 0.100;
constexpr double kBareSeconds = 4.0;
constexpr double kAnswerLimitSeconds = 1.0;  // a click not answered within this failed

std::string gameBinary = QOR_GAME_BINARY;
std::string bareBinary;

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }
double Now() { return Seconds(Clock::now()); }

double LoadAverage() {
  std::ifstream file("/proc/loadavg");
  double load = -1.0;
  file >> load;
  return load;
}

// The two cores both sides run on: QOR_BENCH_CORES, else the last two.
std::string Cores() {
  if (const char* cores = std::getenv("QOR_BENCH_CORES"); cores && *cores) return cores;
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  if (count < 2) return "0";
  return std::to_string(count - 2) + "," + std::to_string(count - 1);
}

// Processor time of every thread of the process, in nanoseconds (schedstat:
// finer than the clock ticks of /proc/<pid>/stat).
unsigned long long ProcessNanoseconds(long pid) {
  unsigned long long all = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream file(entry.path() / "schedstat");
    unsigned long long ns = 0;
    if (file >> ns) all += ns;
  }
  return all;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The screen as the X server shows it: each frame that reaches it (damage on
// the root window), pixels read back, and the pointer driven through XTest.
class ScreenWatch {
 public:
  ~ScreenWatch() {
    if (x_) XCloseDisplay(x_);
  }

  bool Open(const std::string& display, std::string& error) {
    x_ = XOpenDisplay(display.c_str());
    if (!x_) {
      error = "no connection to the private X server";
      return false;
    }
    int errorBase = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(x_, &damageEvent_, &errorBase) ||
        !XTestQueryExtension(x_, &errorBase, &errorBase, &major, &minor)) {
      error = "the X server has no DAMAGE or no XTEST extension";
      return false;
    }
    root_ = DefaultRootWindow(x_);
    // One report each time the damage goes from none to some; it is taken
    // away at once, so the next drawing reports again.
    damage_ = XDamageCreate(x_, root_, XDamageReportNonEmpty);
    XSync(x_, False);
    return true;
  }

  // Drops what was reported so far.
  void Forget() {
    XSync(x_, False);
    while (XPending(x_)) {
      XEvent event;
      XNextEvent(x_, &event);
    }
    XDamageSubtract(x_, damage_, None, None);
    XSync(x_, False);
    lastDamage_ = -1.0;
  }

  // The time of the next frame that reaches the screen, waiting at most until
  // the deadline (seconds on the steady clock).
  std::optional<double> NextFrame(double deadline) {
    for (;;) {
      while (XPending(x_)) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type != damageEvent_ + XDamageNotify) continue;
        const double at = Now();
        XDamageSubtract(x_, damage_, None, None);
        XFlush(x_);
        const bool sameFrame = lastDamage_ >= 0.0 && at - lastDamage_ < kSameFrameSeconds;
        lastDamage_ = at;
        if (!sameFrame) return at;
      }
      const double left = deadline - Now();
      if (left <= 0.0) return std::nullopt;
      pollfd fd{ConnectionNumber(x_), POLLIN, 0};
      poll(&fd, 1, std::max(1, static_cast<int>(left * 1000.0)));
    }
  }

  // Frames until the screen stands still (no frame for kStillSeconds), at
  // most until the deadline; empty when none came.
  std::vector<double> FramesUntilStill(double deadline) {
    std::vector<double> frames;
    for (;;) {
      const double until = frames.empty() ? deadline : std::min(deadline, frames.back() + kStillSeconds);
      const auto frame = NextFrame(until);
      if (!frame) return frames;
      frames.push_back(*frame);
    }
  }

  // Waits until the screen stands still; false when it did not by the deadline.
  bool WaitUntilStill(double seconds) {
    const double deadline = Now() + seconds;
    double last = Now();
    while (Now() < deadline) {
      const auto frame = NextFrame(std::min(deadline, last + kStillSeconds));
      if (!frame) return Now() - last >= kStillSeconds - 0.001;
      last = *frame;
    }
    return false;
  }

  // Frames that reach the screen within the seconds.
  int CountFrames(double seconds) {
    const double deadline = Now() + seconds;
    int frames = 0;
    while (NextFrame(deadline)) ++frames;
    return frames;
  }

  void MovePointer(int x, int y) {
    XTestFakeMotionEvent(x_, DefaultScreen(x_), x, y, CurrentTime);
    XFlush(x_);
  }

  // A click of the first button where the pointer is; answers when it was sent.
  double Click() {
    XTestFakeButtonEvent(x_, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_, 1, False, CurrentTime);
    const double sent = Now();
    XFlush(x_);
    return sent;
  }

  // The colour of one pixel of the screen (0xRRGGBB); 0 when it cannot be read.
  unsigned long Pixel(int x, int y) {
    XImage* image = XGetImage(x_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }

 private:
  Display* x_ = nullptr;
  Window root_ = 0;
  Damage damage_ = 0;
  int damageEvent_ = 0;
  double lastDamage_ = -1.0;
};

// What one side showed.
struct Pacing {
  std::vector<double> intervals;  // between the frames of each flight
  double flightFrames = 0.0;
  double flightSeconds = 0.0;
  std::vector<double> clicks;  // click to answer, seconds
  std::vector<double> flyIns;  // first to last frame, seconds
  std::vector<double> deals;
  std::map<std::string, double> restFrames;
  std::map<std::string, double> restCores;

  void AddFlight(const std::vector<double>& frames) {
    for (size_t i = 1; i < frames.size(); ++i) intervals.push_back(frames[i] - frames[i - 1]);
    if (frames.size() > 1) {
      flightFrames += static_cast<double>(frames.size() - 1);
      flightSeconds += frames.back() - frames.front();
    }
  }
  int Pauses() const {
    return static_cast<int>(
        std::count_if(intervals.begin(), intervals.end(), [](double d) { return d >= kPauseInterval; }));
  }
  double LongShare() const {
    int paced = 0;
    int longOnes = 0;
    for (double d : intervals) {
      if (d >= kPauseInterval) continue;
      ++paced;
      if (d > kLongInterval) ++longOnes;
    }
    return paced ? static_cast<double>(longOnes) / paced : 0.0;
  }
  double Fps() const { return flightSeconds > 0 ? flightFrames / flightSeconds : 0.0; }
};

// A program of the benchmark's: on the two cores, on the private server.
struct Side {
  QOR::JCChildProcess process;
  unsigned long window = 0;
  int x = 0;
  int y = 0;

  bool Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             const std::string& display, const fs::path& errors, std::string& error) {
    std::vector<std::string> arguments = {"taskset", "-c", Cores()};
    arguments.insert(arguments.end(), command.begin(), command.end());
    QOR::JCChildProcess::Options options;
    options.workingDirectory = QOR_SOURCE_DIR;
    options.errorFile = errors.string();
    if (!process.Start(arguments, environment, options, error)) return false;
    const double deadline = Now() + 60.0;
    while (Now() < deadline && process.Running()) {
      window = QOR::FindProcessWindow(display, process.Pid());
      if (window && QOR::WindowOrigin(display, window, x, y)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error = "the window of " + command.front() + " did not come (see " + errors.string() + ")";
    return false;
  }
};

// Folders of the program's own: a new player's saves and run-time folder.
struct Folders {
  fs::path root;
  Folders() {
    root = fs::temp_directory_path() / ("qor_frame_pacing." + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  ~Folders() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

std::vector<std::string> ChildEnvironment(const std::string& display, const Folders& folders) {
  return QOR::JCChildProcess::Environment({{"DISPLAY", display},
                                           {"LP_NUM_THREADS", "2"},
                                           {"XDG_DATA_HOME", (folders.root / "data").string()},
                                           {"XDG_RUNTIME_DIR", (folders.root / "run").string()}});
}

// Cores the process used and frames that reached the screen while it rests.
void WatchRest(ScreenWatch& screen, const Side& side, const std::string& name, Pacing& out) {
  const unsigned long long before = ProcessNanoseconds(side.process.Pid());
  const double start = Now();
  const int frames = screen.CountFrames(kRestSeconds);
  const double span = Now() - start;
  out.restFrames[name] = frames;
  out.restCores[name] = static_cast<double>(ProcessNanoseconds(side.process.Pid()) - before) * 1e-9 / span;
}

bool MeasureGame(const std::string& display, ScreenWatch& screen, Pacing& out, std::string& error) {
  Folders folders;
  Side game;
  if (!game.Start({gameBinary}, ChildEnvironment(display, folders), display, folders.root / "game.err", error)) {
    return false;
  }
  // Loaded once the window has its title text; then its entrance settles.
  const double deadline = Now() + 60.0;
  while (Now() < deadline && QOR::WindowTitle(display, game.window).empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const QOR::gcGameControls controls(
      [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
  auto pointAt = [&](const QOR::gcControlPlace& place) {
    if (!place.Valid()) return false;
    screen.MovePointer(game.x + place.x, game.y + place.y);
    return screen.WaitUntilStill(10.0);
  };
  // A click on a control once the screen stood still with the pointer over
  // it; the frames that follow until it stands still again.
  auto clickAt = [&](const QOR::gcControlPlace& place, std::vector<double>* frames, double* answer) {
    if (!pointAt(place)) {
      error = "the screen did not stand still before a click on " + place.what;
      return false;
    }
    screen.Forget();
    const double sent = screen.Click();
    std::vector<double> seen = screen.FramesUntilStill(sent + 30.0);
    if (seen.empty() || seen.front() - sent > kAnswerLimitSeconds) {
      error = "no answer to a click on " + place.what;
      return false;
    }
    if (answer) *answer = seen.front() - sent;
    if (frames) *frames = std::move(seen);
    return true;
  };
  const QOR::gcControlPlace away{1016, 760, "nothing"};
  if (!pointAt(away)) {
    error = "the title did not stand still";
    return false;
  }
  WatchRest(screen, game, "title", out);

  std::vector<double> frames;
  if (!clickAt(controls.Widget("title", 1), nullptr, nullptr) ||
      !clickAt(controls.Widget("mode_select", 2), nullptr, nullptr) || !clickAt(controls.Pack(0), nullptr, nullptr) ||
      !clickAt(controls.Level("Pack01", 0), &frames, nullptr)) {
    return false;
  }
  out.AddFlight(frames);
  out.flyIns.push_back(frames.back() - frames.front());
  if (!clickAt(controls.TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3), nullptr, nullptr) ||
      !clickAt(controls.Widget("window_tutorial_skip", 3), nullptr, nullptr)) {
    return false;
  }
  if (!pointAt(away)) {
    error = "the level did not stand still";
    return false;
  }
  WatchRest(screen, game, "level", out);

  for (int i = 0; i < kStockClicks; ++i) {
    double answer = 0.0;
    if (!clickAt(controls.Stock(), &frames, &answer)) return false;
    out.clicks.push_back(answer);
    out.AddFlight(frames);
    out.deals.push_back(frames.back() - frames.front());
  }

  if (!clickAt(controls.Widget("hud_top", 6), nullptr, nullptr)) return false;
  if (!pointAt(away)) {
    error = "the pause panel did not stand still";
    return false;
  }
  WatchRest(screen, game, "paused", out);
  if (!clickAt(controls.Widget("gameplay_pause", 2), nullptr, nullptr) ||
      !clickAt(controls.Widget("gameplay_restart_confirm", 3), &frames, nullptr)) {
    return false;
  }
  out.AddFlight(frames);
  out.flyIns.push_back(frames.back() - frames.front());
  game.process.Stop(std::chrono::seconds(5));
  return true;
}

bool MeasureBare(const std::string& display, ScreenWatch& screen, Pacing& out, std::string& error) {
  Folders folders;
  Side bare;
  const double seconds = 2.0 + kBareSeconds + kStockClicks * 0.5 + kRestSeconds + 5.0;
  if (!bare.Start({bareBinary, std::to_string(seconds)}, ChildEnvironment(display, folders), display,
                  folders.root / "bare.err", error)) {
    return false;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  screen.Forget();
  std::vector<double> frames;
  const double end = Now() + kBareSeconds;
  while (const auto frame = screen.NextFrame(end)) frames.push_back(*frame);
  out.AddFlight(frames);

  // The corner square turns at a click; the first frame where it did answers.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> wait(100, 300);
  screen.MovePointer(bare.x + 32, bare.y + 32);
  for (int i = 0; i < kStockClicks; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
    screen.Forget();
    const unsigned long before = screen.Pixel(bare.x + 32, bare.y + 32);
    const double sent = screen.Click();
    std::optional<double> answer;
    while (!answer) {
      const auto frame = screen.NextFrame(sent + kAnswerLimitSeconds);
      if (!frame) break;
      if (screen.Pixel(bare.x + 32, bare.y + 32) != before) answer = *frame - sent;
    }
    if (!answer) {
      error = "the bare window did not answer a click";
      return false;
    }
    out.clicks.push_back(*answer);
  }
  WatchRest(screen, bare, "drawing", out);
  bare.process.Stop(std::chrono::seconds(5));
  return true;
}

void Report(benchmark::State& state, const std::string& side, const Pacing& pacing) {
  state.counters[side + "_long_share"] = pacing.LongShare();
  state.counters[side + "_pauses"] = pacing.Pauses();
  state.counters[side + "_intervals"] = static_cast<double>(pacing.intervals.size());
  state.counters[side + "_fps"] = pacing.Fps();
  state.counters[side + "_click_ms"] = Median(pacing.clicks) * 1000.0;
  if (!pacing.clicks.empty()) {
    state.counters[side + "_click_min_ms"] = *std::min_element(pacing.clicks.begin(), pacing.clicks.end()) * 1000.0;
    state.counters[side + "_click_max_ms"] = *std::max_element(pacing.clicks.begin(), pacing.clicks.end()) * 1000.0;
  }
  for (const auto& [name, frames] : pacing.restFrames) state.counters[side + "_" + name + "_rest_frames"] = frames;
  for (const auto& [name, cores] : pacing.restCores) state.counters[side + "_" + name + "_rest_cores"] = cores;
  if (!pacing.flyIns.empty()) state.counters[side + "_flyin_ms"] = Median(pacing.flyIns) * 1000.0;
  if (!pacing.deals.empty()) state.counters[side + "_stock_flight_ms"] = Median(pacing.deals) * 1000.0;
  if (const char* dump = std::getenv("QOR_PACING_DUMP"); dump && *dump) {
    std::ofstream file(std::string(dump) + "." + side + ".txt", std::ios::app);
    for (double d : pacing.intervals) file << d * 1000.0 << "\n";
    std::ofstream clicks(std::string(dump) + "." + side + ".clicks.txt", std::ios::app);
    for (double d : pacing.clicks) clicks << d * 1000.0 << "\n";
  }
}

void BM_FramePacingGameVsBareWindow(benchmark::State& state) {
  QOR::JCPrivateXServer server;
  std::string error;
  if (!server.Start({"-nocursor"}, error, "1024x768x24")) {
    state.SkipWithError(error.c_str());
    return;
  }
  ScreenWatch screen;
  if (!screen.Open(server.Display(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double loadBefore = LoadAverage();
  Pacing game;
  Pacing bare;
  for (auto _ : state) {
    if (!MeasureGame(server.Display(), screen, game, error) || !MeasureBare(server.Display(), screen, bare, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  Report(state, "game", game);
  Report(state, "bare", bare);
  state.counters["load"] = (loadBefore + LoadAverage()) / 2.0;
}
// One pair (the game, then the bare window) each repetition.
BENCHMARK(BM_FramePacingGameVsBareWindow)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // "--game <binary>" measures another build of the game.
  if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) {
    gameBinary = argv[2];
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
  }
  bareBinary = (fs::path(argv[0]).parent_path() / "bare_gl_window").string();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
