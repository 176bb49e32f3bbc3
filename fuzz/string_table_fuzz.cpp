// The string table: an XML workbook read as the game reads strings.xml, then
// every key looked up and turned into a wide text (UTF-8 from the file).
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCStringTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;

  QOR::JCStringTable table;
  table.LoadWorkbook(document, 0, 0);
  table.LoadWorkbook(document, 3, 1);
  int looked = 0;
  for (const auto& entry : table.Entries()) {
    if (++looked > 256) break;
    table.Lookup(entry->key.c_str());
    table.GetWide(entry->key);
    table.GetWideC(entry->text.c_str());
  }
  table.GetWide("missing key");
  table.DeleteEntries();
  return 0;
}
