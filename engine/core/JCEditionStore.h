#pragma once

#include <string>

#include "engine/core/gPlist.h"

namespace QOR {

class JCResourceRepository;

// The dictionary of editions ("editions.plist", one nested dictionary per
// edition name) and the edition selected for this run.
class JCEditionStore {
 public:
  // Reads the property list under the resource key from the engine's repository
  // (QOR::Repository) into the editions, releases the resource, and selects the
  // named edition when a name is given (its result); true without a name. False
  // when the resource cannot be had. Codec errors pass to the caller as a
  // JCFileError that carries the key (a std::runtime_error with the same text).
  bool Load(const std::string& key, const std::string& edition);
  bool Load(JCResourceRepository& repository, const std::string& key, const std::string& edition);

  // Copies the named edition into the selection: true. False when there is no
  // such dictionary; the selection stays as it was.
  bool SelectEdition(const std::string& name);

  const gPlist& GetEditions() const { return editions_; }
  const gPlist& GetSelected() const { return selected_; }

 private:
  gPlist editions_;
  gPlist selected_;
};

}  // namespace QOR
