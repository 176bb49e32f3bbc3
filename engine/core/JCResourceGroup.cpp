#include "engine/core/JCResourceGroup.h"

namespace QOR {

bool JCResourceGroup::Add(std::unique_ptr<JCResourceEntry> entry) {
  if (!entry) return false;
  const std::string key = entry->name;
  return entries.try_emplace(key, std::move(entry)).second;
}

JCResourceEntry* JCResourceGroup::Find(const std::string& fileName) const {
  const auto found = entries.find(fileName);
  return found == entries.end() ? nullptr : found->second.get();
}

JCResourceEntry* JCResourceGroup::FindByData(const void* data) const {
  if (!data) return nullptr;
  for (const auto& [fileName, entry] : entries) {
    if (entry->loaded && entry->GetData() == data) return entry.get();
  }
  return nullptr;
}

int JCResourceGroup::UnloadUnused() { return UnloadUnusedEntries(entries); }

int UnloadUnusedEntries(JCResourceGroup::EntryMap& entries) {
  int unloaded = 0;
  for (auto it = entries.begin(); it != entries.end();) {
    JCResourceEntry& entry = *it->second;
    if (entry.useCount <= 0) {
      if (entry.loaded) ++unloaded;
      entry.Unload();
    }
    // A group asked to go while some entries were in use lets each of them go
    // once it is unloaded, so the group itself can go when it is empty.
    if (entry.marked && !entry.loaded && !entry.loading) {
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
  return unloaded;
}

bool JCResourceGroup::RequestRelease() {
  releaseRequested = 1;
  // Every entry is marked, also those after a loaded one, so that each goes
  // once it is unloaded and the group can empty.
  bool anyLoaded = false;
  for (auto& [fileName, entry] : entries) {
    entry->Mark();
    if (entry->loaded || entry->loading) anyLoaded = true;
  }
  if (anyLoaded) return false;
  DeleteAll();
  return true;
}

void JCResourceGroup::CancelRelease() {
  releaseRequested = 0;
  for (auto& [fileName, entry] : entries) entry->marked = 0;
}

}  // namespace QOR
