#include "engine/core/JCResourceRepository.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/JCErrorReport.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JCText.h"
#include "engine/core/JCXmlText.h"
#include "engine/core/JIResourceMedia.h"
#include "engine/platform/PlatformMemory.h"

namespace QOR {

namespace {

// Reads the entry's file; true when it now holds the bytes.
bool ReadFile(JCResourceEntry& entry) {
  return JCFileSystem::Instance().LoadResource(entry) == kStatusOk;
}

// A texture or sound made by a store or loader that has since been removed went
// with it: the entry forgets it without calling anything.
void ForgetOrphan(JCResourceEntry& entry) {
  const bool orphanTexture = entry.kind == kResourceTexture && entry.textureStore != GetTextureStore();
  const bool orphanSound = entry.kind == kResourceSound && entry.soundLoader != GetSoundLoader();
  if (!entry.loaded || !(orphanTexture || orphanSound)) return;
  entry.texture = nullptr;
  entry.textureStore = nullptr;
  entry.sound = nullptr;
  entry.soundLoader = nullptr;
  entry.useCount = 0;
  entry.Unload();
}

}  // namespace

JCResourceRepository::~JCResourceRepository() {
  Lock lock(mutex_);
  // A load on another thread writes into its entry when it ends.
  loadDone_.wait(lock, [this] { return loadsRunning_ == 0; });
  // Entries free their textures and sounds only through a store or loader that
  // is still installed, so a renderer or sound system already gone is never called.
  groups_.clear();
  mainEntries_.clear();
}

void JCResourceRepository::SetArchivePassword(const std::string& password) {
  Lock lock(mutex_);
  archivePassword_ = password;
}

int JCResourceRepository::AddRepository(const char* path) {
  if (!path) return kStatusFailed;
  if (path[0] == '\0') return AddMainRepository();
  return AddGroup(path);
}

int JCResourceRepository::AddMainRepository() {
  Lock lock(mutex_);
  std::vector<std::string> names;
  JCFileSystem::ListFolder(JCFileSystem::Instance().GetResourcesFolder(), "*", kListFiles, names);
  for (const std::string& name : names) {
    auto [it, added] = mainEntries_.try_emplace(name, nullptr);
    if (added) {
      it->second = JCResourceEntry::Create(name);
    } else {
      it->second->marked = 0;  // listed again: no longer to be removed
    }
  }
  if (mainEntries_.empty()) LastError = "Main repository is empty";
  ErrorCallback.Invoke(0);
  return kStatusOk;
}

int JCResourceRepository::AddGroup(const std::string& path) {
  const std::string fullPath = std::string(JCFileSystem::Instance().GetResourcesFolder()) + path;
  std::vector<std::string> names;
  switch (GetPathKind(fullPath)) {
    case kPathFile:
      JCFileSystem::ListZipEntries(fullPath, names);
      break;
    case kPathFolder:
      JCFileSystem::ListFolder(fullPath, "*", kListFiles, names);
      break;
    default:
      return kStatusFailed;
  }
  if (names.empty()) return kStatusFailed;

  Lock lock(mutex_);
  JCResourceGroup* group = FindGroup(path);
  if (group) {
    // Added again while it was asked to go: it stays, also when nothing changed.
    group->CancelRelease();
    if (group->entries.size() == names.size()) return kStatusReset;
  } else {
    groups_.push_back(std::make_unique<JCResourceGroup>(path, archivePassword_));
    group = groups_.back().get();
  }
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (group->Find(*name)) continue;  // a loaded entry may be in use: keep it
    auto entry = JCResourceEntry::Create(*name);
    entry->path = path;
    entry->password = archivePassword_;
    group->Add(std::move(entry));
  }
  return kStatusOk;
}

int JCResourceRepository::RemoveRepository(const char* path) {
  if (!path) return kStatusOk;
  if (path[0] == '\0') {
    RemoveMainEntries();
    return kStatusOk;
  }
  return RemoveGroup(path) ? kStatusOk : kStatusFailed;
}

void JCResourceRepository::RemoveMainEntries() {
  Lock lock(mutex_);
  for (auto it = mainEntries_.begin(); it != mainEntries_.end();) {
    it->second->Mark();
    if (it->second->loaded || it->second->loading) {
      ++it;
    } else {
      it = mainEntries_.erase(it);
    }
  }
}

bool JCResourceRepository::RemoveGroup(const std::string& name) {
  Lock lock(mutex_);
  const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g->name == name; });
  if (found == groups_.end()) return true;
  if ((*found)->RequestRelease()) groups_.erase(found);
  return true;
}

JCResourceEntry* JCResourceRepository::FindEntry(const std::string& key) {
  Lock lock(mutex_);
  return FindEntryLocked(key);
}

JCResourceEntry* JCResourceRepository::FindEntryLocked(const std::string& key) {
  const auto pieces = Split(key, ' ', true);
  if (pieces.size() == 1) return FindMainEntry(pieces[0]);
  if (pieces.size() != 2) return nullptr;
  if (const JCResourceGroup* group = FindGroup(pieces[0])) return group->Find(pieces[1]);
  return FindMainEntry(key);
}

JCResourceEntry* JCResourceRepository::FindEntryByData(const void* data) {
  if (!data) return nullptr;
  Lock lock(mutex_);
  for (const auto& [name, entry] : mainEntries_) {
    if (entry->loaded && entry->GetData() == data) return entry.get();
  }
  for (const auto& group : groups_) {
    if (JCResourceEntry* entry = group->FindByData(data)) return entry;
  }
  return nullptr;
}

JCResourceGroup* JCResourceRepository::FindGroup(const std::string& name) {
  Lock lock(mutex_);
  for (const auto& group : groups_) {
    if (group->name == name) return group.get();
  }
  return nullptr;
}

JCResourceEntry* JCResourceRepository::FindMainEntry(const std::string& name) {
  Lock lock(mutex_);
  const auto found = mainEntries_.find(name);
  return found == mainEntries_.end() ? nullptr : found->second.get();
}

JCResourceEntry* JCResourceRepository::FindSettledEntry(Lock& lock, const std::string& key) {
  JCResourceEntry* entry = FindEntryLocked(key);
  // Another thread is loading it: what it makes is what this acquisition wants,
  // and when it fails this one tries for itself. Once that load is done the
  // entry may already be gone, so it is looked up again.
  while (entry && entry->loading) {
    loadDone_.wait(lock);
    entry = FindEntryLocked(key);
  }
  return entry;
}

template <typename Decode>
bool JCResourceRepository::LoadUnlocked(Lock& lock, JCResourceEntry& entry, Decode&& decode) {
  // The file goes into a record of its own, so nothing another thread can
  // reach is written while the lock is away.
  JCResourceEntry file;
  file.name = entry.name;
  file.path = entry.path;
  file.password = entry.password;

  entry.loading = 1;
  ++loadsRunning_;
  // Also when the decode throws: the entry is settled again under the lock and
  // whoever waits for it is woken.
  struct Settle {
    Lock& lock;
    JCResourceEntry& entry;
    JCResourceRepository& repository;
    ~Settle() {
      if (!lock.owns_lock()) lock.lock();
      entry.loading = 0;
      --repository.loadsRunning_;
      repository.loadDone_.notify_all();
    }
  } settle{lock, entry, *this};

  lock.unlock();
  const bool read = ReadFile(file);
  if (read) decode(file);
  lock.lock();
  return read;
}

bool JCResourceRepository::ClearOtherKind(JCResourceEntry& entry, int32_t kind) {
  if (!entry.loaded || entry.kind == kind) return true;
  // One kind per entry: bytes handed out as raw data are never reinterpreted
  // as a document (or the other way round) while somebody holds them.
  return entry.Unload();
}

const uint8_t* JCResourceRepository::AcquireRaw(const std::string& key, uint32_t* size) {
  Lock lock(mutex_);
  JCResourceEntry* entry = FindSettledEntry(lock, key);
  if (!entry) return nullptr;
  if (!(entry->loaded && entry->kind == kResourceRaw)) {
    if (!ClearOtherKind(*entry, kResourceRaw)) return nullptr;
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t byteCount = 0;
    const bool read = LoadUnlocked(lock, *entry, [&](JCResourceEntry& file) {
      bytes = std::move(file.bytes);
      byteCount = file.size;
    });
    if (!read) {
      ReportError("Cant load res ");
      return nullptr;
    }
    entry->bytes = std::move(bytes);
    entry->size = byteCount;
    entry->kind = kResourceRaw;
    entry->loaded = 1;
  }
  ++entry->useCount;
  if (size) *size = entry->size;
  return entry->bytes.get();
}

JCTexture* JCResourceRepository::AcquireTexture(const std::string& key) {
  Lock lock(mutex_);
  JCResourceEntry* entry = FindSettledEntry(lock, key);
  JITextureStore* store = GetTextureStore();
  JCTexture* fallback = store ? store->GetDefaultTexture() : nullptr;
  if (!entry) return fallback;
  ForgetOrphan(*entry);
  if (entry->loaded && entry->kind == kResourceTexture) {
    ++entry->useCount;
    return entry->texture;
  }
  if (!store || !ClearOtherKind(*entry, kResourceTexture)) return fallback;

  // The store decodes the image; its bytes go when the decode is done.
  JCTexture* texture = nullptr;
  LoadUnlocked(lock, *entry, [&](JCResourceEntry& file) {
    texture = store->LoadTextureMemory(file.bytes.get(), file.size, "unnamed");
  });
  if (!texture || texture == fallback) return fallback;
  entry->texture = texture;
  entry->textureStore = store;
  entry->kind = kResourceTexture;
  entry->loaded = 1;
  ++entry->useCount;
  return texture;
}

JCSound* JCResourceRepository::AcquireSound(const std::string& key, bool streamed, int bufferCount) {
  Lock lock(mutex_);
  JCResourceEntry* entry = FindSettledEntry(lock, key);
  if (!entry) return nullptr;
  ForgetOrphan(*entry);
  if (entry->loaded && entry->kind == kResourceSound) {
    ++entry->useCount;
    return entry->sound;
  }
  JISoundLoader* loader = GetSoundLoader();
  if (!loader || !ClearOtherKind(*entry, kResourceSound)) return nullptr;

  // The sound decodes from the file's bytes for as long as it lives, so the
  // entry takes them over; moving them keeps their address.
  JCSound* sound = nullptr;
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t byteCount = 0;
  LoadUnlocked(lock, *entry, [&](JCResourceEntry& file) {
    sound = loader->CreateSound(file.bytes.get(), file.size, bufferCount, streamed);
    if (!sound) return;
    bytes = std::move(file.bytes);
    byteCount = file.size;
  });
  if (!sound) return nullptr;
  entry->bytes = std::move(bytes);
  entry->size = byteCount;
  entry->sound = sound;
  entry->soundLoader = loader;
  entry->kind = kResourceSound;
  entry->loaded = 1;
  ++entry->useCount;
  return sound;
}

pugi::xml_document* JCResourceRepository::AcquireXml(const std::string& key) {
  Lock lock(mutex_);
  JCResourceEntry* entry = FindSettledEntry(lock, key);
  if (!entry) return nullptr;
  if (entry->loaded && entry->kind == kResourceXml) {
    ++entry->useCount;
    return entry->document.get();
  }
  if (!ClearOtherKind(*entry, kResourceXml)) return nullptr;

  std::unique_ptr<pugi::xml_document> document;
  LoadUnlocked(lock, *entry, [&](JCResourceEntry& file) {
    auto parsed = std::make_unique<pugi::xml_document>();
    // Text the reader would take leniently (not UTF-8, control characters) is
    // refused like text that does not parse: the caller's guard names the file.
    if (ParseXmlDocument(*parsed, file.bytes.get(), file.size)) document = std::move(parsed);
  });
  if (!document) return nullptr;
  entry->document = std::move(document);
  entry->kind = kResourceXml;
  entry->loaded = 1;
  entry->useCount = 1;
  return entry->document.get();
}

void JCResourceRepository::ReleaseByKey(const std::string& key) {
  Lock lock(mutex_);
  if (JCResourceEntry* entry = FindEntryLocked(key)) entry->Release();
}

bool JCResourceRepository::ReleaseTexture(JCTexture* texture) {
  if (!texture) return false;
  Lock lock(mutex_);
  if (JITextureStore* store = GetTextureStore(); store && texture == store->GetDefaultTexture()) return false;
  JCResourceEntry* entry = FindEntryByData(texture);
  return entry && entry->Release();
}

bool JCResourceRepository::ReleaseByData(const void* data) {
  Lock lock(mutex_);
  JCResourceEntry* entry = FindEntryByData(data);
  return entry && entry->Release();
}

int JCResourceRepository::ReleaseUnused() {
  const int unloaded = UnloadUnused();
  // What the entries held is free now; the pages go back to the system rather
  // than stay with the process until a later screen happens to reuse them.
  if (unloaded > 0) PlatformMemory::ReturnFreePages();
  return unloaded;
}

int JCResourceRepository::UnloadUnused() {
  Lock lock(mutex_);
  int unloaded = 0;
  for (auto it = groups_.begin(); it != groups_.end();) {
    unloaded += (*it)->UnloadUnused();
    if ((*it)->releaseRequested && (*it)->entries.empty()) {
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  return unloaded + UnloadUnusedEntries(mainEntries_);
}

}  // namespace QOR
