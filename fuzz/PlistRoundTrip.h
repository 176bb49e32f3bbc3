#pragma once

// After a property list was read: it is written in both forms, and the binary
// form must read back and write again to the same bytes.
#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/Plist.h"

namespace qorfuzz {

inline void CheckPlistRoundTrip(const QOR::gDict& dictionary) {
  const QOR::gAny top(dictionary);
  std::vector<uint8_t> first;
  try {
    first = QOR::Plist::WriteBinaryDocument(top);
  } catch (const std::runtime_error&) {
    return;  // a value the writer refuses (by design: its fixed error text)
  }
  QOR::gDict again;
  QOR::Plist::ReadBinary(first.data(), first.size(), again);  // must not throw
  if (QOR::Plist::WriteBinaryDocument(QOR::gAny(again)) != first) std::abort();

  pugi::xml_document document;
  QOR::Plist::WriteXmlDocument(document.append_child("plist"), top);
}

}  // namespace qorfuzz
