#pragma once

#include <string>

namespace QOR {

// Keeps a second instance of the program from running. Acquire is one atomic
// try: an exclusive, non-blocking lock on the file "<name>.lock" in a folder
// that only this user can write: $XDG_RUNTIME_DIR when it is such a folder,
// else the folder "<name>-<user id>" that it makes (mode 0700) in the
// temporary folder. A folder that another user made or can write is never
// used, so nobody else can put the lock file there or hold it. The kernel
// releases the lock when the process ends, however it ends, so a crash never
// leaves a stale lock. Two JCInstanceLock objects in one process also exclude
// each other.
class JCInstanceLock {
 public:
  // What Acquire found. Only kHeldElsewhere means that another instance runs;
  // kUnavailable means no lock file could be made anywhere, which nobody holds,
  // so the caller goes on without the guard.
  enum class Result { kAcquired, kHeldElsewhere, kUnavailable };

  JCInstanceLock() = default;
  ~JCInstanceLock();
  JCInstanceLock(const JCInstanceLock&) = delete;
  JCInstanceLock& operator=(const JCInstanceLock&) = delete;

  // kAcquired when this object now holds the lock (also when it held it
  // already). name: a plain file name (no '/'); other names are kUnavailable.
  Result Acquire(const std::string& name);
  // Gives the lock up; harmless when not held.
  void Release();
  bool IsHeld() const { return fd_ >= 0; }
  // The lock file held, or "" when none is.
  const std::string& GetPath() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace QOR
