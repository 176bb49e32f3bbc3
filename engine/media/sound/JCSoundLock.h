#pragma once

#include <mutex>

namespace QOR {

// The one sound lock. It guards the sound list and every OpenAL call that
// starts, stops, refills or changes the gain of a sound, on the main thread
// and on the sound thread alike. It is recursive: a bank may hold it around a
// loop of calls that each take it again.
std::recursive_mutex& SoundMutex();

// Holds the sound lock for a scope: tries first, and waits only when the try fails.
class JCSoundLock {
 public:
  JCSoundLock();
  ~JCSoundLock();
  JCSoundLock(const JCSoundLock&) = delete;
  JCSoundLock& operator=(const JCSoundLock&) = delete;
};

}  // namespace QOR
