/*
 * Direct bot that tweens a mesh's colour byte by byte: Capture splits the first vertex colour into
 * start bytes and per-byte differences, Update blends them by elapsed time and writes the packed
 * colour, End writes the exact end colour and runs the finish callback.
 */
#include "engine/media/bots/JC_BOT_COLOR.h"

#include "engine/media/bots/JCBotList.h"
#include "engine/media/drawing/JC_MESH.h"

namespace QOR {

namespace {
// Bit offsets of the a, r, g and b bytes in a packed colour.
constexpr int kShifts[4] = {24, 16, 8, 0};
}

JC_BOT_COLOR::JC_BOT_COLOR(JC_MESH* target, float timeSeconds, uint32_t endColor, float delaySeconds)
    : JCDirectBot("bot_color", delaySeconds), target_(target), time_(timeSeconds), timeLeft_(timeSeconds),
      endColor_(endColor) {
  // With a delay, the start colour is taken when the delay runs out, through OnDelayOver.
  if (delay_ <= 0.0f) Capture();
}

void JC_BOT_COLOR::Capture() {
  // Without a mesh the start colour is 0.
  const uint32_t startColor = target_ ? GetFirstVertexColor(target_->vertices, target_->vertexCount) : 0u;
  for (int i = 0; i < 4; ++i) {
    start_[i] = static_cast<int32_t>((startColor >> kShifts[i]) & 0xFFu);
    difference_[i] = static_cast<int32_t>((endColor_ >> kShifts[i]) & 0xFFu) - start_[i];
  }
}

void JC_BOT_COLOR::End() {
  timeLeft_ = 0.0f;
  if (target_) target_->SetColor(endColor_);
  JCCallback::Invoke(&finishCallback_, 0);
}

int32_t JC_BOT_COLOR::Update() {
  const float dt = FrameTime;
  if (DelayLasts(dt)) return 0;
  if (timeLeft_ > 0.0f) {
    // t uses the elapsed time before this frame is added: with time 1 and dt 0.25 the updates
    // write t of 0, 0.25, 0.5 and 0.75, then End writes the end colour.
    const float t = time_ > 0.0f ? elapsed_ / time_ : 1.0f;
    uint32_t color = 0;
    for (int i = 0; i < 4; ++i) {
      int32_t channel = static_cast<int32_t>(static_cast<float>(start_[i]) + static_cast<float>(difference_[i]) * t);
      // Each byte is clamped to 0..255 so a blend cannot spill into a neighbouring byte.
      channel = channel < 0 ? 0 : (channel > 255 ? 255 : channel);
      color |= static_cast<uint32_t>(channel) << kShifts[i];
    }
    if (target_) target_->SetColor(color);
    elapsed_ += dt;
    timeLeft_ -= dt;
    return 0;
  }
  End();
  return kBotFinished;
}

void JC_BOT_COLOR::FinishNow() {
  delay_ = 0.0f;
  End();
}

}  // namespace QOR
