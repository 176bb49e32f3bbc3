#include "engine/core/JCThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/JCFileError.h"
#include "engine/core/JCStatus.h"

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

struct ThrowCase {
  int32_t (*body)(void*);
  std::string text;
  std::string file;
};

class ThreadExceptionTest : public ::testing::TestWithParam<ThrowCase> {};

// Regression: an exception leaving a thread's function ended the whole process
// (std::terminate) with no word to anyone. Now it ends that thread only, with
// the status of data that failed to load, and waits for the main thread.
TEST_P(ThreadExceptionTest, EndsOnlyItsThreadAndWaitsForTheMainThread) {
  JCThread::Failure failure;
  while (JCThread::TakeFailure(failure)) {
  }
  JCThread* thread = JCThread::Start(GetParam().body, nullptr);
  while (thread->GetExitCode() == JCThread::kStillRunning) std::this_thread::yield();
  EXPECT_EQ(thread->GetExitCode(), kStatusLoadFailed);
  ASSERT_TRUE(JCThread::TakeFailure(failure));
  EXPECT_EQ(failure.text, GetParam().text);
  EXPECT_EQ(failure.file, GetParam().file);
  EXPECT_FALSE(JCThread::TakeFailure(failure));  // taken once
  EXPECT_TRUE(JCThread::StopAndJoin(thread));
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, ThreadExceptionTest,
    ::testing::Values(
        ThrowCase{[](void*) -> int32_t { throw JCFileError("data/editions.plist", "Plist: Empty plist data"); },
                  "Plist: Empty plist data", "data/editions.plist"},
        ThrowCase{[](void*) -> int32_t { throw std::runtime_error("Out of bounds getRange"); },
                  "Out of bounds getRange", ""},
        ThrowCase{[](void*) -> int32_t { throw 7; }, "Unknown error", ""}));

// Shutdown waits for every engine thread before deleting what they use; the
// owners still hold their records and read the exit codes afterwards.
TEST(ThreadTest, StopAllWaitsForEveryThreadAndKeepsTheRecords) {
  std::atomic<int> passes{0};
  const size_t before = JCThread::Count();
  JCThread* first = JCThread::Start(RunUntilStopped, &passes);
  JCThread* second = JCThread::Start(RunUntilStopped, &passes);
  JCThread::StopAll();
  EXPECT_EQ(first->GetExitCode(), 5);
  EXPECT_EQ(second->GetExitCode(), 5);
  EXPECT_EQ(JCThread::Count(), before + 2);
  JCThread::StopAll();  // nothing left to wait for
  EXPECT_TRUE(JCThread::StopAndJoin(first));
  EXPECT_TRUE(JCThread::StopAndJoin(second));
  EXPECT_EQ(JCThread::Count(), before);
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
