#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/JCResourceEntry.h"

namespace QOR {

// The files of one folder or zip archive below the resources folder, by name.
class JCResourceGroup {
 public:
  using EntryMap = std::map<std::string, std::unique_ptr<JCResourceEntry>>;

  JCResourceGroup(std::string groupName, std::string archivePassword)
      : name(std::move(groupName)), password(std::move(archivePassword)) {}

  // Puts the entry under its name; a name already there keeps its entry (which
  // may be loaded and in use) and the new one is dropped: false.
  bool Add(std::unique_ptr<JCResourceEntry> entry);
  JCResourceEntry* Find(const std::string& fileName) const;
  JCResourceEntry* FindByData(const void* data) const;
  // Unloads every loaded entry without users and deletes the marked ones that
  // are unloaded; answers how many entries were unloaded.
  int UnloadUnused();
  // Asks for the group to go: marks all its entries. When none is loaded (or
  // being loaded), deletes them all and answers true; false otherwise.
  bool RequestRelease();
  // Takes back a release request: the flag and the entries' marks are cleared.
  void CancelRelease();
  void DeleteAll() { entries.clear(); }

  std::string name;      // folder or archive path relative to the resources folder
  std::string password;  // the repository's archive password when the group was made
  EntryMap entries;
  uint8_t releaseRequested = 0;
};

// Unloads every loaded entry of the map without users and deletes the marked
// ones that are unloaded; answers how many entries were unloaded. A group's
// entries and the repository's own go the same way.
int UnloadUnusedEntries(JCResourceGroup::EntryMap& entries);

}  // namespace QOR
