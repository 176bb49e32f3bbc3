#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/PlatformFiles.h"

namespace QOR {

class JCResourceEntry;

// Path kinds.
enum PathKind : int { kPathMissing = 0, kPathFile = 1, kPathFolder = 2 };

// Which names JCFileSystem::ListFolder keeps.
enum ListMode : int { kListFiles = 0, kListFolders = 1 };

// The engine's file layer: the base and resources folders, listings of folders
// and zip archives, and the loading of one resource file into memory.
class JCFileSystem {
 public:
  // The one path set; the first call runs Init() on the current folder.
  static JCFileSystem& Instance();

  // Base folder = working folder + "/", resources folder = working folder +
  // "/Resources/" ("\" turned into "/"). Creates the resources folder when it
  // is missing (reporting "Cant create \"Resources\"directory" when it cannot)
  // and invokes the error callback whenever it was missing. Then makes the
  // resources folder the process's current folder.
  void Init();
  void Init(const std::string& workingFolder);

  const char* GetBaseFolder() const { return baseFolder_.c_str(); }
  const char* GetResourcesFolder() const { return resourcesFolder_.c_str(); }
  const std::string& GetCurrentFolderStored() const { return currentFolder_; }

  // Creates every missing folder along the path, one level at a time; true when
  // the whole path exists afterwards; `fault`, when given, says why it does not.
  static bool CreateFolderPath(const std::string& path, PlatformFiles::Fault* fault = nullptr);

  // Appends the name of every entry of a zip archive, in the archive's order.
  // Nothing for a file that is not a readable zip archive.
  static void ListZipEntries(const std::string& archivePath, std::vector<std::string>& names);

  // Appends the names in `folder` matching "*." + extension ("*" lists every
  // name): mode kListFiles keeps files, kListFolders sub-folders, any other
  // mode nothing. Only "." and ".." are never listed; other names beginning
  // with "." are names like any other.
  static void ListFolder(const std::string& folder, const std::string& extension, int mode,
                         std::vector<std::string>& names);

  // Reads the entry's file, from a zip archive (its password first, then none)
  // or from a folder (packed or plain). On success: 1, the entry holds the bytes
  // (its size, followed by a 0) as kind file. Otherwise -1 (missing, not in the
  // archive, cannot be opened), -108 (a folder file that cannot be opened) or
  // -109 (the read failed or gave the wrong length or checksum), and the entry
  // is left as it was.
  int LoadResource(JCResourceEntry& entry) const;

 private:
  std::string baseFolder_;
  std::string resourcesFolder_;
  std::string currentFolder_;
};

// The process's current folder, or "" when it cannot be read.
std::string GetCurrentFolder();
// The user's application-data folder ($XDG_DATA_HOME or ~/.local/share), or ""
// when it cannot be found.
std::string GetAppDataFolder();
// Why a save or a read of the user's files failed (kFaultNone: it did not).
using FileFault = PlatformFiles::Fault;
// Replaces a file so that a crash leaves the old or the new content whole,
// never a mix (written beside it, flushed, renamed over it; a symbolic link
// stays and the file it points to is replaced). False when it failed; the old
// file is then untouched and `fault`, when given, says why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, FileFault* fault = nullptr);
// Where a write of `path` goes: its symbolic links followed (the folder they
// lead into written plainly). The path itself when it is no link; "" for a
// loop of links (`fault` kFaultLinkLoop) or a link that cannot be read.
std::string ResolveLinks(const std::string& path, FileFault* fault = nullptr);
// Reads a whole regular file; a folder, device or pipe is refused unread.
bool ReadRegularFile(const std::string& path, std::string& bytes, FileFault* fault = nullptr);
// Renames a file or folder to a name that nothing has yet; never replaces anything.
bool MoveFileNoReplace(const std::string& from, const std::string& to);
// Moves a file (or whatever stands in its place) that could not be read to
// path + ".unreadable-N", N the first number no name has yet, so that no
// earlier copy is replaced. The new path, or "" when it could not be moved.
std::string MoveAsideUnreadable(const std::string& path);
// kPathMissing, kPathFile or kPathFolder.
int GetPathKind(const std::string& path);
// 1 when the file begins like a zip archive ("PK", 3, 4's first three bytes), 0
// when not, -1 when it cannot be opened.
int SniffFileSignature(const std::string& path);

}  // namespace QOR
