#pragma once

#include "engine/media/drawing/G_SPRITE.h"

namespace QOR {

// A sprite whose texture is a grid of frames, played at a rate under Update.
class G_ANIMATION : public G_SPRITE {
 public:
  // Attributes of the child "ANIMATION".
  static constexpr const char* kKeyAnimation = "ANIMATION";
  static constexpr const char* kKeyLoop = "loop";
  static constexpr const char* kKeyFlip = "flip";
  static constexpr const char* kKeyPingPong = "ping_pong";
  static constexpr const char* kKeyReverse = "reverese";  // 1 runs forward, as the data has always said
  static constexpr const char* kKeyGrid = "grid";
  static constexpr const char* kKeyFrames = "frames";
  static constexpr const char* kKeyFps = "fps";

  G_ANIMATION();
  explicit G_ANIMATION(const pugi::xml_node& node);
  G_ANIMATION(const G_ANIMATION&) = default;
  G_ANIMATION& operator=(const G_ANIMATION&) = default;
  ~G_ANIMATION() override = default;

  bool Load(const pugi::xml_node& node) override;
  void LoadResources() override;

  void SetGrid(int columns, int rows);
  void SetFrame(int index);
  void Play(float delaySeconds = 0.0f);
  void Stop() { playing_ = 0; }
  // 1 when a frame was shown in this call, else 0; advances by QOR::FrameTime.
  int Update();

  bool IsPlaying() const { return playing_ != 0; }
  int GetFrame() const { return currentFrame_; }
  int GetFrameCount() const { return frameCount_; }
  int GetStep() const { return step_; }
  float GetFps() const { return fps_; }
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  void SetFrameCount(int count) { frameCount_ = count > 0 ? count : 1; }
  void SetFps(float fps) { fps_ = fps; }
  void SetLoop(bool loop) { loop_ = loop ? 1 : 0; }
  void SetPingPong(bool pingPong) { pingPong_ = pingPong ? 1 : 0; }
  void SetForward(bool forward) { forward_ = forward ? 1 : 0; }
  void SetFlip(bool flip) { flip_ = flip ? 1 : 0; }

 private:
  uint8_t forward_ = 1;
  uint8_t pingPong_ = 0;
  uint8_t loop_ = 1;
  uint8_t flip_ = 0;
  uint8_t playing_ = 0;
  int32_t columns_ = 1;
  int32_t rows_ = 1;
  int32_t currentFrame_ = 0;
  int32_t frameCount_ = 1;
  int32_t step_ = 1;
  float fps_ = 1.0f;
  float accumulator_ = 0.0f;
  float delay_ = 0.0f;
  float cellWidth_ = 1.0f;
  float cellHeight_ = 1.0f;
};

}  // namespace QOR
