// The cursor description (gCursor.xml) read through the repository over the
// shipped tree, its texture acquired, drawn and given back.
#include <cstddef>
#include <cstdint>

#include "engine/media/drawing/JCCursor.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  qorfuzz::DataRoot::Get().Write("fz/gCursor.xml", data, size);
  qorfuzz::ScopedRepository repository({"fz"}, true);

  QOR::JCCursor cursor;
  if (cursor.Load("fz gCursor.xml")) {
    cursor.Load("fz gCursor.xml");  // loading again renames the sprite's texture
    cursor.LoadResources();
    qorfuzz::Recording().Frame([&] { cursor.Draw(); });
    cursor.ReleaseResources();
  }
  repository->ReleaseUnused();
  return 0;
}
