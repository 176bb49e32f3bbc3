// The font list (fonts.xml) read through the repository over the shipped tree:
// each entry's BMFont description and texture are loaded, then every font draws.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/media/fonts/JCFontSet.h"
#include "fuzz/FuzzSupport.h"

namespace {

// An entry naming a description that cannot be had ends the program on purpose
// (the configuration guard); such lists are not run.
bool EveryDescriptionLoads(QOR::JCResourceRepository& repository, const std::string& key) {
  pugi::xml_document* list = repository.AcquireXml(key);
  if (!list) return true;
  bool loads = true;
  for (const pugi::xml_node entry : list->document_element().children()) {
    const std::string name = entry.attribute("name").as_string();
    const std::string textureKey = entry.attribute("texture").as_string();
    const std::string xmlKey = entry.attribute("xml").as_string();
    if (name.empty() || textureKey.empty() || xmlKey.empty()) continue;
    if (!repository.AcquireXml(xmlKey)) {
      loads = false;
      break;
    }
    repository.ReleaseByKey(xmlKey);
  }
  repository.ReleaseByKey(key);
  repository.ReleaseUnused();
  return loads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  qorfuzz::DataRoot::Get().Write("fz/fonts.xml", data, size);
  qorfuzz::ScopedRepository repository({"fz"}, true);
  if (!EveryDescriptionLoads(repository.Get(), "fz fonts.xml")) return 0;

  QOR::JCFontSet fonts;
  fonts.Load("fz fonts.xml");
  qorfuzz::Recording().Frame([&] {
    for (const char* name : {"font_small", "font_medium", "font_large", "tiny", ""}) {
      if (QOR::JCFontText* font = fonts.Find(name)) font->DrawText(0.0f, 0.0f, L"Aa 1\n2");
    }
  });
  fonts.ReleaseTextures();
  repository->ReleaseUnused();
  return 0;
}
