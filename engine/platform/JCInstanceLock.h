#pragma once

#include <string>

namespace QOR {

// Keeps a second instance of the program from running. Acquire is one atomic
// try: an exclusive, non-blocking lock on the file "<name>.lock" in
// $XDG_RUNTIME_DIR (or "<name>-<user id>.lock" in the temporary folder when that
// is not set; a symbolic link there is not followed). The kernel
// releases it when the process ends, however it ends, so a crash never leaves
// a stale lock. Two JCInstanceLock objects in one process also exclude each other.
class JCInstanceLock {
 public:
  JCInstanceLock() = default;
  ~JCInstanceLock();
  JCInstanceLock(const JCInstanceLock&) = delete;
  JCInstanceLock& operator=(const JCInstanceLock&) = delete;

  // True when this object now holds the lock (also when it held it already);
  // false when another holder has it or the lock file cannot be opened.
  // name: a plain file name (no '/'); other names are refused.
  bool Acquire(const std::string& name);
  // Gives the lock up; harmless when not held.
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

  // The lock file Acquire uses for name.
  static std::string LockFilePath(const std::string& name);

 private:
  int fd_ = -1;
};

}  // namespace QOR
