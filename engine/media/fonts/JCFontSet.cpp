/*
 * Builds the named font set from a list document in the global repository. Each entry's
 * description and texture are fetched and handed to JCFontText::Load, and the set owns every font
 * that loads. Find answers non-owning pointers that stay valid as long as the set keeps the font.
 */
#include "engine/media/fonts/JCFontSet.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/media/drawing/G_SPRITE.h"

namespace QOR {

JCFontSet::~JCFontSet() = default;

bool JCFontSet::Load(const std::string& path) {
  // Without the global repository nothing can be read, and the set stays as it was.
  if (!Repository) return false;
  const JCXmlHandle list(Repository, path);
  if (!list) return false;
  for (const pugi::xml_node entry : list->document_element().children()) {
    const std::string name = entry.attribute("name").as_string();
    const std::string textureKey = entry.attribute("texture").as_string();
    const std::string xmlKey = entry.attribute("xml").as_string();
    if (name.empty() || textureKey.empty() || xmlKey.empty()) continue;
    if (fonts_.count(name) != 0) continue;  // the first entry of a name wins
    const JCXmlHandle description = AcquireConfigXml(Repository, xmlKey);
    JCTexture* texture = Repository->AcquireTexture(textureKey);
    // A texture the repository cannot supply is replaced by the renderer's default one, so the
    // font can still pass Load's texture check.
    if (!texture) texture = DefaultTexture();
    auto font = std::make_unique<JCFontText>();
    const bool loaded = font->Load(description.get(), texture, kCapacity);
    if (!loaded) {
      // The texture acquired for a font that failed to load is released before the next entry.
      if (texture) Repository->ReleaseTexture(texture);
      continue;
    }
    fonts_[name] = std::move(font);
  }
  // Answers true even when every entry was skipped.
  return true;
}

JCFontText* JCFontSet::Find(const std::string& name) const {
  const auto found = fonts_.find(name);
  return found == fonts_.end() ? nullptr : found->second.get();
}

void JCFontSet::ReleaseTextures() {
  for (auto& [name, font] : fonts_) {
    JCTexture* texture = font->GetTexture();
    if (Repository && texture) Repository->ReleaseTexture(texture);
    font->SetTexture(DefaultTexture());
  }
}

}  // namespace QOR
