#pragma once

#include <memory>
#include <string>

#include "engine/media/drawing/G_SPRITE.h"

namespace QOR {

// The game's own mouse pointer: an image named by "gCursor.xml", drawn last in
// each frame with its top-left corner at the pointer.
class JCCursor {
 public:
  JCCursor() = default;
  ~JCCursor();
  JCCursor(const JCCursor&) = delete;
  JCCursor& operator=(const JCCursor&) = delete;

  // False, nothing changed, when the document cannot be had. Loading again
  // renames the existing sprite's texture.
  bool Load(const std::string& key);
  void LoadResources();
  void ReleaseResources();
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  void Draw();
  G_SPRITE* GetSprite() const { return sprite_.get(); }

 private:
  bool visible_ = true;
  std::unique_ptr<G_SPRITE> sprite_;
};

}  // namespace QOR
