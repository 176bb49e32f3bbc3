#include "engine/core/JCEditionStore.h"

#include <exception>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileError.h"
#include "engine/core/JCResourceRepository.h"

namespace QOR {

bool JCEditionStore::Load(const std::string& key, const std::string& edition) {
  return Repository ? Load(*Repository, key, edition) : false;
}

bool JCEditionStore::Load(JCResourceRepository& repository, const std::string& key, const std::string& edition) {
  uint32_t size = 0;
  const uint8_t* bytes = repository.AcquireRaw(key, &size);
  if (!bytes) return false;
  // The resource is released whether or not the bytes parse.
  struct Release {
    JCResourceRepository& repository;
    const std::string& key;
    ~Release() { repository.ReleaseByKey(key); }
  } release{repository, key};
  try {
    editions_.LoadFromBuffer(bytes, size);
  } catch (const std::exception& error) {
    // The codec's error does not say which file; whoever tells the player must.
    throw JCFileError(key, error.what());
  }
  return edition.empty() ? true : SelectEdition(edition);
}

bool JCEditionStore::SelectEdition(const std::string& name) {
  const gAny* found = editions_.Find(name.c_str());
  if (!found || !found->As<gDict>()) return false;
  selected_ = editions_.GetDict(name.c_str());
  return true;
}

}  // namespace QOR
