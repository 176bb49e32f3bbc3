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

  // Why a file could not be written, read or moved, as a player can be told.
  enum Fault : int {
    kFaultNone = 0,
    kFaultNoSpace = 1,     // the disk (or the user's quota) is full
    kFaultNotAllowed = 2,  // the user may not write (or read) there
    kFaultReadOnly = 3,    // the disk is mounted read-only
    kFaultTooLarge = 4,    // the file would pass the process's file-size limit
    kFaultNoFolder = 5,    // a folder of the path does not exist
    kFaultNotAFolder = 6,  // a file stands where a folder of the path should be
    kFaultIsAFolder = 7,   // a folder (or a device) stands where the file should be
    kFaultOther = 8,       // any other error of the system
    kFaultLinkLoop = 9,    // a chain of symbolic links that never reaches a file
  };

  // kMissing, kFile or kFolder. Anything that exists and is not a folder
  // (a device, a socket) counts as a file; a broken link is missing.
  static Kind GetKind(const std::string& path);

  // Creates one folder (its parent must exist), readable and writable by the
  // user. True when it was made or already existed as a folder; `fault`, when
  // given, says why not.
  static bool MakeFolder(const std::string& path, Fault* fault = nullptr);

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
  // are removed first. When `path` is a symbolic link, the file it points to
  // is replaced (in that file's folder) and the link stays. `fault`, when
  // given, says why a write failed (kFaultNone after a success).
  static bool WriteFileReplacing(const std::string& path, const void* bytes, std::size_t size,
                                 Fault* fault = nullptr);

  // Where a write of `path` goes, to tell a player where it failed: symbolic
  // links followed one at a time (a relative target is read from the link's
  // own folder), and, when a link was followed and the folder it leads into
  // exists, that folder written plainly (no links, "." or ".." in it). The
  // path itself when it is no link. "" for a chain of links that never ends
  // (`fault` kFaultLinkLoop) or a link that cannot be read.
  static std::string ResolveLinks(const std::string& path, Fault* fault = nullptr);

  // Reads the whole of a regular file (links followed) into `bytes`. A folder,
  // a device or a pipe is refused without reading (kFaultIsAFolder), so its
  // reported size is never taken for a length. False when it could not.
  static bool ReadRegularFile(const std::string& path, std::string& bytes, Fault* fault = nullptr);

  // Gives the file or folder at `from` the name `to` when nothing is named
  // `to` yet; never replaces anything. A link is moved, not what it points to.
  // False when it could not.
  static bool MoveFileNoReplace(const std::string& from, const std::string& to);

  // A write past the process's file-size limit ends the process by default
  // (SIGXFSZ); after this call it fails like a write to a full disk. Called
  // once at start-up.
  static void TreatFileSizeLimitAsWriteError();
};

}  // namespace QOR
