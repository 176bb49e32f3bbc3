// The XML property-list reader (through the buffer entry, as the game's files
// are read, and through gPlist's node entry), then a round trip of what it read.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Plist.h"
#include "engine/core/gPlist.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlistRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  QOR::gDict dictionary;
  bool read = true;
  try {
    QOR::Plist::ReadXml(text.data(), text.size(), dictionary);
  } catch (const std::runtime_error&) {
    read = false;
  }
  if (read) qorfuzz::CheckPlistRoundTrip(dictionary);

  pugi::xml_document document;
  if (document.load_buffer(text.data(), text.size())) {
    QOR::gPlist plist;
    try {
      plist.LoadFromXml(document.document_element());
      plist.GetInt("version");
      plist.GetString("name");
      plist.GetDict("settings").GetFloat("volume");
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}
