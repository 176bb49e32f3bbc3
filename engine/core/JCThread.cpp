#include "engine/core/JCThread.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/JCFileError.h"
#include "engine/core/JCStatus.h"

namespace QOR {
namespace {

// The records of every thread started and not yet stopped. Kept for the whole
// life of the process (never destroyed), so a record's owner may still stop its
// thread from a static destructor at exit. Shared, so StopAll can wait for a
// thread outside the list's lock while its owner frees the record.
struct ThreadList {
  std::mutex mutex;
  std::vector<std::shared_ptr<JCThread>> records;
  std::deque<JCThread::Failure> failures;  // not yet taken by the main thread
};

ThreadList& List() {
  static ThreadList* list = new ThreadList;
  return *list;
}

thread_local JCThread* currentThread = nullptr;

void PostFailure(JCThread::Failure failure) {
  ThreadList& list = List();
  std::lock_guard<std::mutex> guard(list.mutex);
  list.failures.push_back(std::move(failure));
}

}  // namespace

JCThread::JCThread(Function function, void* argument) : function_(function), argument_(argument) {}

JCThread::~JCThread() {
  RequestStop();
  Join();
  // The last owner let go on the thread itself: it cannot wait for itself.
  if (thread_.joinable()) thread_.detach();
}

void JCThread::Body() {
  currentThread = this;
  int32_t result = 0;
  // An exception must not leave the thread (that ends the whole process at
  // once, without a word): the thread ends, and the main thread hears why.
  try {
    result = function_ ? function_(argument_) : 0;
  } catch (const JCFileError& error) {
    PostFailure({error.what(), error.path()});
    result = kStatusLoadFailed;
  } catch (const std::exception& error) {
    PostFailure({error.what(), std::string()});
    result = kStatusLoadFailed;
  } catch (...) {
    PostFailure({"Unknown error", std::string()});
    result = kStatusLoadFailed;
  }
  exitCode_.store(result);
  currentThread = nullptr;
}

JCThread* JCThread::Start(Function function, void* argument) {
  std::shared_ptr<JCThread> record(new JCThread(function, argument));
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
  std::lock_guard<std::mutex> guard(joinMutex_);
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool JCThread::StopAndJoin(JCThread* thread) {
  if (!thread || thread == currentThread) return false;
  std::shared_ptr<JCThread> record;
  {
    ThreadList& list = List();
    std::lock_guard<std::mutex> guard(list.mutex);
    auto it = std::find_if(list.records.begin(), list.records.end(),
                           [thread](const std::shared_ptr<JCThread>& r) { return r.get() == thread; });
    if (it == list.records.end()) return false;
    record = std::move(*it);
    list.records.erase(it);
  }
  record->RequestStop();
  record->Join();
  return true;
}

void JCThread::StopAll() {
  std::vector<std::shared_ptr<JCThread>> records;
  {
    ThreadList& list = List();
    std::lock_guard<std::mutex> guard(list.mutex);
    records = list.records;
  }
  // Every thread hears the request before the first wait, so they wind down together.
  for (const auto& record : records) {
    if (record.get() != currentThread) record->RequestStop();
  }
  for (const auto& record : records) {
    if (record.get() != currentThread) record->Join();
  }
}

bool JCThread::TakeFailure(Failure& failure) {
  ThreadList& list = List();
  std::lock_guard<std::mutex> guard(list.mutex);
  if (list.failures.empty()) return false;
  failure = std::move(list.failures.front());
  list.failures.pop_front();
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
