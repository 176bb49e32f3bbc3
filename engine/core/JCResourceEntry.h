#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace QOR {

class JCTexture;
class JCSound;
class JITextureStore;
class JISoundLoader;

// What a resource entry holds.
enum ResourceKind : int32_t {
  kResourceNone = 0,     // nothing loaded
  kResourceFile = 1,     // file bytes, just read
  kResourceTexture = 2,  // a texture of the texture store
  kResourceSound = 3,    // a sound of the sound loader, over the entry's file bytes
  kResourceXml = 4,      // a parsed XML document
  kResourceRaw = 5,      // raw bytes handed out to callers
};

// One file of the resource tree, owned by its group or by the main map of the
// repository. A loaded entry holds one kind of data and counts its users.
class JCResourceEntry {
 public:
  // A new, unloaded entry of that file name.
  static std::unique_ptr<JCResourceEntry> Create(const std::string& name);

  JCResourceEntry();
  JCResourceEntry(const JCResourceEntry&) = delete;
  JCResourceEntry& operator=(const JCResourceEntry&) = delete;
  // Frees whatever is still loaded; a texture or sound only through the store
  // or loader that made it, and only while that one is still installed.
  ~JCResourceEntry();

  // Refused (false) while the entry has users or is being loaded. Otherwise
  // frees what is loaded and resets kind, size, use count and loaded; true.
  bool Unload();
  // To be deleted once unloaded.
  void Mark() { marked = 1; }
  // One user less (never below 0); true when no user is left.
  bool Release();
  // When the kind is file or raw bytes: frees the bytes; the kind becomes none.
  static void FreeData(JCResourceEntry* entry);

  // The loaded object by kind (bytes, texture, sound or document), or null.
  const void* GetData() const;

  std::string name;      // the file name inside its folder or archive
  std::string path;      // the group's folder or archive path; empty for a main entry
  std::string password;  // the archive password when the entry was made
  uint32_t size = 0;     // bytes loaded, without the terminating zero after them
  int32_t useCount = 0;  // acquisitions not yet released
  int32_t kind = kResourceNone;
  uint8_t loaded = 0;    // the kind's object is held
  uint8_t marked = 0;    // to be deleted once unloaded
  // One of the repository's acquisitions is loading it without the lock:
  // meanwhile it is neither unloaded nor deleted, and other acquisitions of it
  // wait for that load instead of making a second one.
  uint8_t loading = 0;

  // The data, by kind. File, raw and sound kinds keep `bytes` (size bytes and a 0 after them).
  std::unique_ptr<uint8_t[]> bytes;
  JCTexture* texture = nullptr;
  JITextureStore* textureStore = nullptr;  // the store that made `texture`
  JCSound* sound = nullptr;
  JISoundLoader* soundLoader = nullptr;    // the loader that made `sound`
  std::unique_ptr<pugi::xml_document> document;

 private:
  void FreeLoaded();
};

}  // namespace QOR
