/*
 * A text effect: its renderer draws through a JCFontText owned here. LoadKind loads that font from
 * the BMFont description the repository holds, but keeps the default texture. LoadResourcesKind
 * swaps in the image, and ReleaseResourcesKind gives it back.
 */
#include "engine/media/particles/JCParticlesFont.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/media/drawing/G_SPRITE.h"

namespace QOR {

JCParticlesFont::JCParticlesFont() : JCParticles(std::make_unique<JC_APARTICLE_SYSTEM_FONT>()) {
  // font_ is constructed before this body runs, so the renderer receives the address of a live
  // member.
  Renderer().SetFont(&font_);
}

JCParticlesFont::~JCParticlesFont() = default;

std::unique_ptr<JCParticles> JCParticlesFont::CreateInstance() { return std::make_unique<JCParticlesFont>(); }

void JCParticlesFont::SetText(const std::string& text) {
  // The same UTF-8 decoding as the string table's texts ("+250 €" is one
  // character for the euro sign, not three bytes widened one by one).
  Renderer().SetText(pugi::as_wide(text));
}

bool JCParticlesFont::LoadKind(const pugi::xml_node& effect) {
  const pugi::xml_node font = effect.child("font");
  if (!font || !Repository) return false;
  const std::string xmlKey = font.attribute("xml").as_string();
  const std::string imageKey = font.attribute("image").as_string();
  if (xmlKey.empty() || imageKey.empty()) return false;
  const JCXmlHandle description(Repository, xmlKey);
  if (!description || !font_.Load(description.get(), DefaultTexture(), kCapacity)) return false;
  // The key is stored only after the description loaded, so a failed load leaves no image for
  // LoadResourcesKind to acquire.
  imageKey_ = imageKey;
  return true;
}

void JCParticlesFont::LoadResourcesKind() {
  // Acquiring only while the default texture shows stops a second call from taking the image
  // twice.
  if (!Repository || imageKey_.empty() || font_.GetTexture() != DefaultTexture()) return;
  JCTexture* texture = Repository->AcquireTexture(imageKey_);
  if (texture) font_.SetTexture(texture);
}

void JCParticlesFont::ReleaseResourcesKind() {
  JCTexture* texture = font_.GetTexture();
  if (!texture || texture == DefaultTexture()) return;
  // Without a repository the texture is not given back, but the default is still restored.
  if (Repository) Repository->ReleaseTexture(texture);
  font_.SetTexture(DefaultTexture());
}

}  // namespace QOR
