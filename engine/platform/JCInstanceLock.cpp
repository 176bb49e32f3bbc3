#include "engine/platform/JCInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace QOR {

JCInstanceLock::~JCInstanceLock() { Release(); }

std::string JCInstanceLock::LockFilePath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return (std::filesystem::path(runtime) / (name + ".lock")).string();
  // The temporary folder is shared by every user: the user's id in the name
  // keeps one user's lock file (mode 0600, left behind) from refusing the game
  // to everyone else, as the runtime folder, being the user's own, does anyway.
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return (folder / (name + "-" + std::to_string(::getuid()) + ".lock")).string();
}

bool JCInstanceLock::Acquire(const std::string& name) {
  if (fd_ >= 0) return true;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  const std::string path = LockFilePath(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
