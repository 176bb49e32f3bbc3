#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/JCLock.h"

namespace QOR {

// A thread record. Every record started is listed in one global list, which
// owns it until JCThread::StopAndJoin frees it. Threads are never killed: a
// thread is asked to stop and joined. Its body sees the request through
// JCThread::StopRequested or JCThread::SleepUnlessStopped.
//
// An exception that leaves a thread's function ends that thread only: it is
// caught, the thread's exit code becomes -112 (data failed to load), and the
// failure waits in a process-wide queue for the main thread (JCThread::TakeFailure),
// which tells the player (JCApplication).
class JCThread {
 public:
  using Function = int32_t (*)(void* argument);

  // Exit code while the thread runs (the Win32 "still active").
  static constexpr int32_t kStillRunning = 259;

  // What ended a thread by an exception.
  struct Failure {
    std::string text;  // the exception's text
    std::string file;  // the resource key of the file being read (JCFileError); empty when unknown
  };

  // Starts function(argument) on a new thread; its result becomes the exit code.
  // Answers the record (owned by the list). When the thread cannot be created the
  // record is listed without a thread and its exit code reads -1.
  static JCThread* Start(Function function, void* argument);

  // Asks the thread to stop, waits until it has ended, removes the record from
  // the list and frees it. Answers false (and frees nothing) for a record not in
  // the list; a null record answers false. Must not be called from the thread itself.
  static bool StopAndJoin(JCThread* thread);

  // Asks every listed thread to stop, then waits until each has ended; the
  // calling thread's own record is skipped. The records stay listed (their
  // owners free them with StopAndJoin, and can still read their exit codes).
  // Called before the engine destroys what threads use: at shutdown, after the
  // start function returned, and before the process is ended from inside the loop.
  static void StopAll();

  // Takes the oldest failure not yet taken; false when there is none.
  static bool TakeFailure(Failure& failure);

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

  std::mutex joinMutex_;  // two threads never join the same thread at once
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
