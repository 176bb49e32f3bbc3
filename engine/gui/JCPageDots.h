#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/JS_TRANSFORM3.h"

namespace QOR {

class G_SPRITE;

// A row of dots, one per page, centred on its transform: cell 0 of a two-cell
// strip marks the current page, cell 1 any other page.
class JCPageDots {
 public:
  explicit JCPageDots(const std::string& textureName);
  ~JCPageDots();
  JCPageDots(const JCPageDots&) = delete;
  JCPageDots& operator=(const JCPageDots&) = delete;

  void SetTextureName(const std::string& name);
  // One cell wide, anchored at the middle of its left edge.
  void LoadResources();
  void ReleaseResources();
  // Nothing below two pages.
  void Draw();

  void SetCount(uint32_t count) { count_ = count; }
  // An index outside 0 to count - 1 is ignored; so are Next and Previous past the ends.
  void SetCurrent(int32_t current);
  void Next() { SetCurrent(current_ + 1); }
  void Previous() { SetCurrent(current_ - 1); }
  uint32_t GetCount() const { return count_; }
  int32_t GetCurrent() const { return current_; }
  void SetParentTransform(const JS_TRANSFORM3* parent) { transform_.parent = parent; }
  void SetPosition(float x, float y) { transform_.SetPosition(x, y, transform_.position.z); }

  const G_SPRITE& GetSprite() const { return *sprite_; }
  const JS_TRANSFORM3& GetTransform() const { return transform_; }

 private:
  std::unique_ptr<G_SPRITE> sprite_;
  JS_TRANSFORM3 transform_;
  uint32_t count_ = 0;
  int32_t current_ = 0;
};

}  // namespace QOR
