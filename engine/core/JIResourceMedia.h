#pragma once

#include <cstdint>

// What the resource repository needs of the media layer above it. The renderer
// implements the texture store and the sound system the sound loader; the
// application's renderer and sound system are installed here when the
// application publishes them (JCApplication::Init, through the media layer's
// registration) and removed (null installed) before they go away. The
// repository looks the current one up at every call, so it never calls into a
// renderer or sound system that is already gone: entries whose texture or sound
// belonged to a store that left are simply forgotten (that store freed them itself).
namespace QOR {

class JCTexture;  // the renderer's texture record (media layer)
class JCSound;    // the sound system's sound (media layer)

class JITextureStore {
 public:
  virtual ~JITextureStore() = default;

  // Makes a texture from an encoded image (PNG, JPEG...) in memory. May be called
  // from the loader thread, and from two threads at once: the repository does
  // not hold its lock while the image decodes. The bytes are only borrowed for the call. `name` is a
  // label ("unnamed" from the repository). Answers null or the default texture
  // when the image cannot be made; the repository treats both as a failed load.
  virtual JCTexture* LoadTextureMemory(const uint8_t* bytes, uint32_t size, const char* name) = 0;

  // Frees a texture made by LoadTextureMemory. 1 when it was freed, -1 for null,
  // the default texture, or a texture the store does not know.
  virtual int ReleaseTexture(JCTexture* texture) = 0;

  // The 16 by 16 texture that missing and failed textures fall back to.
  virtual JCTexture* GetDefaultTexture() = 0;
};

class JISoundLoader {
 public:
  virtual ~JISoundLoader() = default;

  // Makes a sound over Ogg Vorbis bytes; like LoadTextureMemory, called without
  // the repository's lock, from any thread. The bytes stay owned by the
  // repository entry and stay valid until RemoveSound of that sound has returned.
  // `streamedFlag` is the "streamed" value the caller gave AcquireSound, handed
  // on unchanged. Null when the bytes cannot be decoded.
  virtual JCSound* CreateSound(const uint8_t* bytes, uint32_t size, int bufferCount, bool streamedFlag) = 0;

  // Stops and deletes a sound made by CreateSound: 1, or -1 when it is unknown.
  virtual int RemoveSound(JCSound* sound) = 0;
};

// Installs the texture store / sound loader the repository uses (null removes
// it). Not owned. Safe to call from any thread.
void InstallTextureStore(JITextureStore* store);
void InstallSoundLoader(JISoundLoader* loader);
JITextureStore* GetTextureStore();
JISoundLoader* GetSoundLoader();

}  // namespace QOR
