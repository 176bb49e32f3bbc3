/*
 * Draws one dot for each page from a strip of two cells, cell 0 for the current page and cell 1
 * for the others, set in a row around the widget's position.
 */
#include "engine/gui/JCPageDots.h"

#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/drawing/JCTexture.h"

namespace QOR {

namespace {

constexpr int kCells = 2;
constexpr int kCurrentCell = 0;
constexpr int kOtherCell = 1;
constexpr int kMiddleLeft = 3;  // hot spot: the middle of the left edge

}  // namespace

JCPageDots::JCPageDots(const std::string& textureName) : sprite_(std::make_unique<G_SPRITE>(textureName)) {}

JCPageDots::~JCPageDots() = default;

void JCPageDots::SetTextureName(const std::string& name) {
  sprite_->SetTextureName(name);
  // A texture taken again under the new name is measured again.
  if (sprite_->HoldsTexture()) LoadResources();
}

void JCPageDots::LoadResources() {
  sprite_->LoadResources();
  if (const JCTexture* texture = sprite_->GetTexture()) {
    // Each cell is half the texture's width: a 64-pixel strip gives 32-pixel dots.
    sprite_->SetWidth(static_cast<float>(texture->GetWidth()) / static_cast<float>(kCells));
  }
  sprite_->SetHotSpot(kMiddleLeft, 0.0f, 0.0f);
}

void JCPageDots::ReleaseResources() { sprite_->ReleaseResources(); }

void JCPageDots::SetCurrent(int32_t current) {
  // Compared in 64 bits so that count_ is not converted to a signed value; with no pages every
  // index is refused.
  if (current < 0 || static_cast<int64_t>(current) >= static_cast<int64_t>(count_)) return;
  current_ = current;
}

void JCPageDots::Draw() {
  if (count_ < 2) return;
  const JS_TRANSFORM3 world = transform_.GetWorld();
  const float width = sprite_->GetWidth();
  // count_ is halved in integers: 5 dots 10 wide start 20 to the left, and 4 dots also start 20 to
  // the left, so an even count sits one dot to the right of centre. Fewer than two pages draw
  // nothing.
  const float left = world.position.x - width * static_cast<float>(count_ / 2);
  for (uint32_t i = 0; i < count_; ++i) {
    sprite_->SetGridCell(kCells, 1, static_cast<int32_t>(i) == current_ ? kCurrentCell : kOtherCell);
    sprite_->GetTransform()->SetPosition(left + width * static_cast<float>(i), world.position.y, 0.0f);
    sprite_->Draw();
  }
}

}  // namespace QOR
