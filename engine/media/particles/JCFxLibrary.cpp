/*
 * Builds the effect library from one XML tree: each element child of the root is made by the
 * particle-type registry, loaded, and kept by name in a map that owns it. Find looks an effect up
 * by name, Start and Stop forward to it, and the bulk calls visit every effect in name order.
 */
#include "engine/media/particles/JCFxLibrary.h"

#include <pugixml.hpp>

namespace QOR {

JCFxLibrary::~JCFxLibrary() = default;

int JCFxLibrary::Load(const pugi::xml_document* document) {
  if (!document) return 0;
  return Load(document->document_element());
}

int JCFxLibrary::Load(const pugi::xml_node& root) {
  // The engine's types are registered before any lookup, so CreateParticles finds "sprite" and
  // "font" even on the first Load.
  RegisterParticleTypes();
  int added = 0;
  for (const pugi::xml_node entry : root.children()) {
    if (entry.type() != pugi::node_element) continue;
    const std::string name = entry.attribute("name").as_string();
    const std::string type = entry.child("system").attribute("type").as_string();
    std::unique_ptr<JCParticles> effect = CreateParticles(type);
    if (!effect || !effect->Load(entry)) continue;
    // A duplicate is fully loaded, reserving its particle records, before this check; dropping it
    // here gives them back.
    if (effects_.count(name) != 0) continue;  // the first effect of a name stays
    effects_[name] = std::move(effect);
    ++added;
  }
  return added;
}

JCParticles* JCFxLibrary::Find(const std::string& name) const {
  const auto found = effects_.find(name);
  return found == effects_.end() ? nullptr : found->second.get();
}

bool JCFxLibrary::Start(const std::string& name) {
  JCParticles* effect = Find(name);
  return effect ? effect->Start() : false;
}

bool JCFxLibrary::Stop(const std::string& name) {
  JCParticles* effect = Find(name);
  return effect ? effect->Stop() : false;
}

void JCFxLibrary::LoadResources() {
  for (auto& [name, effect] : effects_) effect->LoadResources();
}

void JCFxLibrary::ReleaseResources() {
  for (auto& [name, effect] : effects_) effect->ReleaseResources();
}

void JCFxLibrary::UpdateAll() {
  for (auto& [name, effect] : effects_) effect->Update();
}

void JCFxLibrary::DrawAll() {
  for (auto& [name, effect] : effects_) effect->Draw();
}

}  // namespace QOR
