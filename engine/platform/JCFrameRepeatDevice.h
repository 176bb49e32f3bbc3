#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {

// A device in front of another that draws of each frame only what differs from
// the frame shown.
//
// Most screens stand still most of the time (a title, a menu waiting for a
// click, a level between moves), and while something moves it is mostly a card
// or two, yet the application draws sixty whole frames a second; on a software
// rasteriser every pixel of them costs. This device keeps each frame's calls
// (clear, every draw with its states, texture and transform, vertices and
// indices) until the frame is presented and compares them with the calls of
// the frame shown:
// - equal calls: the frame is neither drawn nor presented, and the window keeps
//   showing the same picture;
// - some draws differ: where they lay in the frame shown and where they lie
//   now, the back buffer, which still holds the picture shown, is drawn again
//   (the device behind limits the frame's clear and draws to those rectangles,
//   one pass each); the rest of the picture is already right;
// - otherwise (no frame shown to start from, a differing clear, depth, points
//   or lines, or most of the screen changed) the frame is drawn whole.
// Every pass starts with the frame's own clear, so rectangles that overlap are
// drawn to the same pixels, never blended twice.
//
// The picture can change with equal calls: a texture refilled or released, a
// reset, or the window system losing the window's content (exposed after being
// covered). Those raise a generation (Invalidate(), thread-safe), and a frame
// begun in another generation than the kept one is drawn whole.
class JCFrameRepeatDevice : public JIGraphicsDevice {
 public:
  // At most this many rectangles are drawn again; more are joined.
  static constexpr int kMaxRegions = 4;

  explicit JCFrameRepeatDevice(std::unique_ptr<JIGraphicsDevice> inner);
  ~JCFrameRepeatDevice() override;

  // The picture on screen is no longer what the kept calls made (any thread).
  void Invalidate() { generation_.fetch_add(1, std::memory_order_acq_rel); }
  // Frames presented, frames left out, and frames drawn only in part, since the start (tests, benchmarks).
  uint64_t PresentedFrames() const { return presented_; }
  uint64_t RepeatedFrames() const { return repeated_; }
  uint64_t PartFrames() const { return partFrames_; }

  bool Reset(const JSDevicePresentation& presentation) override;
  JEDeviceStatus GetStatus() override { return inner_->GetStatus(); }
  bool GetDesktopSize(int& width, int& height) override { return inner_->GetDesktopSize(width, height); }
  bool BeginScene() override;
  bool Clear(uint32_t argb, float depth, uint8_t stencil) override;
  void EndScene() override;
  void Present() override;
  JTDeviceTexture CreateTexture(int width, int height, const uint32_t* pixels) override {
    return inner_->CreateTexture(width, height, pixels);
  }
  bool UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) override;
  void ReleaseTexture(JTDeviceTexture texture) override;
  bool QueryTexture(JTDeviceTexture texture, JSDeviceTextureState& state) override {
    return inner_->QueryTexture(texture, state);
  }
  void SetStates(const JSDeviceStates& states) override;
  void SetTexture(JTDeviceTexture texture) override;
  void SetTransform(const float matrix[16]) override;
  void Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices, int vertexCount,
            const uint16_t* indices, int indexCount) override;
  bool ReadPixels(int x, int y, int width, int height, uint32_t* out) override;

 private:
  // A kept call: where its bytes lie in its frame's store, and how many.
  struct Op {
    size_t at = 0;
    size_t bytes = 0;
  };
  struct Frame {
    std::vector<uint8_t> bytes;
    std::vector<Op> ops;
    void Clear() {
      bytes.clear();
      ops.clear();
    }
  };

  // Keeps a call in the frame being made; or, once the frame goes straight
  // through, answers false: make the call now.
  bool Keep(const uint8_t* head, size_t headBytes, const void* first = nullptr, size_t firstBytes = 0,
            const void* second = nullptr, size_t secondBytes = 0);
  // Sends the calls kept so far to the device behind, whole, and lets the rest
  // of the frame go straight through; the frame will not be compared.
  void Flush();
  // Makes the frame's calls on the device behind.
  void Replay(const Frame& frame);
  // Where the frame made differs from the one shown, as rectangles of the back
  // buffer; false when it must be drawn whole.
  bool FindChanges(std::vector<JSDeviceRect>& regions) const;

  std::unique_ptr<JIGraphicsDevice> inner_;
  std::atomic<uint64_t> generation_{1};
  uint64_t keptGeneration_ = 0;  // the generation the kept frame was drawn in; 0: nothing kept
  uint64_t frameGeneration_ = 0;
  // The states, texture and transform the caller set last, kept with each draw.
  JSDeviceStates states_;
  JTDeviceTexture texture_ = 0;
  float transform_[16] = {};
  Frame kept_;   // the frame shown
  Frame frame_;  // the frame being made
  bool inFrame_ = false;
  bool through_ = false;  // the frame being made goes straight to the device behind
  int backWidth_ = 0;     // the back buffer's size, from the last reset
  int backHeight_ = 0;
  const std::thread::id drawingThread_;  // the one that made the device, as for the device behind
  uint64_t presented_ = 0;
  uint64_t repeated_ = 0;
  uint64_t partFrames_ = 0;
};

}  // namespace QOR
