/*
 * Loads an effect element in a fixed order: number check, system, emitter, optional impact, then
 * the kind's own part. It also keeps the registry mapping a type name to a function that makes an
 * empty effect of that type. The registry and its lock are function-local statics, so both exist
 * at first use whatever the order of static initialisation.
 */
#include "engine/media/particles/JCParticles.h"

#include <pugixml.hpp>

#include <map>
#include <mutex>

#include "engine/core/JCErrorReport.h"
#include "engine/media/particles/JCParticlesFont.h"
#include "engine/media/particles/JCParticlesSprite.h"

namespace QOR {

namespace {

std::map<std::string, ParticlesCreator>& Registry() {
  static std::map<std::string, ParticlesCreator> registry;
  return registry;
}

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

JCParticles::JCParticles(std::unique_ptr<JC_APARTICLE_SYSTEM> system) : system_(std::move(system)) {}

JCParticles::~JCParticles() = default;

bool JCParticles::Load(const pugi::xml_node& effect) {
  if (!effect || effect.empty()) return false;
  const std::string name = effect.attribute("name").as_string();
  // Checked before anything is read, so a refused effect changes nothing.
  std::string where;
  if (!JC_APARTICLE_SYSTEM::CheckNumbers(effect, &where)) {
    LastError = "Effect \"" + name + "\" refused: " + where + " is not a finite number";
    return false;
  }
  if (!effect.child("system") || !effect.child("emitter")) return false;
  if (!system_->LoadSystem(effect.child("system"))) {
    LastError = "Effect \"" + name + "\" refused: its \"count_max\" does not fit the particle budget";
    return false;
  }
  // A missing "impact" passed on to LoadImpact clears any impact from an earlier load.
  if (!system_->LoadEmitter(effect.child("emitter"))) return false;
  system_->LoadImpact(effect.child("impact"));
  // The kind reads last, after the emitter, so it can use emitter values such as the start size.
  return LoadKind(effect);
}

// Only the font kind overrides this.
void JCParticles::SetText(const std::string&) {}

void RegisterParticleType(const std::string& name, ParticlesCreator creator) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  Registry()[name] = creator;
}

std::unique_ptr<JCParticles> CreateParticles(const std::string& name) {
  ParticlesCreator creator = nullptr;
  {
    std::lock_guard<std::mutex> guard(RegistryLock());
    const auto found = Registry().find(name);
    // The creator is copied out under the lock and called after the lock is released, so a creator
    // never runs while holding the registry.
    if (found != Registry().end()) creator = found->second;
  }
  return creator ? creator() : nullptr;
}

void RegisterParticleTypes() {
  RegisterParticleType(JCParticlesSprite::kTypeName, &JCParticlesSprite::CreateInstance);
  RegisterParticleType(JCParticlesFont::kTypeName, &JCParticlesFont::CreateInstance);
}

}  // namespace QOR
