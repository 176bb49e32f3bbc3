/*
 * Fades a mesh's color from its first vertex's color to an end color over a time, after an
 * optional delay. The start color is captured when the delay runs out and split into four bytes
 * with per-byte differences. Each tick sets a linear mix, and End sets the exact end color and
 * runs the finish callback.
 */
#include "engine/media/JC_BOT_COLOR.h"

#include "engine/media/JCBotList.h"
#include "engine/media/JC_BOT_TRANSFORM.h"
#include "engine/media/JC_MESH.h"

namespace QOR {

namespace {
// Bit offsets of the four bytes of a 32-bit color, highest byte first.
constexpr int kShifts[4] = {24, 16, 8, 0};
}

JC_BOT_COLOR::JC_BOT_COLOR(JC_MESH* target, float timeSeconds, uint32_t endColor, float delaySeconds)
    : target_(target), time_(timeSeconds), timeLeft_(timeSeconds), delay_(delaySeconds), endColor_(endColor) {
  InitDirectBot(*this, "bot_color");
  // With no delay the start color is taken now; otherwise it is taken on the tick the delay runs
  // out.
  if (delay_ <= 0.0f) Capture();
}

void JC_BOT_COLOR::Capture() {
  // Without a target, every start channel is 0.
  const uint32_t startColor = target_ ? GetFirstVertexColor(target_->vertices, target_->vertexCount) : 0u;
  for (int i = 0; i < 4; ++i) {
    start_[i] = static_cast<int32_t>((startColor >> kShifts[i]) & 0xFFu);
    // A difference may be negative: a start of 200 and an end of 50 give -150.
    difference_[i] = static_cast<int32_t>((endColor_ >> kShifts[i]) & 0xFFu) - start_[i];
  }
}

void JC_BOT_COLOR::End() {
  timeLeft_ = 0.0f;
  if (target_) target_->SetColor(endColor_);
  JCCallback::Invoke(&finishCallback_, 0);
}

int32_t JC_BOT_COLOR::OnMessage(int32_t message, float, float, float, void* d) {
  switch (message) {
    case kMsgUpdate: {
      const float dt = FrameTime;
      if (delay_ > 0.0f) {
        delay_ -= dt;
        if (delay_ > 0.0f) return 0;
        delay_ = 0.0f;
        Capture();
      }
      if (timeLeft_ > 0.0f) {
        // Example: time 2 and elapsed 0.5 give t 0.25, so a channel of 200 with difference -150
        // becomes 162.5 and is truncated to 162.
        const float t = time_ > 0.0f ? elapsed_ / time_ : 1.0f;
        uint32_t color = 0;
        for (int i = 0; i < 4; ++i) {
          int32_t channel = static_cast<int32_t>(static_cast<float>(start_[i]) + static_cast<float>(difference_[i]) * t);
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
    // Sets the end color at once but answers 0, so the bot stays listed; with no time left, its
    // next update answers -113.
    case kMsgFinishNow:
      delay_ = 0.0f;
      End();
      return 0;
    case kMsgSetFinishCallback:
      if (d) finishCallback_ = *static_cast<const JCCallback*>(d);
      return 0;
    default:
      return 0;
  }
}

}  // namespace QOR
