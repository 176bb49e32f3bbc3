#include "engine/gui/JCGuiSupport.h"

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/G_SPRITE.h"
#include "engine/media/JCTexturedQuad.h"

namespace QOR::GuiSupport {

bool LeftPressed() { return Input && Input->IsKeyPressed(kLeftButton); }
bool LeftReleased() { return Input && Input->IsKeyReleased(kLeftButton); }

float PointerX() { return Input ? static_cast<float>(Input->GetPointerX()) : 0.0f; }
float PointerY() { return Input ? static_cast<float>(Input->GetPointerY()) : 0.0f; }

JCTexture* Acquire(const std::string& key) {
  JCTexture* texture = Repository ? Repository->AcquireTexture(key) : nullptr;
  return texture ? texture : DefaultTexture();
}

void Release(JCTexturedQuad& quad) {
  JCTexture* texture = quad.mesh.texture;
  if (!texture || texture == DefaultTexture()) return;
  if (Repository) Repository->ReleaseTexture(texture);
  quad.mesh.SetTexture(DefaultTexture());
}

}  // namespace QOR::GuiSupport
