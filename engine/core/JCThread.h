#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/platform/JCLock.h"

namespace QOR {

// A thread record. Every record started is listed in one global list, which
// owns it until JCThread::StopAndJoin frees it. Threads are never killed: a
// thread is asked to stop and joined. Its body sees the request through
// JCThread::StopRequested or JCThread::SleepUnlessStopped.
class JCThread {
 public:
  using Function = int32_t (*)(void* argument);

  // Exit code while the thread runs (the Win32 "still active").
  static constexpr int32_t kStillRunning = 259;

  // Starts function(argument) on a new thread; its result becomes the exit code.
  // Answers the record (owned by the list). When the thread cannot be created the
  // record is listed without a thread and its exit code reads -1.
  static JCThread* Start(Function function, void* argument);

  // Asks the thread to stop, waits until it has ended, removes the record from
  // the list and frees it. Answers false (and frees nothing) for a record not in
  // the list; a null record answers false. Must not be called from the thread itself.
  static bool StopAndJoin(JCThread* thread);

  // For the body of a thread started here: true once its stop was requested.
  // False on any other thread.
  static bool StopRequested();
  // For the body of a thread started here: sleeps up to ms, waking at once on a
  // stop request; answers StopRequested(). On another thread simply sleeps.
  static bool SleepUnlessStopped(uint32_t ms);

  // Number of records in the list.
  static size_t Count();

  // The exit code: 259 while running, the function's result once it returned,
  // -1 when there is no thread.
  int32_t GetExitCode() const { return exitCode_.load(); }

  // Asks the thread to stop without waiting.
  void RequestStop();

  Function GetFunction() const { return function_; }
  void* GetArgument() const { return argument_; }

  ~JCThread();
  JCThread(const JCThread&) = delete;
  JCThread& operator=(const JCThread&) = delete;

 private:
  JCThread(Function function, void* argument);
  void Body();
  void Join();

  Function function_ = nullptr;
  void* argument_ = nullptr;
  std::atomic<int32_t> exitCode_{kStillRunning};
  std::atomic<bool> stopRequested_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

// Makes the lock ready and answers it; a JCLock is ready once constructed, so
// this only keeps the loader's start-up readable.
inline JCLock& InitCriticalSection(JCLock& lock) { return lock; }

}  // namespace QOR
