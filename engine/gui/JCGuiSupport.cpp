/*
 * Helpers shared by the clickable widgets: whole-pixel conversion, the left button and pointer
 * read from the global input object, and textures taken from and given back to the global
 * repository. Acquire, Release and Reacquire work as a set: the default texture stands in for any
 * texture that could not be taken, and it is never handed back to the repository.
 */
#include "engine/gui/JCGuiSupport.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "engine/media/fonts/JCBitmapFont.h"

namespace QOR::GuiSupport {

int32_t WholePixels(float value) {
  constexpr float kLimit = 1073741824.0f;  // 2^30
  // NaN is the only value that is not equal to itself. For example, 3e9 becomes 1073741824 and
  // -5.7 truncates to -5.
  if (!(value == value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

bool LeftPressed() { return InputInstance && InputInstance->IsKeyPressed(kLeftButton); }
bool LeftReleased() { return InputInstance && InputInstance->IsKeyReleased(kLeftButton); }

float PointerX() { return InputInstance ? static_cast<float>(InputInstance->GetPointerX()) : 0.0f; }
float PointerY() { return InputInstance ? static_cast<float>(InputInstance->GetPointerY()) : 0.0f; }

JCTexture* Acquire(const std::string& key) {
  JCTexture* texture = Repository ? Repository->AcquireTexture(key) : nullptr;
  return texture ? texture : DefaultTexture();
}

void Release(JCTexturedQuad& quad) {
  JCTexture* texture = quad.mesh.texture;
  // The default texture never came from the repository, so nothing is given back for it.
  if (!texture || texture == DefaultTexture()) return;
  if (Repository) Repository->ReleaseTexture(texture);
  quad.mesh.SetTexture(DefaultTexture());
}

void Reacquire(JCTexturedQuad& quad, const std::string& key) {
  if (quad.mesh.texture == DefaultTexture()) quad.mesh.SetTexture(Acquire(key));
}

std::unique_ptr<JCBitmapFont> MakeBitmapFont(const std::string& fontKey, const std::string& textureKey) {
  JCTexture* texture = Acquire(textureKey);
  const JCXmlHandle document(Repository, fontKey);
  return std::make_unique<JCBitmapFont>(document.get(), texture, JCBitmapFont::kMinCapacity);
}

}  // namespace QOR::GuiSupport
