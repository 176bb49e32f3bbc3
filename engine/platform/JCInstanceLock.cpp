#include "engine/platform/JCInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace QOR {

namespace {

// Opens a folder that only this user can change: a folder owned by the user
// that neither the group nor others may write. Only there is a lock file surely
// the user's own; elsewhere another user could make it first, keep the user out
// of it, or hold its lock. -1 when the folder is missing or not private.
// followLink: false for a folder in a place shared with other users.
int OpenPrivateFolder(const std::string& folder, bool followLink) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  const int fd = ::open(folder.c_str(), flags);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
      (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
    return fd;
  }
  ::close(fd);
  return -1;
}

// The user's own folder in the temporary folder, which every user shares;
// made here when missing.
std::string OwnTemporaryFolder(const std::string& name) {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error || temp.empty()) temp = "/tmp";
  const std::string folder = (temp / (name + "-" + std::to_string(::getuid()))).string();
  ::mkdir(folder.c_str(), 0700);  // when it exists already, OpenPrivateFolder judges whose it is
  return folder;
}

}  // namespace

JCInstanceLock::~JCInstanceLock() { Release(); }

JCInstanceLock::Result JCInstanceLock::Acquire(const std::string& name) {
  if (fd_ >= 0) return Result::kAcquired;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return Result::kUnavailable;
  }
  const std::string fileName = name + ".lock";
  // The runtime folder is the user's own, but may be unset or not exist (yet);
  // then the user's own folder in the temporary folder serves.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string folder;
    if (attempt == 0) {
      const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      if (!runtime || runtime[0] != '/') continue;
      folder = runtime;
    } else {
      folder = OwnTemporaryFolder(name);
    }
    const int folderFd = OpenPrivateFolder(folder, attempt == 0);
    if (folderFd < 0) continue;
    const int fd = ::openat(folderFd, fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    ::close(folderFd);
    if (fd < 0) continue;  // cannot be made here: try the next folder
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      continue;
    }
    // One atomic try: either this descriptor holds the lock now or someone else does.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      path_ = folder + "/" + fileName;
      return Result::kAcquired;
    }
    const int reason = errno;
    ::close(fd);
    // Only a lock somebody holds refuses; a folder whose file system cannot
    // lock counts as one without a lock file.
    if (reason == EWOULDBLOCK) return Result::kHeldElsewhere;
  }
  return Result::kUnavailable;
}

void JCInstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace QOR
