// The game's start, in process, on the shipped data tree: from the start of
// the game's own start-up (callbacks, application, window, renderer, the
// globals, the loader thread) to the end of the first frame that shows the
// title, with the splash skipped by a key press as a player would. Each
// repetition starts the game and tears it down again; the save folder is a
// temporary one, made anew each time (a first start). Reports the time and the
// process's peak memory. Run under xvfb-run (a real window and GL device).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/gui/JCWindowManager.h"
#include "game/app/GameMain.h"
#include "game/shell/gcGlobals.h"

namespace {

namespace fs = std::filesystem;

double PeakMemoryMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool TitleShown() {
  QOR::JCWindowManager* windows = QOR::gcGlobals::Instance().GetWindowManager();
  return QOR::GetGameState() == 1 && windows && windows->FindOpenWindow("title");
}

void BM_StartToTitle(benchmark::State& state) {
  const fs::path home = fs::temp_directory_path() / "qor_game_start_bench";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(home);
    QOR::JCFileSystem::Instance().Init(QOR_SOURCE_DIR);
    state.ResumeTiming();

    QOR::JCApplication& application = QOR::JCApplication::Instance();
    QOR::Application = &application;
    QOR::ResetGameStart();
    QOR::InstallGame();
    QOR::InstallGameCallbacks();
    if (application.Init(std::string()) < 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    application.settings.running = 1;
    frames = 0;
    bool skipped = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!TitleShown() && std::chrono::steady_clock::now() < limit) {
      if (application.RunOneFrame() == 1) ++frames;
      // The splash goes at the first key, as soon as loading lets a frame run.
      if (!skipped && frames > 0) skipped = QOR::OnAppPress(27) == 1;
    }
    // The frame that shows the title has been drawn when the state turned; one
    // more draws it with the title's first update.
    application.RunOneFrame();
    state.PauseTiming();
    if (!TitleShown()) {
      state.SkipWithError("the title never showed");
      return;
    }
    QOR::OnAppExit();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["peak_MB"] = PeakMemoryMB();
  fs::remove_all(home);
}
BENCHMARK(BM_StartToTitle)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
