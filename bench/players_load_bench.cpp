// Loading a hand-edited players file of many players of one name, each of
// whom plays on under a name of its own ("Ann", "Ann (2)", ...): the time the
// loading screen waits for it.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/shell/JCPlayerManager.h"

namespace {

// A folder of its own holding a players file of `count` players named "Ann".
class PlayersFolder {
 public:
  explicit PlayersFolder(int count) {
    char pattern[] = "/tmp/qor_players_bench_XXXXXX";
    path_ = ::mkdtemp(pattern) ? pattern : "";
    std::string content = "<Players current=\"Ann\">";
    for (int i = 0; i < count; ++i) content += "<player name=\"Ann\"/>";
    content += "</Players>";
    std::ofstream(path_ + "/players.xml", std::ios::binary) << content;
  }
  ~PlayersFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_LoadPlayersOfOneName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PlayersFolder folder(count);
  for (auto _ : state) {
    state.PauseTiming();
    // Each load keeps a copy of the file as it was: none is left from the last.
    std::filesystem::remove(folder.Path() + "/players.xml.unreadable-1");
    auto manager = std::make_unique<QOR::JCPlayerManager>();
    manager->SetNotifier([](const std::string&) {});
    state.ResumeTiming();
    manager->Load(folder.Path());
    benchmark::DoNotOptimize(manager->GetPlayerCount());
    state.PauseTiming();
    manager.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_LoadPlayersOfOneName)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
