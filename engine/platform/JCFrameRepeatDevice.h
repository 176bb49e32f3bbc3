#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {

// A device in front of another that leaves out frames equal to the one shown.
//
// Most screens stand still most of the time (a title, a menu waiting for a
// click, a level between moves), yet the application draws sixty frames a
// second, and on a software rasteriser every one of them costs a full
// picture's work. This device keeps a frame's calls (clear, states, textures,
// transforms, every vertex and index) and holds the next frame's calls back
// while they equal the kept ones: a frame that ends equal is neither drawn nor
// presented, and the window keeps showing the same picture. At the first call
// that differs, the calls held back so far go to the device behind, and the
// rest of the frame runs straight through.
//
// Keeping a frame costs a copy of its calls, so while frames keep changing only
// one in every few is kept and compared; a screen that comes to rest is found
// within those few frames.
//
// The picture can change with equal calls: a texture refilled or released, a
// reset, or the window system losing the window's content (exposed after being
// covered). Those raise a generation (Invalidate(), thread-safe), and a frame
// begun in another generation than the kept one is drawn in full.
class JCFrameRepeatDevice : public JIGraphicsDevice {
 public:
  // While frames change, this many go straight through between two that are kept.
  static constexpr int kFramesBetweenKeeps = 8;

  explicit JCFrameRepeatDevice(std::unique_ptr<JIGraphicsDevice> inner);
  ~JCFrameRepeatDevice() override;

  // The picture on screen is no longer what the kept calls made (any thread).
  void Invalidate() { generation_.fetch_add(1, std::memory_order_acq_rel); }
  // Frames presented and frames left out since the start (tests, benchmarks).
  uint64_t PresentedFrames() const { return presented_; }
  uint64_t RepeatedFrames() const { return repeated_; }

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
  enum class Mode : uint8_t {
    Through,    // calls go straight to the device behind
    Keeping,    // calls go straight through and are kept for the next frame
    Comparing,  // calls are held back while they equal the kept ones
  };
  // One call as bytes: a fixed head (its kind and arguments) and up to two arrays.
  struct Call {
    const uint8_t* head;
    size_t headBytes;
    const void* first = nullptr;
    size_t firstBytes = 0;
    const void* second = nullptr;
    size_t secondBytes = 0;
  };

  // Comparing: true when the call equals the next kept one (and steps past it);
  // otherwise the held-back calls go through and the frame runs through.
  // Keeping: keeps the call. Either way, false means: make the call now.
  bool Hold(const Call& call);
  // Sends the kept calls before the cursor to the device behind and drops the kept frame.
  void Release();
  // Makes the kept calls in [begin, end) on the device behind.
  void Replay(size_t begin, size_t end);

  std::unique_ptr<JIGraphicsDevice> inner_;
  std::atomic<uint64_t> generation_{1};
  uint64_t keptGeneration_ = 0;  // the generation the kept frame was drawn in; 0: nothing kept
  uint64_t frameGeneration_ = 0;
  // The last states, texture and transform given: the state a frame starts from.
  JSDeviceStates states_;
  JTDeviceTexture texture_ = 0;
  float transform_[16] = {};
  std::vector<uint8_t> kept_;
  size_t cursor_ = 0;  // Comparing: the kept bytes matched so far
  Mode mode_ = Mode::Through;
  bool inFrame_ = false;
  const std::thread::id drawingThread_;  // the one that made the device, as for the device behind
  int framesSinceKeep_ = kFramesBetweenKeeps;  // the first frame is kept
  uint64_t presented_ = 0;
  uint64_t repeated_ = 0;
};

}  // namespace QOR
