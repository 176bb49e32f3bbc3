#include "engine/media/particles/JC_APARTICLE_IMPACT.h"

#include "engine/media/particles/JC_APARTICLE_SYSTEM.h"

namespace QOR {

void JC_APARTICLE_IMPACT_MAGNET::Apply(JSParticle& particle, float dt) {
  JS_VECTOR2 pull = position_ - particle.position;
  pull.Normalize();  // a particle on the magnet is not pulled
  particle.velocity += pull * (attraction_ * dt);
}

}  // namespace QOR
