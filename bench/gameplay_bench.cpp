// CPU per frame of a level: the gameplay's update (board, HUD, multiplier)
// and its draw on the recording device, over the shipped data, headless.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/JCParticles.h"
#include "engine/media/JCRenderer.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcLevelDriver.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace {

using namespace QOR;

// The globals over the shipped data for one edition, headless, with a renderer
// on the recording device (the gameplay tests build the same world).
class BenchWorld {
 public:
  // False from Ok() when any part of the set-up failed; Error() says which.
  // `sourceDir` holds the shipped Resources/.
  // `beforeInit` may install factories on the globals before they start.
  BenchWorld(const std::string& edition, const std::string& sourceDir,
                const std::function<void(gcGlobals&)>& beforeInit = {}) {
    namespace fs = std::filesystem;
    static int serial = 0;
    root_ = fs::temp_directory_path() /
            ("qor_gameplay_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Resources");
    fs::create_directories(root_ / "home");
    const fs::path shipped = fs::path(sourceDir) / "Resources";
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() == "game.plist") continue;
      fs::create_directory_symlink(entry.path(), root_ / "Resources" / entry.path().filename());
    }
    {
      std::ifstream in(shipped / "game.plist", std::ios::binary);
      std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string from = "<key>edition</key>\n\t<string>";
      const size_t at = settings.find(from);
      if (at == std::string::npos) {
        error_ = "game.plist names no edition";
        return;
      }
      const size_t end = settings.find("</string>", at + from.size());
      settings.replace(at + from.size(), end - at - from.size(), edition);
      std::ofstream out(root_ / "Resources" / "game.plist", std::ios::binary | std::ios::trunc);
      out << settings;
    }
    setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);

    renderer_ = std::make_unique<JCRenderer>([this](void*, std::string&) {
      auto made = std::make_unique<JCRecordingDevice>();
      device_ = made.get();
      return std::unique_ptr<JIGraphicsDevice>(std::move(made));
    });
    if (renderer_->Init(nullptr, 0.1f, 0.0f) != 1) {
      error_ = "no recording renderer";
      return;
    }
    PublishRenderer(renderer_.get());
    JCFileSystem::Instance().Init(root_.string());
    repository_ = std::make_unique<JCResourceRepository>();
    Repository = repository_.get();
    repository_->AddMainRepository();
    for (const char* group : {"data/share/main/other", "data/share/image/gui", "data/share/image/cards",
                              "data/share/image/title", "data/share/font", "data/share/fx", "data/en"})
      repository_->AddGroup(group);
    RegisterGuiTypes();
    RegisterWindowTypes();
    RegisterParticleTypes();

    gcGlobals& globals = gcGlobals::Instance();
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    globals.SetDesktopSize([](int32_t& w, int32_t& h) {
      w = 1024;
      h = 768;
    });
    if (beforeInit) beforeInit(globals);
    if (!globals.Init("game.plist")) {
      error_ = "globals refused edition " + edition;
      return;
    }
    if (pugi::xml_document* strings = repository_->AcquireXml("data/en strings.xml")) {
      globals.GetStringTable()->LoadWorkbook(*strings, 0, 0);
      repository_->ReleaseByData(strings);
    }
    globals.GetPackList()->Load(JCFileSystem::Instance().GetResourcesFolder());
    globals.SetPlayer(&player_);
    player_.LoadCardFaces();
    sheet_.SetTexture(player_.GetCardFaces());
  }

  ~BenchWorld() {
    gcGlobals& globals = gcGlobals::Instance();
    globals.SetPlayer(nullptr);
    globals.Shutdown();
    globals.SetTutorialFactory({});
    globals.SetGameFactory({});
    Repository = nullptr;
    repository_.reset();
    PublishRenderer(nullptr);
    renderer_.reset();
    FrameTime = 0.0f;
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  gPlayer_Solitaire& Player() { return player_; }
  gcCardSheet& Sheet() { return sheet_; }
  JCRecordingDevice* Device() const { return device_; }
  JCRenderer& Renderer() { return *renderer_; }

 private:
  std::filesystem::path root_;
  std::string error_;
  std::unique_ptr<JCRenderer> renderer_;
  JCRecordingDevice* device_ = nullptr;
  std::unique_ptr<JCResourceRepository> repository_;
  gPlayer_Solitaire player_;
  gcCardSheet sheet_;
};



struct Level {
  explicit Level(const char* edition) : world(edition, QOR_SOURCE_DIR) {
    if (!world.Ok()) return;
    gameplay = std::make_unique<gcGameplay>(&world.Sheet());
    gameplay->Prepare();
    driver = std::make_unique<gcLevelDriver>(*gameplay);
    loaded = driver->Load("Pack03 level01.xml", 1, 2, 0);  // 28 cards, a stock of 24, three passes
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
