#pragma once

#include <memory>
#include <string>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/particles/JC_APARTICLE_SYSTEM.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// A particle effect read from one element of "fx.xml": the system, its
// emitter, an optional impact, and what each particle looks like (the kind).
class JCParticles {
 public:
  virtual ~JCParticles();
  JCParticles(const JCParticles&) = delete;
  JCParticles& operator=(const JCParticles&) = delete;

  virtual const char* GetTypeName() const = 0;
  virtual void SetParentTransform(const JS_TRANSFORM3* parent) = 0;
  virtual JS_TRANSFORM3* GetTransform() = 0;

  // False for an empty element, a missing "system" or "emitter", or a kind part
  // that cannot be read. Also false, with LastError naming the effect and the
  // cause, before anything is read when a number is not finite (see
  // JC_APARTICLE_SYSTEM::CheckNumbers), and with the system unchanged when its
  // "count_max" does not fit the particle budget. An effect that answers false
  // is not to be used; the effect library drops it.
  bool Load(const pugi::xml_node& effect);
  // The kind's image is acquired while the effect still shows the default texture.
  void LoadResources() { LoadResourcesKind(); }
  // The image goes back to the repository; the default texture is shown again.
  void ReleaseResources() { ReleaseResourcesKind(); }

  // Stopped -> running from the start of its emission; paused -> running; running: false.
  bool Start() { return system_->Start(); }
  // Ends emission; the living particles finish their lives. False when stopped already.
  bool Stop() { return system_->Stop(); }
  void Update() { system_->Update(); }
  int Draw() { return system_->Draw(); }
  void SetPosition(float x, float y) { system_->SetPosition(x, y); }
  JS_VECTOR2 GetPosition() const { return system_->GetPosition(); }
  // The text every particle of a font effect draws (UTF-8, decoded as the string
  // table decodes it); others ignore it.
  virtual void SetText(const std::string& text);

  JC_APARTICLE_SYSTEM& System() { return *system_; }
  const JC_APARTICLE_SYSTEM& System() const { return *system_; }

 protected:
  explicit JCParticles(std::unique_ptr<JC_APARTICLE_SYSTEM> system);
  virtual bool LoadKind(const pugi::xml_node& effect) = 0;
  virtual void LoadResourcesKind() = 0;
  virtual void ReleaseResourcesKind() = 0;

  std::unique_ptr<JC_APARTICLE_SYSTEM> system_;  // the kind's renderer
};

// The particle-type registry: type name -> creator. Registering a name again
// replaces its creator.
using ParticlesCreator = std::unique_ptr<JCParticles> (*)();
void RegisterParticleType(const std::string& name, ParticlesCreator creator);
// Null for a name not registered.
std::unique_ptr<JCParticles> CreateParticles(const std::string& name);
// Registers the engine's types, "sprite" and "font". Called explicitly (by the
// effect library) so no registration hangs on a static initialiser that the
// linker may drop from a static library. Calling it again changes nothing.
void RegisterParticleTypes();

}  // namespace QOR
