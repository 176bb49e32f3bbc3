/*
 * Draws each live particle as the set text through the effect's font, turned and tinted per
 * particle; -1 without a font.
 */
#include "engine/media/particles/JC_APARTICLE_SYSTEM_FONT.h"

#include "engine/media/fonts/JCFontText.h"

namespace QOR {

int JC_APARTICLE_SYSTEM_FONT::Draw() {
  if (!font_) return -1;
  for (int32_t i = 0; i < liveCount_; ++i) {
    const JSParticle& p = particles_[static_cast<size_t>(i)];
    font_->GetTransform().rotation.z = p.angle;
    font_->SetColor(p.color.ToInt());
    font_->DrawText(p.position.x, p.position.y, text_);
  }
  return 1;
}

}  // namespace QOR
