#include "engine/core/JCResourceEntry.h"

#include <pugixml.hpp>

#include "engine/core/JIResourceMedia.h"

namespace QOR {

std::unique_ptr<JCResourceEntry> JCResourceEntry::Create(const std::string& name) {
  auto entry = std::make_unique<JCResourceEntry>();
  entry->name = name;
  return entry;
}

JCResourceEntry::JCResourceEntry() = default;
JCResourceEntry::~JCResourceEntry() { FreeLoaded(); }

void JCResourceEntry::FreeLoaded() {
  // A store or loader that was removed took its textures and sounds with it;
  // calling it now would reach an object that is gone.
  if (texture && textureStore && textureStore == GetTextureStore()) textureStore->ReleaseTexture(texture);
  texture = nullptr;
  textureStore = nullptr;
  // The sound reads the entry's bytes until it is removed, so it goes first.
  if (sound && soundLoader && soundLoader == GetSoundLoader()) soundLoader->RemoveSound(sound);
  sound = nullptr;
  soundLoader = nullptr;
  document.reset();
  bytes.reset();
}

bool JCResourceEntry::Unload() {
  if (useCount > 0 || loading) return false;
  FreeLoaded();
  kind = kResourceNone;
  size = 0;
  useCount = 0;
  loaded = 0;
  return true;
}

bool JCResourceEntry::Release() {
  if (useCount > 0) --useCount;
  return useCount < 1;
}

void JCResourceEntry::FreeData(JCResourceEntry* entry) {
  if (!entry) return;
  if (entry->kind != kResourceFile && entry->kind != kResourceRaw) return;
  entry->bytes.reset();
  entry->kind = kResourceNone;
}

const void* JCResourceEntry::GetData() const {
  switch (kind) {
    case kResourceFile:
    case kResourceRaw:
      return bytes.get();
    case kResourceTexture:
      return texture;
    case kResourceSound:
      return sound;
    case kResourceXml:
      return document.get();
    default:
      return nullptr;
  }
}

}  // namespace QOR
