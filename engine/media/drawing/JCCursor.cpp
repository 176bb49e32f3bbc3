/*
 * Holds one sprite named by the file attribute of a repository XML document and draws it at the
 * pointer position; loading and releasing its texture are passed on to that sprite.
 */
#include "engine/media/drawing/JCCursor.h"

#include <pugixml.hpp>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"

namespace QOR {

JCCursor::~JCCursor() = default;

bool JCCursor::Load(const std::string& key) {
  if (!Repository) return false;
  const JCXmlHandle document(Repository, key);
  if (!document) return false;
  const std::string file = document->document_element().attribute("file").as_string();
  if (sprite_) {
    sprite_->SetTextureName(file);
  } else {
    sprite_ = std::make_unique<G_SPRITE>(file);
  }
  // Hot spot 0 puts the pivot at the top-left corner, so that corner sits on the pointer.
  sprite_->SetHotSpot(0, 0.0f, 0.0f);
  return true;
}

void JCCursor::LoadResources() {
  if (sprite_) sprite_->LoadResources();
}

void JCCursor::ReleaseResources() {
  if (sprite_) sprite_->ReleaseResources();
}

void JCCursor::Draw() {
  if (!visible_ || !sprite_) return;
  // Without a pointer array the cursor is drawn at the origin.
  const float x = PointerPosition ? static_cast<float>(PointerPosition[0]) : 0.0f;
  const float y = PointerPosition ? static_cast<float>(PointerPosition[1]) : 0.0f;
  sprite_->mesh.DrawAt(x, y, 0.0f, 1.0f, 1.0f);
}

}  // namespace QOR
