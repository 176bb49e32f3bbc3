#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QOR {

// The file-system primitives of the operating system, kept here so that no
// layer above sees a POSIX header. Paths are UTF-8 and use "/" as separator.
class PlatformFiles {
 public:
  // What a path names.
  enum Kind : int { kMissing = 0, kFile = 1, kFolder = 2 };

  // Which names ListFolder keeps.
  enum ListMode : int { kFilesOnly = 0, kFoldersOnly = 1 };

  // kMissing, kFile or kFolder. Anything that exists and is not a folder
  // (a device, a socket) counts as a file; a broken link is missing.
  static Kind GetKind(const std::string& path);

  // Creates one folder (its parent must exist), readable and writable by the
  // user. True when it was made or already existed as a folder.
  static bool MakeFolder(const std::string& path);

  // Appends to `names` the names (not paths) in `folder` that match `pattern`
  // ("*" and "?" wildcards, which also match a leading "."; a pattern of "*.*"
  // matches every name, with or without a dot). kFilesOnly keeps files,
  // kFoldersOnly keeps folders, any other mode keeps nothing; only "." and ".."
  // are never listed. Names come in ascending byte order. False when the folder
  // cannot be read.
  static bool ListFolder(const std::string& folder, const std::string& pattern, int mode,
                         std::vector<std::string>& names);

  // The process's current folder, or "" when it cannot be read.
  static std::string GetCurrentFolder();

  // Makes `path` the process's current folder; false when it cannot.
  static bool SetCurrentFolder(const std::string& path);

  // The user's application-data folder: $XDG_DATA_HOME when it is set to an
  // absolute path, else $HOME/.local/share (the home folder of the password
  // database when HOME is unset). "" when neither can be found. The folder is
  // not created.
  static std::string GetAppDataFolder();

  // Replaces the file at `path` with `size` bytes so that a crash or a kill at
  // any moment leaves either the old file whole or the new one whole: the bytes
  // go to a new file in the same folder, are flushed to the disk, and that file
  // is renamed over the old one; the folder is flushed last. False when any
  // step fails (the folder is missing, the disk is full, writing is refused);
  // the old file is then left as it was and no temporary file stays behind.
  // Temporary files that an earlier, killed save of the same file left behind
  // are removed first.
  static bool WriteFileReplacing(const std::string& path, const void* bytes, std::size_t size);

  // Gives the file at `from` the name `to` when nothing is named `to` yet;
  // never replaces an existing file. False when it could not.
  static bool MoveFileNoReplace(const std::string& from, const std::string& to);
};

}  // namespace QOR
