// An advert network file read into a manager (the test wrappers refuse every
// network), then requests to every network id.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/services/JCAdManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  QOR::JCAdManager manager;
  manager.Load(document.document_element());
  for (int32_t id = -1; id <= QOR::JCAdManager::kUnknownNetwork + 1; ++id) {
    manager.ShowAd(id, 0, "place");
    manager.HideAds(id, 0, "");
    manager.ShowOffer(id, "offer");
  }
  return 0;
}
