// The binary stream of save files: a property list with its byte count (as
// gPlist stores itself), then texts, integers and bytes to the end of the file.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/JCBinaryStream.h"
#include "engine/core/gPlist.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = qorfuzz::DataRoot::Get().Write("stream/input.bin", data, size);
  QOR::JCBinaryStream stream;
  if (!stream.OpenRead(path.string())) return 0;
  QOR::gPlist plist;
  try {
    plist.LoadFromStream(stream);
  } catch (const std::runtime_error&) {
  }
  for (int i = 0; i < 64; ++i) {
    stream.ReadString();
    stream.ReadInt32();
    stream.ReadByte();
  }
  stream.Close();
  return 0;
}
