#pragma once

#include <mutex>

namespace QOR {

// A recursive lock: the thread that holds it may take it again. TryLock never
// waits. Also meets the standard Lockable requirements, so std::lock_guard and
// std::unique_lock work on it.
class JCLock {
 public:
  JCLock() = default;
  JCLock(const JCLock&) = delete;
  JCLock& operator=(const JCLock&) = delete;

  void Lock() { mutex_.lock(); }
  // True when the lock was taken; false at once when another thread holds it.
  bool TryLock() { return mutex_.try_lock(); }
  void Unlock() { mutex_.unlock(); }

  void lock() { Lock(); }
  bool try_lock() { return TryLock(); }
  void unlock() { Unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace QOR
