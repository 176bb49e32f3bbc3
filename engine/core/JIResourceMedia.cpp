/*
 * Keeps the installed texture store and sound loader in two atomic pointers. Installing null
 * removes one, and each getter returns whatever was stored last, without owning it.
 */
#include "engine/core/JIResourceMedia.h"

#include <atomic>

namespace QOR {

namespace {
std::atomic<JITextureStore*> gTextureStore{nullptr};
std::atomic<JISoundLoader*> gSoundLoader{nullptr};
}  // namespace

void InstallTextureStore(JITextureStore* store) { gTextureStore.store(store); }
void InstallSoundLoader(JISoundLoader* loader) { gSoundLoader.store(loader); }
JITextureStore* GetTextureStore() { return gTextureStore.load(); }
JISoundLoader* GetSoundLoader() { return gSoundLoader.load(); }

}  // namespace QOR
