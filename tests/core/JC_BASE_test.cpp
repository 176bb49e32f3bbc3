// The message base and the loader thread base.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <type_traits>

#include "engine/core/JC_BASE.h"
#include "engine/core/JC_LOADER.h"
#include "engine/core/JCStatus.h"

using namespace QOR;

namespace {

// Answers an update by counting ticks, returning kStatusFinished from the third one on; a
// set-position stores its first argument and answers 1; any other message answers 0.
class Timer : public JC_BASE {
 public:
  int32_t OnMessage(int32_t message, float a, float, float, void*) override {
    switch (message) {
      case kMsgUpdate: return ++ticks >= 3 ? kStatusFinished : 0;
      case kMsgSetPosition: x = a; return 1;
      default: return 0;
    }
  }
  int ticks = 0;
  float x = 0.0f;
};

TEST(JC_BASE, Defaults) {
  Timer timer;
  EXPECT_EQ(timer.name, "nonamed");
  EXPECT_EQ(timer.lastName, "nolastname");
  // The default id is checked twice: as a number, and as its four bytes copied out in memory
  // order.
  EXPECT_EQ(timer.id, 0x64696F6E);
  char bytes[4] = {};
  std::memcpy(bytes, &timer.id, 4);
  EXPECT_EQ(std::string(bytes, 4), "noid");
  EXPECT_EQ(timer.priority, 0.0f);
  EXPECT_EQ(timer.ownerList, nullptr);
  EXPECT_EQ(timer.updateFlag, 1);
  EXPECT_EQ(timer.drawFlag, 1);
  EXPECT_TRUE(timer.list.empty());
}

TEST(JC_BASE, UnknownMessagesAnswerZeroAndChangeNothing) {
  Timer timer;
  EXPECT_EQ(timer.OnMessage(kMsgRefresh, 1, 2, 3, nullptr), 0);
  EXPECT_EQ(timer.OnMessage(999, 1, 2, 3, nullptr), 0);
  EXPECT_EQ(timer.ticks, 0);
  EXPECT_EQ(timer.OnMessage(kMsgSetPosition, 5, 6, 0, nullptr), 1);
  EXPECT_EQ(timer.x, 5.0f);
  EXPECT_EQ(timer.OnMessage(kMsgUpdate, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(timer.OnMessage(kMsgUpdate, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(timer.OnMessage(kMsgUpdate, 0, 0, 0, nullptr), kStatusFinished);
}

// A loader whose work waits for the main thread's go-ahead, or for a stop.
class TestLoader : public JC_LOADER {
 public:
  // Work is handed to the base and casts its argument back to a TestLoader.
  TestLoader() : JC_LOADER(&Work) {}
  // Stopping here ends the thread before go and stopped, which Work still reads, are destroyed.
  ~TestLoader() override { StopThread(); }
  void Draw() override {}
  void Update() override {}

  static int32_t Work(void* argument) {
    auto* self = static_cast<TestLoader*>(argument);
    // Progress 10 marks that the work has begun; the tests wait for it before going on.
    self->SetProgress(10);
    while (!self->go.load()) {
      // A stop request ends the wait at once, records that it was seen and returns kStatusFinished
      // instead of 0.
      if (JCThread::SleepUnlessStopped(1)) {
        self->stopped->store(true);
        return kStatusFinished;
      }
    }
    // Progress reaches 100 only after go, so IsFinished stays false until the main thread allows
    // it.
    for (int32_t p = 11; p <= 100; ++p) self->SetProgress(p);
    return 0;
  }

  std::atomic<bool> go{false};
  std::atomic<bool>* stopped = nullptr;
};

TEST(JC_LOADER, FinishedAtOneHundred) {
  TestLoader loader;
  // No thread exists yet, so the code reads 0, not kStillRunning.
  EXPECT_EQ(loader.GetThreadExitCode(), 0);  // before Start
  loader.SetProgress(99);
  EXPECT_FALSE(loader.IsFinished());
  loader.SetProgress(100);
  EXPECT_TRUE(loader.IsFinished());
  loader.SetProgress(150);
  EXPECT_TRUE(loader.IsFinished());
}

// Regression: the progress was a plain integer written by the loading thread and
// read by the main thread.
TEST(JC_LOADER, ProgressOfTheLoadingThreadIsSeenByTheMainThread) {
  static_assert(std::is_same_v<decltype(std::declval<JC_LOADER&>().GetProgress()), int32_t>);
  std::atomic<bool> stopped{false};
  TestLoader loader;
  loader.stopped = &stopped;
  loader.Start();
  while (loader.GetProgress() < 10) JCThread::SleepUnlessStopped(1);
  // Work is held at 10 until go is set, so its thread is still running here.
  EXPECT_EQ(loader.GetThreadExitCode(), JCThread::kStillRunning);
  loader.go.store(true);
  while (!loader.IsFinished()) JCThread::SleepUnlessStopped(1);
  EXPECT_EQ(loader.GetProgress(), 100);
  while (loader.GetThreadExitCode() == JCThread::kStillRunning) JCThread::SleepUnlessStopped(1);
  // Exit code 0 with stopped still false shows the work ran to its end without a stop request.
  EXPECT_EQ(loader.GetThreadExitCode(), 0);
  EXPECT_FALSE(stopped.load());
}

// Regression: destroying a loader whose thread still ran killed the thread.
TEST(JC_LOADER, DestroyingARunningLoaderStopsAndJoinsItsThread) {
  std::atomic<bool> stopped{false};
  // The count lets the end check that the thread's record is gone, not only that the work
  // returned.
  const std::size_t threadsBefore = JCThread::Count();
  {
    TestLoader loader;
    loader.stopped = &stopped;
    loader.Start();
    while (loader.GetProgress() < 10) JCThread::SleepUnlessStopped(1);
  }
  EXPECT_TRUE(stopped.load());  // the work saw the request and returned by itself
  EXPECT_EQ(JCThread::Count(), threadsBefore);
}

}  // namespace
