#include "engine/core/JCThread.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <vector>

namespace QOR {
namespace {

// The records of every thread started and not yet stopped. Kept for the whole
// life of the process (never destroyed), so a record's owner may still stop its
// thread from a static destructor at exit.
struct ThreadList {
  std::mutex mutex;
  std::vector<std::unique_ptr<JCThread>> records;
};

ThreadList& List() {
  static ThreadList* list = new ThreadList;
  return *list;
}

thread_local JCThread* currentThread = nullptr;

}  // namespace

JCThread::JCThread(Function function, void* argument) : function_(function), argument_(argument) {}

JCThread::~JCThread() {
  RequestStop();
  Join();
}

void JCThread::Body() {
  currentThread = this;
  const int32_t result = function_ ? function_(argument_) : 0;
  exitCode_.store(result);
  currentThread = nullptr;
}

JCThread* JCThread::Start(Function function, void* argument) {
  std::unique_ptr<JCThread> record(new JCThread(function, argument));
  JCThread* raw = record.get();
  {
    ThreadList& list = List();
    std::lock_guard<std::mutex> guard(list.mutex);
    list.records.push_back(std::move(record));
  }
  try {
    raw->thread_ = std::thread(&JCThread::Body, raw);
  } catch (const std::system_error&) {
    raw->exitCode_.store(-1);
  }
  return raw;
}

void JCThread::RequestStop() {
  {
    std::lock_guard<std::mutex> guard(wakeMutex_);
    stopRequested_.store(true);
  }
  wake_.notify_all();
}

void JCThread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool JCThread::StopAndJoin(JCThread* thread) {
  if (!thread || thread == currentThread) return false;
  std::unique_ptr<JCThread> record;
  {
    ThreadList& list = List();
    std::lock_guard<std::mutex> guard(list.mutex);
    auto it = std::find_if(list.records.begin(), list.records.end(),
                           [thread](const std::unique_ptr<JCThread>& r) { return r.get() == thread; });
    if (it == list.records.end()) return false;
    record = std::move(*it);
    list.records.erase(it);
  }
  record->RequestStop();
  record->Join();
  return true;
}

bool JCThread::StopRequested() { return currentThread && currentThread->stopRequested_.load(); }

bool JCThread::SleepUnlessStopped(uint32_t ms) {
  JCThread* self = currentThread;
  if (!self) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return false;
  }
  std::unique_lock<std::mutex> lock(self->wakeMutex_);
  self->wake_.wait_for(lock, std::chrono::milliseconds(ms), [self] { return self->stopRequested_.load(); });
  return self->stopRequested_.load();
}

size_t JCThread::Count() {
  ThreadList& list = List();
  std::lock_guard<std::mutex> guard(list.mutex);
  return list.records.size();
}

}  // namespace QOR
