/*
 * A sprite effect: one textured quad, placed by transform_, that the sprite renderer draws for
 * each particle. LoadKind reads blending and an optional frame of the image but keeps the default
 * texture. LoadResourcesKind swaps in the repository's image, and ReleaseResourcesKind hands it
 * back.
 */
#include "engine/media/particles/JCParticlesSprite.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/drawing/JCHotSpot.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/drawing/JCTextureFrame.h"

namespace QOR {

JCParticlesSprite::JCParticlesSprite() : JCParticles(std::make_unique<JC_APARTICLE_SYSTEM_S>()) {
  // Until an image is acquired, the quad shows the default texture.
  quad_.SetTexture(DefaultTexture(), &transform_);
  quad_.mesh.transform = &transform_;
  Renderer().SetQuad(&quad_);
}

JCParticlesSprite::~JCParticlesSprite() = default;

std::unique_ptr<JCParticles> JCParticlesSprite::CreateInstance() { return std::make_unique<JCParticlesSprite>(); }

bool JCParticlesSprite::LoadKind(const pugi::xml_node& effect) {
  const pugi::xml_node texture = effect.child("texture");
  const std::string image = texture.attribute("image").as_string();
  if (image.empty()) return false;
  // An image the data tree does not hold would only ever show the default texture.
  if (Repository && !Repository->FindEntry(image)) return false;
  imageKey_ = image;
  uint32_t& flags = quad_.mesh.renderFlags;
  // Only the filter field of the render flags changes, to 3; every other bit is kept.
  flags = (flags & ~RenderFlag::kFilterMask) | (3u << RenderFlag::kFilterShift);
  quad_.SetAdditiveBlend(texture.attribute("multyply").as_bool());
  // A frame is read only when "texX1" is present; any other corner that is absent reads as 0.
  if (texture.attribute("texX1")) {
    JCTextureFrame frame = JCTextureFrame::Whole(DefaultTexture());
    frame.baseLeftU = texture.attribute("texX1").as_float();
    frame.baseTopV = texture.attribute("texY1").as_float();
    frame.baseRightU = texture.attribute("texX2").as_float();
    frame.baseBottomV = texture.attribute("texY2").as_float();
    frame.rotated = texture.attribute("tex_rotate").as_bool() ? 1 : 0;
    // The frame size is the emitter's start size, which Load has read before calling LoadKind.
    frame.width = System().GetStartSize().x;
    frame.height = System().GetStartSize().y;
    quad_.SetFrame(&frame, &transform_);
  } else {
    // Without a frame the whole default texture is used, which replaces any frame from an earlier
    // load.
    quad_.SetTexture(DefaultTexture(), &transform_);
  }
  quad_.mesh.transform = &transform_;
  quad_.SetHotSpot(JCHotSpot::kMiddle, 0.0f, 0.0f);
  return true;
}

void JCParticlesSprite::LoadResourcesKind() {
  if (!Repository || imageKey_.empty() || quad_.mesh.texture != DefaultTexture()) return;
  JCTexture* texture = Repository->AcquireTexture(imageKey_);
  if (texture) quad_.mesh.SetTexture(texture);
}

void JCParticlesSprite::ReleaseResourcesKind() {
  JCTexture* texture = quad_.mesh.texture;
  if (!texture || texture == DefaultTexture()) return;
  // Without a repository nothing is given back, but the default texture is still restored.
  if (Repository) Repository->ReleaseTexture(texture);
  quad_.mesh.SetTexture(DefaultTexture());
}

}  // namespace QOR
