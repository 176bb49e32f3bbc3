// Base64 decoding of any text, and encoding of any bytes: what is encoded
// decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<char> decoded = QOR::Base64::Decode(text.c_str());
  const std::string encoded = QOR::Base64::Encode(decoded);
  if (QOR::Base64::Decode(encoded.c_str()) != decoded) std::abort();

  const std::string raw = QOR::Base64::Encode(data, size);
  const std::vector<char> back = QOR::Base64::Decode(raw.c_str());
  if (back.size() != size || (size != 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
  return 0;
}
