#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace QOR {

class JCBitmapFont;
class JCTexture;
class JCTexturedQuad;

// What the clickable widgets share: the left button of this tick, the input's
// pointer, and textures taken from and given back to the repository.
namespace GuiSupport {

inline constexpr int kLeftButton = 1;
inline constexpr int kGridColumns = 5;  // cells of a button or check-box strip
inline constexpr int kCentre = 4;       // hot spot: the middle

// A position or size in whole pixels. Descriptions are outside data: a number
// beyond any screen is held at +-2^30 and NaN gives 0, where a plain cast
// would be undefined.
int32_t WholePixels(float value);

bool LeftPressed();
bool LeftReleased();
// The input's pointer (0, 0 without an input object).
float PointerX();
float PointerY();
// One more user of the texture by its key; the default texture when there is
// no repository or no such file.
JCTexture* Acquire(const std::string& key);
// Gives a held texture back and leaves the quad on the default texture; a
// quad already on the default texture is left alone.
void Release(JCTexturedQuad& quad);
// After a release: the quad takes its texture again by its key; a quad that
// still holds one is left alone, so a second load takes no second reference.
void Reacquire(JCTexturedQuad& quad, const std::string& key);
// A bitmap font from its document (read and given back at once) showing its
// page texture, which the font's quad then holds.
std::unique_ptr<JCBitmapFont> MakeBitmapFont(const std::string& fontKey, const std::string& textureKey);

}  // namespace GuiSupport
}  // namespace QOR
