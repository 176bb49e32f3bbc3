#pragma once

#include <memory>
#include <utility>

#include "engine/core/JCStatus.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCRecordingDevice.h"

namespace QOR {

// The renderer on the recording device that tests, benchmarks and fuzz
// harnesses draw through, started as the application starts its own and
// published as the engine's (QOR::Renderer and the repository's texture store)
// for the life of the object. The renderer's own tests ask for it unpublished:
// publishing is what they check. Ok() is false when the renderer refused to start.
class JCRecordingRenderer {
 public:
  enum class Publish { Yes, No };

  explicit JCRecordingRenderer(Publish publish = Publish::Yes);
  ~JCRecordingRenderer();
  JCRecordingRenderer(const JCRecordingRenderer&) = delete;
  JCRecordingRenderer& operator=(const JCRecordingRenderer&) = delete;

  // A device factory for a renderer that someone else makes and starts (the
  // application, through its media services); `seen`, when given, is pointed
  // at each device made.
  static JCRenderer::DeviceFactory DeviceFactory(JCRecordingDevice** seen = nullptr);

  bool Ok() const { return ok_; }
  JCRenderer& Renderer() { return *renderer_; }
  JCRecordingDevice* Device() const { return device_; }

  // One frame around `draw`. The device's draws are cleared first, so that
  // afterwards it holds this frame's alone (and a long run never keeps them
  // all). False when the frame did not begin and end as it does on a working
  // device.
  template <typename F>
  bool Frame(F&& draw) {
    device_->draws.clear();
    const bool begun = renderer_->BeginFrame() == kStatusOk;
    std::forward<F>(draw)();
    return renderer_->EndFrame() == kStatusNothing && begun;
  }

 private:
  std::unique_ptr<JCRenderer> renderer_;
  JCRecordingDevice* device_ = nullptr;  // owned by the renderer
  bool published_ = false;
  bool ok_ = false;
};

}  // namespace QOR
