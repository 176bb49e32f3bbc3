#include "engine/media/sound/JCSoundLock.h"

namespace QOR {

std::recursive_mutex& SoundMutex() {
  // Constructed on first use, so it exists before any static initialiser or
  // thread can reach a sound.
  static std::recursive_mutex mutex;
  return mutex;
}

JCSoundLock::JCSoundLock() {
  if (!SoundMutex().try_lock()) SoundMutex().lock();
}

JCSoundLock::~JCSoundLock() { SoundMutex().unlock(); }

}  // namespace QOR
