#include "engine/platform/JCInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace QOR {

JCInstanceLock::~JCInstanceLock() { Release(); }

std::string JCInstanceLock::LockFilePath(const std::string& name) {
  std::filesystem::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    folder = runtime;
  } else {
    std::error_code error;
    folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
  }
  return (folder / (name + ".lock")).string();
}

bool JCInstanceLock::Acquire(const std::string& name) {
  if (fd_ >= 0) return true;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  const std::string path = LockFilePath(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // One atomic try: either this descriptor holds the lock now or someone else does.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void JCInstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace QOR
