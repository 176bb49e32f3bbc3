#pragma once

#include <cstdint>

#include "engine/media/particles/JC_APARTICLE_SYSTEM.h"

namespace QOR {

class JCTexturedQuad;

// Draws each particle as one textured quad, from the last particle to the first.
class JC_APARTICLE_SYSTEM_S : public JC_APARTICLE_SYSTEM {
 public:
  int Draw() override;
  void SetQuad(JCTexturedQuad* quad) { quad_ = quad; }

 private:
  JCTexturedQuad* quad_ = nullptr;  // the effect's, not owned
  int32_t lastFrame_ = -1;          // the grid cell last set on the quad
};

}  // namespace QOR
