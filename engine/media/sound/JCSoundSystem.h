#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/JIAppServices.h"
#include "engine/core/JIResourceMedia.h"
#include "engine/media/sound/JCSound.h"

namespace QOR {

// Plays Ogg Vorbis sounds through OpenAL. One instance exists; the application
// creates it, calls Init, and its sound thread calls UpdateStreams every 10 ms.
// With no sound device Init fails, sounds are still made, and nothing is heard.
// The OpenAL device and context are held as opaque pointers, and a context's
// attributes as plain ints, so that users of the sound system need no OpenAL
// header.
class JCSoundSystem : public JIAppSound, public JISoundLoader {
 public:
  // Publishes nothing: the application makes it the engine's (PublishSound).
  JCSoundSystem();
  // Withdraws itself when published, then shuts down (deleting every sound left).
  ~JCSoundSystem() override;
  JCSoundSystem(const JCSoundSystem&) = delete;
  JCSoundSystem& operator=(const JCSoundSystem&) = delete;

  // Opens the default device and makes a context current on it, then sets the
  // listener. 1, or -1 when no device can be opened or no context made.
  int Init() override;
  // The same on an OpenAL device opened by the caller (for instance a loopback
  // device that renders into memory) with the context's attribute list (pairs
  // of ints ending in 0, or null); the system owns the device from now on, also
  // on failure.
  int InitOnDevice(void* device, const int* contextAttributes);
  // Deletes every sound left, clears the current context, destroys it and closes the device.
  void Shutdown();

  // Makes a sound over bytes that the caller keeps alive as long as the sound.
  // Null (and nothing kept) when the bytes do not decode.
  JCSound* CreateSound(const uint8_t* bytes, uint32_t size, int bufferCount, bool whole) override;
  // Deletes a sound made here (stopping it first): 1; -1 when it is not in the list.
  int RemoveSound(JCSound* sound) override;
  // One pass of the sound thread over every sound, under the sound lock. Start
  // delays and play times advance by the time measured since the previous pass
  // (or since the time source was set), not by the game's frame time: the
  // passes run on their own 10 ms period, whatever the frame rate.
  void UpdateStreams() override;

  // Milliseconds on a steady clock, wrapping at 2^32.
  using TimeSourceMs = std::function<uint32_t()>;
  // Replaces the clock of the passes (the platform's steady clock by default,
  // and again when given none; tests give one they move by hand). The next
  // pass counts from now.
  void SetTimeSource(TimeSourceMs nowMs);

  bool HasDevice() const { return device_ != nullptr; }
  // The OpenAL device; null without one.
  void* GetDevice() const { return device_; }
  size_t GetSoundCount() const;
  int GetLastContextError() const { return lastContextError_; }

 private:
  int SetUpContext(const int* contextAttributes);

  void* device_ = nullptr;   // the OpenAL device
  void* context_ = nullptr;  // the OpenAL context on it
  float listenerPosition_[3] = {0.0f, 0.0f, 0.0f};
  float listenerVelocity_[3] = {0.0f, 0.0f, 0.0f};
  float listenerOrientation_[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // "at", then "up"
  int lastContextError_ = 0;
  std::vector<std::unique_ptr<JCSound>> sounds_;
  TimeSourceMs nowMs_;
  uint32_t lastPassMs_ = 0;  // time of the previous pass, from nowMs_
};

// The engine's sound system: the one the application owns, published by it
// (PublishSound); null when none is.
extern JCSoundSystem* Sound;

// The one place where a sound system becomes the engine's: QOR::Sound and the
// repository's sound loader; null withdraws it. Constructors publish nothing:
// the application does it through its media registration
// (engine/media/JCMediaRegistration.h), and a test or tool that makes its own
// sound system calls this itself. A sound system destroyed while published
// withdraws itself.
void PublishSound(JCSoundSystem* sound);

// Makes the sound system for the application (its media registration).
std::unique_ptr<JIAppSound> CreateJCSoundSystem();

}  // namespace QOR
