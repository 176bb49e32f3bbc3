// The particle effects (fx.xml): loaded into the library, their textures and
// fonts taken from the shipped tree, started, run for a few frames and drawn.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticleRandom.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  QOR::RegisterParticleTypes();
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  qorfuzz::ScopedRepository repository({}, true);

  QOR::JCParticleRandom::Seed(1);
  QOR::JCFxLibrary library;
  library.Load(&document);
  library.LoadResources();
  for (const pugi::xml_node effect : document.document_element().children()) {
    library.Start(effect.attribute("name").as_string());
  }
  QOR::FrameTime = 0.1f;
  for (int frame = 0; frame < 12; ++frame) {
    library.UpdateAll();
    qorfuzz::Recording().Frame([&] { library.DrawAll(); });
  }
  QOR::FrameTime = 0.0f;
  library.ReleaseResources();
  repository->ReleaseUnused();
  return 0;
}
