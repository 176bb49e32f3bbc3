// Packed files ("qorlzo" + size + LZO1X), through the reader that takes a path
// and through the repository, which reads a folder's files with it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/JCPackedFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::DataRoot& root = qorfuzz::DataRoot::Get();
  const auto path = root.Write("packed/input.bin", data, size);

  QOR::JCPackedFile file;
  if (file.Open(path.string())) {
    auto buffer = std::make_unique<uint8_t[]>(file.GetSize() + 1);
    file.ReadAll(buffer.get());
    file.GetFileLength();
    file.Close();
  }

  qorfuzz::ScopedRepository repository({"packed"});
  uint32_t loaded = 0;
  if (repository->AcquireRaw("packed input.bin", &loaded)) repository->ReleaseByKey("packed input.bin");
  repository->ReleaseUnused();
  return 0;
}
