/*
 * Plays a grid of frames on a sprite's texture by rewriting its texel rectangle. Load reads the
 * ANIMATION child after the sprite's own keys, LoadResources sizes the sprite to one cell once a
 * texture is bound, Play picks the first frame and direction, and Update gathers fps times
 * FrameTime, then on passing 1 shows the current frame and steps it, turning, wrapping or stopping
 * at the ends by the loop, ping-pong and direction flags.
 */
#include "engine/media/drawing/G_ANIMATION.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/core/JCCallback.h"
#include "engine/media/drawing/JCRenderer.h"

namespace QOR {

G_ANIMATION::G_ANIMATION() {
  // With the address bits cleared the texture is drawn without wrapping in u or v.
  mesh.renderFlags &= ~RenderFlag::kAddressMask;
  SetFrame(0);
}

G_ANIMATION::G_ANIMATION(const pugi::xml_node& node) : G_ANIMATION() { G_ANIMATION::Load(node); }

bool G_ANIMATION::Load(const pugi::xml_node& node) {
  if (!G_SPRITE::Load(node)) return false;
  const pugi::xml_node animation = node.child(kKeyAnimation);
  if (!animation) return false;
  if (const pugi::xml_attribute a = animation.attribute(kKeyLoop)) loop_ = a.as_bool() ? 1 : 0;
  if (const pugi::xml_attribute a = animation.attribute(kKeyFlip)) flip_ = a.as_bool() ? 1 : 0;
  if (const pugi::xml_attribute a = animation.attribute(kKeyPingPong)) pingPong_ = a.as_bool() ? 1 : 0;
  if (const pugi::xml_attribute a = animation.attribute(kKeyReverse)) forward_ = a.as_bool() ? 1 : 0;
  if (const pugi::xml_attribute a = animation.attribute(kKeyGrid)) {
    int columns = 0;
    int rows = 0;
    if (std::sscanf(a.value(), "%d %d", &columns, &rows) == 2) SetGrid(columns, rows);
  }
  if (const pugi::xml_attribute a = animation.attribute(kKeyFrames)) SetFrameCount(static_cast<int>(a.as_uint()));
  if (const pugi::xml_attribute a = animation.attribute(kKeyFps)) fps_ = a.as_float();
  // Re-applied so the texel rectangle follows the grid and flip just read.
  SetFrame(currentFrame_);
  return true;
}

void G_ANIMATION::LoadResources() {
  G_SPRITE::LoadResources();
  // The size becomes one cell of the image now held.
  SetGrid(columns_, rows_);
}

void G_ANIMATION::SetGrid(int columns, int rows) {
  if (columns <= 0 || rows <= 0) return;  // no cell of a grid without cells
  columns_ = columns;
  rows_ = rows;
  cellWidth_ = 1.0f / static_cast<float>(columns);
  cellHeight_ = 1.0f / static_cast<float>(rows);
  // The sprite is sized to one cell only for a real grid and a bound texture, the default one
  // included, by integer division: a 256 by 128 texture in a 4 by 2 grid gives 64 by 64.
  if ((columns != 1 || rows != 1) && mesh.texture) {
    SetSizeWH(static_cast<float>(mesh.texture->GetWidth() / columns),
              static_cast<float>(mesh.texture->GetHeight() / rows));
  }
}

void G_ANIMATION::SetFrame(int index) {
  const int count = frameCount_ > 0 ? frameCount_ : 1;
  const int remainder = index % count;
  // Wraps into 0..count-1: with 8 frames, -1 gives 7 and 9 gives 1.
  currentFrame_ = remainder < 0 ? remainder + count : remainder;
  accumulator_ = 0.0f;
  const int column = currentFrame_ % columns_;
  const int row = currentFrame_ / columns_;
  float uL = static_cast<float>(column) * cellWidth_;
  const float vT = static_cast<float>(row) * cellHeight_;
  float uR = uL + cellWidth_;
  const float vB = vT + cellHeight_;
  if (flip_) std::swap(uL, uR);
  SetTexelRect(uL, vT, uR, vB);
}

void G_ANIMATION::Play(float delaySeconds) {
  playing_ = 1;
  delay_ = delaySeconds;
  if (forward_) {
    step_ = 1;
    currentFrame_ = 0;
  } else {
    step_ = -1;
    currentFrame_ = frameCount_ - 1;
  }
  SetFrame(currentFrame_);
}

int G_ANIMATION::Update() {
  const float dt = FrameTime;
  if (!playing_ || dt == 0.0f) return 0;
  if (delay_ > 0.0f) {
    delay_ -= dt;
    if (delay_ > 0.0f) return 0;
  }
  accumulator_ += fps_ * dt;
  // Strictly above 1: at 4 fps and 0.0625 s a call the sum goes 0.25, 0.5, 0.75, 1.0, and only the
  // fifth call, at 1.25, shows a frame.
  if (!(accumulator_ > 1.0f)) return 0;
  SetFrame(currentFrame_);  // shows it; the remainder of the accumulator is dropped
  const int oldStep = step_;
  currentFrame_ += step_;

  // Squares in 64 bits: a data file may give a frame count whose square does not fit in 32.
  const int64_t frame = currentFrame_;
  const int64_t last = static_cast<int64_t>(frameCount_) - 1;
  // Comparing squares catches a frame past the last one; -1 is caught here only with a single
  // frame, whose last index is 0.
  if (frame * frame > last * last) {  // ran past an end
    if (pingPong_ && (loop_ || forward_)) {
      step_ = -step_;
      // Turns back: with 8 frames, 8 after a step of +1 becomes 6 stepping -1.
      currentFrame_ -= 2 * oldStep;
    } else if (loop_ && !pingPong_ && forward_) {
      currentFrame_ = 0;
    } else if (!loop_ && pingPong_ && !forward_) {
      playing_ = 0;
    } else if (!loop_ && !pingPong_ && forward_) {
      playing_ = 0;
    }
  }
  // A frame at or above 0 is kept for the next showing; the call reports the frame shown above.
  if (currentFrame_ >= 0) return 1;

  // Ran below the start.
  if (loop_ && pingPong_) {
    step_ = -step_;
    currentFrame_ = 1;
  } else if (loop_ && !pingPong_ && !forward_) {
    currentFrame_ = frameCount_ - 1;
  } else if (!loop_ && pingPong_ && forward_) {
    // Forward ping-pong without loop stops only on its way back, at the start.
    if (step_ == -1) playing_ = 0;
  } else if (!loop_ && pingPong_ && !forward_) {
    step_ = -step_;
    // Turns at the start: -1 with step -1 becomes step +1 and frame 1.
    currentFrame_ += 2 * step_;
  } else if (!loop_ && !pingPong_ && !forward_) {
    playing_ = 0;
  }
  return 1;
}

}  // namespace QOR
