#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCResourceGroup.h"

namespace pugi {
class xml_document;
}

namespace QOR {

class JCTexture;
class JCSound;

// Every data file of the game, reached by key: a group name and a file name
// separated by one blank ("data/share/font fonts.xml"), or a bare file name for
// a file directly in the resources folder (a main entry). Files are loaded on
// first use as raw bytes, a texture, a sound or an XML document, counted, and
// freed by ReleaseUnused once nobody uses them.
//
// The main thread and the loader thread use it at once: every operation takes
// the repository's lock, but an acquisition reads and decodes its file (zip
// inflation, image or sound decoding, XML parsing) without it, so one thread
// never waits behind another's decode. Meanwhile the entry is marked as
// loading: it is neither unloaded nor deleted, and another acquisition of the
// same entry waits for that load and shares its result. Pointers it answers
// stay valid until the entry is unloaded (ReleaseUnused after the last
// release) or removed.
//
// Textures and sounds are made by the texture store and sound loader installed
// by the media layer (JIResourceMedia.h); without them those acquisitions
// answer null.
class JCResourceRepository {
 public:
  JCResourceRepository() = default;
  JCResourceRepository(const JCResourceRepository&) = delete;
  JCResourceRepository& operator=(const JCResourceRepository&) = delete;
  // Waits for loads still running on other threads, then frees every entry.
  ~JCResourceRepository();

  // The password of the zip archives; copied into each group and entry made after it.
  void SetArchivePassword(const std::string& password);

  // Null: -1. Empty: AddMainRepository. Otherwise AddGroup.
  int AddRepository(const char* path);
  // Adds the files directly in the resources folder that are not there yet;
  // reports "Main repository is empty" when there are none. Answers 1.
  int AddMainRepository();
  // Adds the folder or zip archive `path` (relative to the resources folder) as
  // a group: 1 when added or extended by new names (entries already there are
  // kept as they are), -1 when the path is missing or lists no file, -110 when
  // the group exists with as many entries as the path now lists.
  int AddGroup(const std::string& path);
  // Null: 1. Empty: RemoveMainEntries. Otherwise RemoveGroup.
  int RemoveRepository(const char* path);
  // Marks every main entry and deletes those not loaded; loaded ones go at a
  // later ReleaseUnused.
  void RemoveMainEntries();
  // Asks the group to go: it goes now when none of its entries is loaded, else
  // each entry goes at a ReleaseUnused after it was unloaded, and the group with
  // the last. Answers true.
  bool RemoveGroup(const std::string& name);

  // The entry named by a key, or null: one piece names a main entry; two name a
  // group and a file (or, when no such group exists, the main entry named by
  // the whole key); anything else names nothing.
  JCResourceEntry* FindEntry(const std::string& key);
  JCResourceEntry* FindEntryByData(const void* data);
  JCResourceGroup* FindGroup(const std::string& name);
  JCResourceEntry* FindMainEntry(const std::string& name);

  // Loads on first use and adds one user. Raw: the bytes (followed by a 0; the
  // count without it goes to *size when given), or null with "Cant load res "
  // reported. Texture: the texture, or the store's default texture for a
  // missing or unreadable file. Sound: the sound, or null. XML: the parsed
  // document, or null. An entry loaded as another kind and still in use is
  // not handed out as this kind (null, or the default texture).
  const uint8_t* AcquireRaw(const std::string& key, uint32_t* size = nullptr);
  JCTexture* AcquireTexture(const std::string& key);
  JCSound* AcquireSound(const std::string& key, bool streamed, int bufferCount);
  pugi::xml_document* AcquireXml(const std::string& key);

  // One user less. The last two answer true when nobody uses the entry any
  // more; the default texture and unknown data are ignored (false).
  void ReleaseByKey(const std::string& key);
  bool ReleaseTexture(JCTexture* texture);
  bool ReleaseByData(const void* data);

  // Unloads every entry nobody uses and deletes what was marked (and groups
  // that were asked to go and are empty). Answers how many entries were unloaded.
  int ReleaseUnused();

 private:
  using EntryMap = JCResourceGroup::EntryMap;

  using Lock = std::unique_lock<std::recursive_mutex>;

  // ReleaseUnused's work under the lock; answers how many entries were unloaded.
  int UnloadUnused();

  JCResourceEntry* FindEntryLocked(const std::string& key);
  // The entry named by key once no load of it runs (waiting for one if need
  // be), or null. `lock` holds the repository's lock.
  JCResourceEntry* FindSettledEntry(Lock& lock, const std::string& key);
  // Reads the entry's file and hands it to `decode`, both without the lock;
  // answers whether the file was read. The entry itself is not written: decode
  // keeps what it makes, and the caller stores it once the lock is back.
  template <typename Decode>
  bool LoadUnlocked(Lock& lock, JCResourceEntry& entry, Decode&& decode);
  // Makes the entry free for loading as `kind`: false when it holds another kind in use.
  static bool ClearOtherKind(JCResourceEntry& entry, int32_t kind);

  std::recursive_mutex mutex_;
  std::condition_variable_any loadDone_;  // a load without the lock has ended
  int loadsRunning_ = 0;
  std::string archivePassword_;
  EntryMap mainEntries_;
  std::list<std::unique_ptr<JCResourceGroup>> groups_;
};

}  // namespace QOR
