#pragma once

#include <string>

#include "engine/core/JS_VECTOR2.h"

namespace QOR {

struct JSParticle;

// Something that acts on every live particle after it moved.
class JC_APARTICLE_IMPACT {
 public:
  virtual ~JC_APARTICLE_IMPACT() = default;
  // dt: the frame time in seconds.
  virtual void Apply(JSParticle& particle, float dt) = 0;
};

// Pulls every particle towards a point: velocity += direction to the point *
// attraction * dt.
class JC_APARTICLE_IMPACT_MAGNET : public JC_APARTICLE_IMPACT {
 public:
  JC_APARTICLE_IMPACT_MAGNET(const std::string& name, float attraction, const JS_VECTOR2& position)
      : name_(name), attraction_(attraction), position_(position) {}
  void Apply(JSParticle& particle, float dt) override;

  const std::string& GetName() const { return name_; }
  float GetAttraction() const { return attraction_; }
  const JS_VECTOR2& GetPosition() const { return position_; }

 private:
  std::string name_;
  float attraction_ = 0.0f;
  JS_VECTOR2 position_;
};

}  // namespace QOR
