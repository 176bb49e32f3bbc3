/*
 * Draws the live particles from last to first with one shared textured quad, setting its size,
 * place, angle, colour and grid cell for each before a composed draw.
 */
#include "engine/media/particles/JC_APARTICLE_SYSTEM_S.h"

#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

int JC_APARTICLE_SYSTEM_S::Draw() {
  if (!quad_) return -1;
  JS_TRANSFORM3* transform = quad_->mesh.transform;
  for (int32_t i = liveCount_ - 1; i >= 0; --i) {
    const JSParticle& p = particles_[static_cast<size_t>(i)];
    quad_->SetSizeWH(p.size.x, p.size.y);
    if (transform) {
      // Keeps the quad's own depth.
      transform->SetPosition(p.position.x, p.position.y, transform->position.z);
      transform->SetAngle(p.angle);
      transform->SetPivot(p.size.x / 2.0f, p.size.y / 2.0f, 0.0f);  // turned about its middle
    }
    quad_->mesh.SetColor(p.color.ToInt());
    // lastFrame_ outlives each call, so the grid cell is set only when a particle's frame differs
    // from the one last set.
    if (p.frameIndex != lastFrame_) {
      quad_->SetGridCell(columns_, rows_, p.frameIndex, false);
      lastFrame_ = p.frameIndex;
    }
    quad_->DrawComposed();
  }
  return 1;
}

}  // namespace QOR
