#include "engine/platform/PlatformFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <fnmatch.h>
#include <pwd.h>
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

bool PlatformFiles::MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  return errno == EEXIST && GetKind(path) == kFolder;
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

}  // namespace

bool PlatformFiles::WriteFileReplacing(const std::string& path, const void* bytes, std::size_t size) {
  if (path.empty() || path.back() == '/') return false;
  // A save cut short by a kill leaves its temporary file; the next save of the
  // same file clears such leftovers so that they do not pile up.
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> leftovers;
  ListFolder(FolderOf(path), base + ".tmp-??????", kFilesOnly, leftovers);
  for (const std::string& name : leftovers) ::unlink((FolderOf(path) + "/" + name).c_str());
  // The temporary file lives in the target's folder so that the rename stays on
  // one file system and is atomic.
  std::string temporary = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0;
  ok = ok && WriteAll(fd, static_cast<const unsigned char*>(bytes), size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is made durable by flushing the folder that holds it.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool PlatformFiles::MoveFileNoReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // A hard link fails when `to` exists, so nothing is ever replaced; the old
  // name goes only once the new one holds the file.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

}  // namespace QOR
