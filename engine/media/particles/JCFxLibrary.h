#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/media/particles/JCParticles.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace QOR {

// Every particle effect of the game by name, read once from "fx.xml".
class JCFxLibrary {
 public:
  JCFxLibrary() = default;
  ~JCFxLibrary();
  JCFxLibrary(const JCFxLibrary&) = delete;
  JCFxLibrary& operator=(const JCFxLibrary&) = delete;

  // Each child of the root is one effect: its "name", and its "system"'s "type"
  // looked up in the particle-type registry. An unknown type or an effect that
  // does not load is skipped; a name already present keeps its first effect.
  // Nothing is acquired yet. Answers how many effects were added.
  int Load(const pugi::xml_document* document);
  int Load(const pugi::xml_node& root);

  JCParticles* Find(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  // False for a name not in the library, or as the effect's Start / Stop answers.
  bool Start(const std::string& name);
  bool Stop(const std::string& name);
  void LoadResources();
  void ReleaseResources();
  // Every effect, in name order.
  void UpdateAll();
  void DrawAll();
  size_t Size() const { return effects_.size(); }

 private:
  std::map<std::string, std::unique_ptr<JCParticles>> effects_;
};

}  // namespace QOR
