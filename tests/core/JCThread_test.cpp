#include "engine/core/JCThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace QOR {
namespace {

std::atomic<bool> release{false};

int32_t WaitForRelease(void* argument) {
  while (!release.load()) std::this_thread::yield();
  return *static_cast<int32_t*>(argument);
}

int32_t RunUntilStopped(void* argument) {
  auto* passes = static_cast<std::atomic<int>*>(argument);
  while (!JCThread::SleepUnlessStopped(1000)) ++*passes;
  return 5;
}

TEST(ThreadTest, ExitCodeIs259WhileRunningThenTheFunctionsResult) {
  release = false;
  int32_t result = 42;
  const size_t before = JCThread::Count();
  JCThread* thread = JCThread::Start(WaitForRelease, &result);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(JCThread::Count(), before + 1);
  EXPECT_EQ(thread->GetExitCode(), JCThread::kStillRunning);
  EXPECT_EQ(thread->GetExitCode(), 259);
  EXPECT_EQ(thread->GetFunction(), &WaitForRelease);
  EXPECT_EQ(thread->GetArgument(), &result);
  release = true;
  while (thread->GetExitCode() == JCThread::kStillRunning) std::this_thread::yield();
  EXPECT_EQ(thread->GetExitCode(), 42);
  // A thread that ended by itself keeps its record until it is stopped.
  EXPECT_EQ(JCThread::Count(), before + 1);
  EXPECT_TRUE(JCThread::StopAndJoin(thread));
  EXPECT_EQ(JCThread::Count(), before);
}

// Regression: threads used to be killed at shutdown, whatever they held; now
// they are asked to stop and joined.
TEST(ThreadTest, StopAndJoinWakesASleepingThreadAndWaitsForIt) {
  std::atomic<int> passes{0};
  const size_t before = JCThread::Count();
  JCThread* thread = JCThread::Start(RunUntilStopped, &passes);
  EXPECT_TRUE(JCThread::StopAndJoin(thread));
  EXPECT_EQ(JCThread::Count(), before);
  EXPECT_FALSE(JCThread::StopAndJoin(thread));  // already gone
  EXPECT_FALSE(JCThread::StopAndJoin(nullptr));
}

TEST(ThreadTest, StopIsSeenOnlyByTheThreadsOwnBody) {
  EXPECT_FALSE(JCThread::StopRequested());
  EXPECT_FALSE(JCThread::SleepUnlessStopped(0));
}

TEST(ThreadTest, CriticalSectionIsARecursiveLockWithTryLock) {
  JCLock lock;
  JCLock& ready = InitCriticalSection(lock);
  EXPECT_EQ(&ready, &lock);
  ready.Lock();
  EXPECT_TRUE(ready.TryLock());  // the same thread may take it again
  bool otherGotIt = true;
  std::thread other([&] { otherGotIt = lock.TryLock(); });
  other.join();
  EXPECT_FALSE(otherGotIt);
  ready.Unlock();
  ready.Unlock();
  std::thread again([&] {
    otherGotIt = lock.TryLock();
    if (otherGotIt) lock.Unlock();
  });
  again.join();
  EXPECT_TRUE(otherGotIt);
}

}  // namespace
}  // namespace QOR
