#include "engine/media/sound/JCSoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/JCStatus.h"
#include "engine/media/sound/JCSoundLock.h"
#include "engine/platform/JIPlatform.h"

namespace QOR {
namespace {

// The header holds the attributes as the type ALCint stands for.
static_assert(std::is_same_v<ALCint, int>, "ALCint is an int");

ALCdevice* AsDevice(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* AsContext(void* context) { return static_cast<ALCcontext*>(context); }

}  // namespace

JCSoundSystem* Sound = nullptr;

void PublishSound(JCSoundSystem* sound) {
  Sound = sound;
  InstallSoundLoader(sound);
}

std::unique_ptr<JIAppSound> CreateJCSoundSystem() { return std::unique_ptr<JIAppSound>(new (std::nothrow) JCSoundSystem); }

JCSoundSystem::JCSoundSystem() { SetTimeSource(nullptr); }

JCSoundSystem::~JCSoundSystem() {
  // The repository must not hand bytes to, or free sounds through, a loader that is going away.
  if (Sound == this || GetSoundLoader() == this) PublishSound(nullptr);
  Shutdown();
}

int JCSoundSystem::Init() {
  if (device_) return kStatusFailed;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return kStatusFailed;
  // The game sends no sound through effects: without the auxiliary sends every
  // one of the voices OpenAL reserves ahead is smaller (about 0.8 MB in all).
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  return InitOnDevice(device, attributes);
}

int JCSoundSystem::InitOnDevice(void* device, const int* contextAttributes) {
  if (!device) return kStatusFailed;
  JCSoundLock lock;
  if (device_) {
    alcCloseDevice(AsDevice(device));
    return kStatusFailed;
  }
  device_ = device;
  return SetUpContext(contextAttributes);
}

int JCSoundSystem::SetUpContext(const int* contextAttributes) {
  JCSoundLock lock;
  ALCdevice* device = AsDevice(device_);
  ALCcontext* context = alcCreateContext(device, contextAttributes);
  context_ = context;
  lastContextError_ = alcGetError(device);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    // Leaves things as they were: no device, no context.
    if (context) alcDestroyContext(context);
    context_ = nullptr;
    alcCloseDevice(device);
    device_ = nullptr;
    return kStatusFailed;
  }
  // Sounds are not positioned; the listener only has to be set.
  const float position[3] = {1.0f, 1.0f, 1.0f};
  const float velocity[3] = {0.0f, 0.0f, 0.0f};
  const float orientation[6] = {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f};
  std::copy(position, position + 3, listenerPosition_);
  std::copy(velocity, velocity + 3, listenerVelocity_);
  std::copy(orientation, orientation + 6, listenerOrientation_);
  alListenerfv(AL_POSITION, listenerPosition_);
  alListenerfv(AL_VELOCITY, listenerVelocity_);
  alListenerfv(AL_ORIENTATION, listenerOrientation_);
  alGetError();
  lastContextError_ = alcGetError(device);
  return kStatusOk;
}

void JCSoundSystem::Shutdown() {
  JCSoundLock lock;
  // Sounds go first, while their context still exists.
  sounds_.clear();
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    context_ = nullptr;
  }
  if (device_) {
    alcCloseDevice(AsDevice(device_));
    device_ = nullptr;
  }
  sounds_.shrink_to_fit();
}

JCSound* JCSoundSystem::CreateSound(const uint8_t* bytes, uint32_t size, int bufferCount, bool whole) {
  std::unique_ptr<JCSound> sound(new (std::nothrow) JCSound);
  if (!sound) return nullptr;
  if (sound->Open(bytes, size, bufferCount, whole) != kStatusOk) return nullptr;
  JCSoundLock lock;
  sounds_.push_back(std::move(sound));
  return sounds_.back().get();
}

int JCSoundSystem::RemoveSound(JCSound* sound) {
  JCSoundLock lock;
  const auto it = std::find_if(sounds_.begin(), sounds_.end(),
                               [sound](const std::unique_ptr<JCSound>& s) { return s.get() == sound; });
  if (!sound || it == sounds_.end()) return kStatusFailed;
  sounds_.erase(it);  // deleting stops it
  return kStatusOk;
}

void JCSoundSystem::UpdateStreams() {
  // The device is asked under the lock, which Init and Shutdown hold while they change it.
  JCSoundLock lock;
  // Counted on every pass, also without a device, so no pass ever sees a step
  // that spans passes it did not run. Unsigned difference: a wrap of the
  // millisecond counter still gives the true small step.
  const uint32_t nowMs = nowMs_();
  const float elapsedSeconds = static_cast<float>(nowMs - lastPassMs_) / 1000.0f;
  lastPassMs_ = nowMs;
  if (!device_) return;
  for (const std::unique_ptr<JCSound>& sound : sounds_) sound->Update(elapsedSeconds);
}

void JCSoundSystem::SetTimeSource(TimeSourceMs nowMs) {
  JCSoundLock lock;
  nowMs_ = nowMs ? std::move(nowMs) : TimeSourceMs([] { return PlatformBackend().NowMs(); });
  lastPassMs_ = nowMs_();
}

size_t JCSoundSystem::GetSoundCount() const {
  JCSoundLock lock;
  return sounds_.size();
}

}  // namespace QOR
