// The sound banks (sound.xml): read into the bank set, each bank's sounds
// loaded from the shipped tree on OpenAL's null device, played, stepped as a
// playlist and given back; after that no sound may be left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/sound/JCSoundSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

QOR::JCSoundSystem& SoundSystem() {
  static std::unique_ptr<QOR::JCSoundSystem> system = [] {
    qorfuzz::QuietEnvironment();
    auto made = std::make_unique<QOR::JCSoundSystem>();
    made->Init();  // the null device; without one sounds are still made
    QOR::PublishSound(made.get());  // the repository's sound loader
    return made;
  }();
  return *system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QOR::JCSoundSystem& system = SoundSystem();
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  qorfuzz::ScopedRepository repository({}, true);

  {
    QOR::JCSoundBankSet banks;
    banks.Load(document.document_element());
    int visited = 0;
    for (const pugi::xml_node bank : document.document_element().children()) {
      if (++visited > 8) break;
      const std::string name = bank.attribute("name").as_string();
      banks.LoadBank(name);
      banks.SetVolume(name, 0.5f);
      for (const pugi::xml_node record : bank.children()) banks.Play(name, record.attribute("name").as_string());
      banks.StartPlaylist(name, 0.01f);
    }
    QOR::FrameTime = 0.02f;
    for (int i = 0; i < 4; ++i) {
      banks.Update();
      system.UpdateStreams();
    }
    QOR::FrameTime = 0.0f;
    visited = 0;
    for (const pugi::xml_node bank : document.document_element().children()) {
      if (++visited > 8) break;
      banks.ReleaseBank(bank.attribute("name").as_string());
    }
  }
  // Every bank was given back: once the repository drops what nobody uses,
  // no sound may be left.
  repository->ReleaseUnused();
  if (system.GetSoundCount() != 0) std::abort();
  return 0;
}
