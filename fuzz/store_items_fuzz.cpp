// The shop catalogue: "shop_items.xml" read as the game reads it, then every
// item searched for by its own name at several counts and every property path
// of it read back. A list that loads never holds a price below zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <pugixml.hpp>
#include <string>

#include "engine/services/JCStoreItemList.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Visit(const QOR::JCStoreItemList& list, const QOR::JCStoreItem& item, int& visited) {
  if (++visited > 256) return;
  if (item.GetPrice() < 0) std::abort();
  for (int32_t count : {-1, 0, 1, 3, 1 << 30}) list.FindAvailable(item.GetName(), count);
  for (const char* key : {"price", "value", "inapp", "nothing"}) list.GetPropertyByPath({item.GetName(), key});
  for (const auto& nested : item.GetItems()) Visit(list, *nested, visited);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  QOR::JCStoreItemList list;
  if (!list.Load(document.document_element())) return 0;
  int visited = 0;
  for (const auto& item : list.GetItems()) Visit(list, *item, visited);
  list.GetPropertyByPath({});
  return 0;
}
