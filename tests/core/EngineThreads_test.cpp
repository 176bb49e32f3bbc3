// Engine threads at the edges of a run: a loader still reading when the window
// closes, and a thread that dies of an exception.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEditionStore.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JCThread.h"
#include "engine/core/JC_LOADER.h"
#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {
namespace {

constexpr const char* kFontList = "data/share/font fonts.xml";
constexpr const char* kBrokenXml = "data/share/font broken.xml";

// The resources folder of the core fixtures, read in place (nothing here writes).
void UseFixtureResources() {
  JCFileSystem::Instance().Init(std::string(QOR_TEST_SOURCE_DIR) + "/tests/core/fixtures");
}

// A long load: reads the font list from the repository again and again, parsing
// it anew each time, until it is asked to stop.
class LongLoader final : public JC_LOADER {
 public:
  explicit LongLoader(JCResourceRepository& repository) : JC_LOADER(&Work), repository_(repository) {}
  ~LongLoader() override { StopThread(); }
  void Draw() override {}
  void Update() override {}

  std::atomic<int> passes{0};

 private:
  static int32_t Work(void* argument) {
    auto* self = static_cast<LongLoader*>(argument);
    self->SetProgress(10);
    while (!JCThread::StopRequested()) {
      // A file that is not there is passed over, as optional data is.
      if (self->repository_.AcquireXml(kFontList)) self->repository_.ReleaseByKey(kFontList);
      self->repository_.ReleaseUnused();
      self->passes.fetch_add(1);
    }
    return kStatusOk;
  }

  JCResourceRepository& repository_;
};

// The game's side of a run that is closed while it loads, as the game shell does
// it: the init callback starts the loader; the close either ends the process at
// once (the registrar's QOR::ExitApplication) or only ends the loop, after which
// the end-of-run callback leaves everything standing because loading has not
// finished, and the start function returns.
LongLoader* loader = nullptr;
bool closeEndsTheProcess = false;

int32_t StartLoading(uint32_t) {
  if (Repository->AddRepository("") != kStatusOk || Repository->AddRepository("data/share/font") != kStatusOk) {
    return kStatusLoadFailed;
  }
  loader = new LongLoader(*Repository);
  loader->Start();
  return kStatusOk;
}

int32_t EndLoop(uint32_t) {
  JCApplication::Instance().settings.running = 0;
  return kStatusOk;
}

int32_t EndRun(uint32_t) {
  if (loader && !loader->IsFinished()) return kStatusOk;  // no tear-down while loading
  return JCApplication::Instance().Shutdown();
}

int32_t StartAndCloseWhileLoading(uint32_t) {
  JCApplication& application = JCApplication::Instance();
  Application = &application;
  InitCallback = JCCallback::Create(StartLoading, nullptr, 0);
  RunEndCallback = JCCallback::Create(EndRun, nullptr, 0);
  CloseCallback = JCCallback::Create(closeEndsTheProcess ? ExitApplication : EndLoop, nullptr, 0);
  if (application.Init("Loading") != kStatusOk) return kExitRefused;
  application.settings.logicRate = 0;
  application.settings.drawRate = 0;
  while (loader->GetProgress() < 10) std::this_thread::yield();
  auto* platform = static_cast<JCTestPlatform*>(&PlatformBackend());
  JS_PLATFORM_EVENT close;
  close.kind = JS_PLATFORM_EVENT::Kind::Close;
  platform->PushEvent(close);
  application.Run();
  return kExitNormal;
}

// Static objects made before the application are destroyed after it, at the
// very end of the process. By then every engine thread must have ended: a loader
// still running here reads a repository that is gone (or waits forever on its lock).
struct AfterTheApplication {
  ~AfterTheApplication() {
    if (loader && loader->GetThreadExitCode() == JCThread::kStillRunning) {
      std::fputs("the loader still ran after the engine was torn down\n", stderr);
      std::_Exit(3);
    }
  }
};

// The whole process from main to its end: the start function's result becomes
// the status, and static objects (the application among them) are destroyed.
[[noreturn]] void RunTheProcess(bool exitOnClose) {
  static AfterTheApplication afterTheApplication;
  new JCTestPlatform;  // installed for the rest of the process
  UseFixtureResources();
  closeEndsTheProcess = exitOnClose;
  StartCallback = JCCallback::Create(StartAndCloseWhileLoading, nullptr, 0);
  const char* arguments[] = {"game"};
  std::exit(ToProcessStatus(RunMain(1, arguments)));
}

// Regression: closing the window while the loader read the repository tore the
// engine down under it at process exit (the application's destructor shut
// everything down while the loader thread still ran): a use after free in about
// four runs of ten. Run many times, under AddressSanitizer.
TEST(EngineThreadsDeathTest, ClosingTheWindowDuringALongLoadEndsTheProcessCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int run = 0; run < 10; ++run) {
    EXPECT_EXIT(RunTheProcess(false), ::testing::ExitedWithCode(0), "") << "loop ended by the game, run " << run;
    EXPECT_EXIT(RunTheProcess(true), ::testing::ExitedWithCode(ToProcessStatus(kExitRefused)), "")
        << "process ended by the close message, run " << run;
  }
}

// Regression: Shutdown deleted the repository while a loader still read it.
TEST(EngineThreadsTest, ShutdownStopsALoaderStillRunningBeforeDeletingWhatItUses) {
  JCTestPlatform platform;
  UseFixtureResources();
  JCApplication& application = JCApplication::Instance();
  application.Init("Loading");
  ASSERT_EQ(StartLoading(0), kStatusOk);
  while (loader->passes.load() < 3) std::this_thread::yield();
  EXPECT_EQ(application.Shutdown(), kStatusOk);
  EXPECT_EQ(loader->GetThreadExitCode(), kStatusOk);  // it saw the request and returned
  EXPECT_EQ(Repository, nullptr);
  delete loader;
  loader = nullptr;
}

// A loader whose work parses a property list that is not well formed.
class MalformedLoader final : public JC_LOADER {
 public:
  explicit MalformedLoader(JCResourceRepository& repository) : JC_LOADER(&Work), repository_(repository) {}
  ~MalformedLoader() override { StopThread(); }
  void Draw() override {}
  void Update() override {}

 private:
  static int32_t Work(void* argument) {
    auto* self = static_cast<MalformedLoader*>(argument);
    self->SetProgress(10);
    JCEditionStore editions;
    editions.Load(self->repository_, kBrokenXml, "");
    self->SetProgress(100);
    return kStatusOk;
  }

  JCResourceRepository& repository_;
};

[[noreturn]] void LoadAMalformedPlistOnALoaderThread() {
  UseFixtureResources();
  auto* repository = new JCResourceRepository;
  repository->AddRepository("");
  repository->AddRepository("data/share/font");
  auto* failing = new MalformedLoader(*repository);
  failing->Start();
  // The main thread goes on ticking; the failure reaches it there.
  JCApplication& application = JCApplication::Instance();
  application.settings.logicRate = 0;
  for (int tick = 0; tick < 100000; ++tick) {
    application.LogicTick();
    std::this_thread::yield();
  }
  std::exit(0);
}

// Regression: an exception leaving an engine thread (a malformed property list
// read on the loader thread) aborted the process with no word to the player.
// The player now gets what a malformed configuration file gives: a box that
// names the file, and the status of -1.
TEST(EngineThreadsDeathTest, AMalformedPlistOnTheLoaderThreadEndsLikeAMalformedFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("QOR_MESSAGE_BOX", "print", 1);  // the box goes to stderr
  EXPECT_EXIT(LoadAMalformedPlistOnALoaderThread(), ::testing::ExitedWithCode(255),
              "\\[data/share/font broken\\.xml\\] .*\"data/share/font broken\\.xml\"");
}

}  // namespace
}  // namespace QOR
