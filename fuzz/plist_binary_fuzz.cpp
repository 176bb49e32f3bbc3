// The binary property-list reader ("bplist00"), then a round trip of what it read.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Plist.h"
#include "fuzz/PlistRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QOR::gDict dictionary;
  try {
    QOR::Plist::ReadBinary(data, size, dictionary);
  } catch (const std::runtime_error&) {
    return 0;  // refused with its error text: the documented failure
  }
  qorfuzz::CheckPlistRoundTrip(dictionary);
  return 0;
}
