// Ogg Vorbis sounds as the sound system opens them from the repository's bytes:
// decoded whole and streamed, played with looping, and refilled for a while.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/media/sound/JCSoundSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

QOR::JCSoundSystem& SoundSystem() {
  static std::unique_ptr<QOR::JCSoundSystem> system = [] {
    qorfuzz::QuietEnvironment();
    auto made = std::make_unique<QOR::JCSoundSystem>();
    made->Init();
    return made;
  }();
  return *system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QOR::JCSoundSystem& system = SoundSystem();
  // The sound reads its bytes for as long as it lives: a copy that outlives it.
  const std::vector<uint8_t> bytes(data, data + size);
  for (const bool whole : {true, false}) {
    QOR::JCSound* sound = system.CreateSound(bytes.data(), static_cast<uint32_t>(bytes.size()), 2, whole);
    if (!sound) continue;
    sound->SetLoop(true);
    sound->Play();
    QOR::FrameTime = 0.05f;
    for (int i = 0; i < 6; ++i) system.UpdateStreams();
    sound->Restart();
    system.UpdateStreams();
    QOR::FrameTime = 0.0f;
    system.RemoveSound(sound);
  }
  return 0;
}
