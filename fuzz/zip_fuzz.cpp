// Zip archives as the repository reads them: the listing of a group, then
// every entry read with and without the archive password.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JCFileSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::DataRoot& root = qorfuzz::DataRoot::Get();
  const auto path = root.Write("input.zip", data, size);

  std::vector<std::string> names;
  QOR::JCFileSystem::ListZipEntries(path.string(), names);
  if (names.size() > 64) names.resize(64);

  for (const char* password : {"", "secret"}) {
    QOR::JCResourceRepository repository;
    repository.SetArchivePassword(password);
    repository.AddGroup("input.zip");
    for (const std::string& name : names) {
      const std::string key = "input.zip " + name;
      uint32_t loaded = 0;
      if (repository.AcquireRaw(key, &loaded)) repository.ReleaseByKey(key);
    }
    repository.ReleaseUnused();
  }
  return 0;
}
