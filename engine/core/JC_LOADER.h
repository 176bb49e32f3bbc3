#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/JCThread.h"
#include "engine/platform/JCLock.h"

namespace QOR {

// The base of a background loader: it owns the loading thread, a progress value
// that the thread raises to 100, and the draw and update slots the main thread
// calls while loading runs. The progress is the one value both threads share.
class JC_LOADER {
 public:
  // The procedure runs on the loading thread with the loader as its argument;
  // it should look at JCThread::StopRequested() between steps.
  explicit JC_LOADER(JCThread::Function procedure);
  JC_LOADER(const JC_LOADER&) = delete;
  JC_LOADER& operator=(const JC_LOADER&) = delete;
  // Asks a running thread to stop and joins it; never kills it.
  virtual ~JC_LOADER();

  // Starts the loading thread (once).
  virtual void Start();
  // Progress 100 or more.
  virtual bool IsFinished();
  virtual void Draw() = 0;
  virtual void Update() = 0;

  // Called from the loading thread, 0 to 100.
  void SetProgress(int32_t value) { progress_.store(value, std::memory_order_release); }
  int32_t GetProgress() const { return progress_.load(std::memory_order_acquire); }

  // 259 while the thread runs, its result once it ended; 0 before Start and
  // once the thread was stopped and joined.
  int32_t GetThreadExitCode() const;

 protected:
  // Asks the thread to stop and waits for it. A derived loader whose procedure
  // uses its own members calls this first in its destructor, before they go.
  void StopThread();

  JCLock criticalSection;        // for the derived loader
  uint32_t reserved = 0;
  std::vector<void*> list;

 private:
  std::atomic<int32_t> progress_{0};
  JCThread::Function procedure_ = nullptr;
  JCThread* thread_ = nullptr;  // the record, owned by the thread list until StopAndJoin
};

}  // namespace QOR
