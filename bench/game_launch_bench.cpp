// The start of the real game as a player sees it, measured from outside: the
// built `solitaire` binary on an X server of its own, a key pressed as soon as
// its window shows its first frame (the splash goes at the first key), and the
// clock stopped when the window gets its title text, which the game sets in
// the frame where loading ends and the title takes the screen (the title's
// first frame is drawn at the next frame, a sixtieth of a second later at
// most). The key waits for the first frame as the in-process start benchmark's
// does: before it a player has nothing yet to skip. Each repetition is a first
// start: a new save folder and a new run-time folder. Reports the wall time
// from the launch to the title, the times to the window's mapping and to its
// first frame on the way, and the game's peak memory at the title. Needs Xvfb
// and xdotool; run from anywhere (the game runs in the source tree, beside its
// Resources/).
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/testing/JCChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The window's name as its owner set it (WM_NAME or the UTF-8 _NET_WM_NAME).
std::string WindowName(Display* x, Window window) {
  std::string name;
  XTextProperty text{};
  for (Atom atom : {XInternAtom(x, "_NET_WM_NAME", False), XA_WM_NAME}) {
    if (XGetTextProperty(x, window, &text, atom) && text.value) {
      name.assign(reinterpret_cast<const char*>(text.value), text.nitems);
      XFree(text.value);
      if (!name.empty()) return name;
    }
  }
  return name;
}

// The next X event, waiting at most until the deadline; false when none came.
bool NextEvent(Display* x, XEvent& event, Clock::time_point deadline) {
  while (!XPending(x)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(x), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  XNextEvent(x, &event);
  return true;
}

// True once the window shows something: the root is black (-br) and so is a
// newly mapped window, while the loading screen's first frame is the splash
// on its dark blue back.
bool FirstFrameShown(Display* x, Window window) {
  XImage* row = XGetImage(x, window, 0, 384, 1024, 1, AllPlanes, ZPixmap);
  if (!row) return false;
  bool shown = false;
  for (int column = 0; column < 1024 && !shown; column += 8) shown = (XGetPixel(row, column, 0) & 0xFFFFFFu) != 0;
  XDestroyImage(row);
  return shown;
}

// Errors of requests about a window that has just gone are no reason to end.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void BM_LaunchToTitle(benchmark::State& state) {
  // A black root (-br) on a screen the size of the window: the first frame
  // is told from the window's first picture that is not black.
  QOR::JCPrivateXServer server;
  std::string error;
  if (!server.Start({"-br"}, error, "1024x768x24")) {
    state.SkipWithError(error.c_str());
    return;
  }
  Display* x = XOpenDisplay(server.Display().c_str());
  if (!x) {
    state.SkipWithError("no connection to the private X server");
    return;
  }
  XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, SubstructureNotifyMask);
  const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
  const fs::path base = fs::temp_directory_path() / ("qor_game_launch_bench_" + std::to_string(getpid()));
  double toWindow = 0.0;
  double toFrame = 0.0;
  double peak = 0.0;
  for (auto _ : state) {
    fs::remove_all(base);
    fs::create_directories(base / "home");
    fs::create_directories(base / "run");
    fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> environment =
        QOR::JCChildProcess::Environment({{"DISPLAY", server.Display()},
                                          {"XDG_DATA_HOME", (base / "home").string()},
                                          {"XDG_RUNTIME_DIR", (base / "run").string()}});
    XSync(x, True);  // what an earlier run left in the queue is not this one's
    QOR::JCChildProcess game;
    QOR::JCChildProcess::Options options;
    options.workingDirectory = QOR_SOURCE_DIR;
    const auto launched = Clock::now();
    if (!game.Start({QOR_GAME_BINARY}, environment, options, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const auto deadline = launched + std::chrono::seconds(60);
    Window window = 0;
    bool pressed = false;
    bool titled = false;
    XEvent event;
    while (!titled && Clock::now() < deadline) {
      // Until the first frame shows, the window is looked at every few
      // milliseconds between events.
      const auto wait = window && !pressed ? std::min(deadline, Clock::now() + std::chrono::milliseconds(3)) : deadline;
      if (!NextEvent(x, event, wait)) {
        if (window && !pressed && FirstFrameShown(x, window)) {
          toFrame = std::chrono::duration<double>(Clock::now() - launched).count();
          // The pointer is put over the window, which then has the keyboard
          // (no window manager here), and the splash goes at the key.
          const std::string id = std::to_string(window);
          pressed = QOR::JCChildProcess::Run({"xdotool", "mousemove", "--window", id, "512", "384", "key", "Escape"},
                                             environment, std::chrono::seconds(60), nullptr, error) == 0;
          if (!pressed) break;
        }
        continue;
      }
      if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect) {
        window = event.xmap.window;
        toWindow = std::chrono::duration<double>(Clock::now() - launched).count();
        XSelectInput(x, window, PropertyChangeMask);
        titled = !WindowName(x, window).empty();
      } else if (event.type == PropertyNotify && event.xproperty.window == window &&
                 (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == netName)) {
        titled = !WindowName(x, window).empty();
      }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - launched).count();
    if (!titled) {
      state.SkipWithError(!window    ? "the game's window never appeared"
                          : !pressed ? "no key could be pressed at the first frame"
                                     : "the game never finished loading");
      break;
    }
    state.SetIterationTime(elapsed);
    peak = game.PeakMemoryMB();
    game.Stop(std::chrono::seconds(5));
  }
  state.counters["to_window_ms"] = toWindow * 1000.0;
  state.counters["to_first_frame_ms"] = toFrame * 1000.0;
  state.counters["peak_MB"] = peak;
  XCloseDisplay(x);
  fs::remove_all(base);
}
BENCHMARK(BM_LaunchToTitle)->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
