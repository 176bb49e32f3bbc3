#include "engine/platform/PlatformFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <fnmatch.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace QOR {

PlatformFiles::Kind PlatformFiles::GetKind(const std::string& path) {
  if (path.empty()) return kMissing;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return kMissing;
  return S_ISDIR(info.st_mode) ? kFolder : kFile;
}

namespace {

PlatformFiles::Fault FaultOf(int error) {
  switch (error) {
    case 0:
      return PlatformFiles::kFaultNone;
    case ENOSPC:
    case EDQUOT:
      return PlatformFiles::kFaultNoSpace;
    case EACCES:
    case EPERM:
      return PlatformFiles::kFaultNotAllowed;
    case EROFS:
      return PlatformFiles::kFaultReadOnly;
    case EFBIG:
      return PlatformFiles::kFaultTooLarge;
    case ENOENT:
      return PlatformFiles::kFaultNoFolder;
    case ENOTDIR:
      return PlatformFiles::kFaultNotAFolder;
    case EISDIR:
      return PlatformFiles::kFaultIsAFolder;
    default:
      return PlatformFiles::kFaultOther;
  }
}

void SetFault(PlatformFiles::Fault* fault, PlatformFiles::Fault value) {
  if (fault) *fault = value;
}

}  // namespace

bool PlatformFiles::MakeFolder(const std::string& path, Fault* fault) {
  SetFault(fault, kFaultNone);
  if (path.empty()) {
    SetFault(fault, kFaultNoFolder);
    return false;
  }
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  const int error = errno;
  if (error == EEXIST) {
    if (GetKind(path) == kFolder) return true;
    SetFault(fault, kFaultNotAFolder);
    return false;
  }
  SetFault(fault, FaultOf(error));
  return false;
}

bool PlatformFiles::ListFolder(const std::string& folder, const std::string& pattern, int mode,
                               std::vector<std::string>& names) {
  const std::string where = folder.empty() ? std::string(".") : folder;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(where.c_str()), &::closedir);
  if (!dir) return false;
  if (mode != kFilesOnly && mode != kFoldersOnly) return true;

  // "*.*" is the "every name" pattern of the data files; on this system a name
  // need not contain a dot, so it is widened to "*".
  const std::string match = pattern == "*.*" ? std::string("*") : pattern;
  std::vector<std::string> found;
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    // A name that begins with "." is an ordinary name here: data files may be
    // named so, and only "." and ".." (above) are not real entries.
    if (::fnmatch(match.c_str(), name.c_str(), 0) != 0) continue;
    const Kind kind = GetKind(where + "/" + name);
    if (kind == kMissing) continue;
    const bool isFolder = kind == kFolder;
    if ((mode == kFoldersOnly) != isFolder) continue;
    found.push_back(name);
  }
  // readdir's order depends on the file system; sorting keeps listings stable.
  std::sort(found.begin(), found.end());
  names.insert(names.end(), found.begin(), found.end());
  return true;
}

std::string PlatformFiles::GetCurrentFolder() {
  std::unique_ptr<char, void (*)(void*)> path(::getcwd(nullptr, 0), &std::free);
  return path ? std::string(path.get()) : std::string();
}

bool PlatformFiles::SetCurrentFolder(const std::string& path) {
  return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string PlatformFiles::GetAppDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return dataHome;

  const char* home = std::getenv("HOME");
  std::string homeFolder = (home && home[0] != '\0') ? std::string(home) : std::string();
  if (homeFolder.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) homeFolder = entry->pw_dir;
  }
  if (homeFolder.empty()) return {};
  if (homeFolder.back() == '/') homeFolder.pop_back();
  return homeFolder + "/.local/share";
}

namespace {

// Writes every byte, going on after short writes and interruptions.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path finally names: symbolic links followed one at a time (a
// relative target is read from the link's own folder). The path itself when
// it is no link or names nothing yet; "" for a chain of links that does not
// end (a loop: kFaultLinkLoop) or a link that cannot be read.
std::string FollowLinks(const std::string& path, PlatformFiles::Fault* fault, int* hops = nullptr) {
  constexpr int kMostLinks = 40;
  SetFault(fault, PlatformFiles::kFaultNone);
  std::string current = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    if (hops) *hops = hop;
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      SetFault(fault, length < 0 ? FaultOf(errno) : PlatformFiles::kFaultOther);
      return {};
    }
    target.resize(static_cast<std::size_t>(length));
    current = target[0] == '/' ? target : FolderOf(current) + "/" + target;
  }
  SetFault(fault, PlatformFiles::kFaultLinkLoop);
  return {};
}

}  // namespace

bool PlatformFiles::WriteFileReplacing(const std::string& path, const void* bytes, std::size_t size,
                                       Fault* fault) {
  SetFault(fault, kFaultNone);
  if (path.empty() || path.back() == '/') {
    SetFault(fault, kFaultIsAFolder);
    return false;
  }
  // A save kept behind a link (on another disk, in a synchronised folder)
  // stays there: the file the link points to is replaced, never the link.
  Fault linkFault = kFaultNone;
  const std::string target = FollowLinks(path, &linkFault);
  if (target.empty()) {
    SetFault(fault, linkFault == kFaultNone ? kFaultOther : linkFault);
    return false;
  }
  const std::string folderPath = FolderOf(target);
  // A save cut short by a kill leaves its temporary file; the next save of the
  // same file clears such leftovers so that they do not pile up.
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::vector<std::string> leftovers;
  ListFolder(folderPath, base + ".tmp-??????", kFilesOnly, leftovers);
  for (const std::string& name : leftovers) ::unlink((folderPath + "/" + name).c_str());
  // The temporary file lives in the target's folder so that the rename stays on
  // one file system and is atomic.
  std::string temporary = target + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    SetFault(fault, FaultOf(errno));
    return false;
  }
  int error = 0;
  auto step = [&error](bool done) {
    if (!done && error == 0) error = errno != 0 ? errno : EIO;
    return done;
  };
  bool ok = step(::fchmod(fd, 0644) == 0);
  ok = ok && step(WriteAll(fd, static_cast<const unsigned char*>(bytes), size));
  ok = ok && step(::fsync(fd) == 0);
  ok = step(::close(fd) == 0) && ok;
  ok = ok && step(::rename(temporary.c_str(), target.c_str()) == 0);
  if (!ok) {
    ::unlink(temporary.c_str());
    SetFault(fault, FaultOf(error));
    return false;
  }
  // The rename itself is made durable by flushing the folder that holds it.
  const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

std::string PlatformFiles::ResolveLinks(const std::string& path, Fault* fault) {
  int hops = 0;
  const std::string target = FollowLinks(path, fault, &hops);
  if (target.empty() || hops == 0) return target;
  // A relative link leaves "a/b/../c" behind: the folder is named as the
  // system finds it, when it exists.
  const std::string folder = FolderOf(target);
  std::unique_ptr<char, void (*)(void*)> plain(::realpath(folder.c_str(), nullptr), &std::free);
  if (!plain) return target;
  const std::string name = target.substr(target.rfind('/') + 1);
  std::string result = plain.get();
  if (result.back() != '/') result += '/';
  return result + name;
}

bool PlatformFiles::ReadRegularFile(const std::string& path, std::string& bytes, Fault* fault) {
  SetFault(fault, kFaultNone);
  bytes.clear();
  // Not blocking: a pipe put where the file should be must not hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetFault(fault, FaultOf(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    SetFault(fault, kFaultIsAFolder);
    return false;
  }
  // The size only guides the first allocation; the bytes read decide.
  constexpr std::size_t kChunk = 1 << 16;
  bytes.reserve(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0));
  char chunk[kChunk];
  while (true) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      SetFault(fault, FaultOf(errno));
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool PlatformFiles::MoveFileNoReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // One step that refuses to replace `to`; it moves folders and links alike.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that step: a hard link fails when `to` exists, so
  // nothing is ever replaced; the old name goes only once the new one holds
  // the file.
  struct stat info {};
  if (::lstat(from.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    // Folders take no hard link: checked, then renamed.
    if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

void PlatformFiles::TreatFileSizeLimitAsWriteError() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace QOR
