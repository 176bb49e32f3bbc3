#pragma once

#include <memory>

#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCRecordingDevice.h"

namespace QOR {

// A renderer on the recording device, published as the engine's (QOR::Renderer
// and the repository's texture store) for the life of the object. Ok() is
// false when the renderer refused to start.
class gcRecordingRenderer {
 public:
  gcRecordingRenderer();
  ~gcRecordingRenderer();
  gcRecordingRenderer(const gcRecordingRenderer&) = delete;
  gcRecordingRenderer& operator=(const gcRecordingRenderer&) = delete;

  bool Ok() const { return ok_; }
  JCRenderer& Renderer() { return *renderer_; }
  JCRecordingDevice* Device() const { return device_; }

 private:
  std::unique_ptr<JCRenderer> renderer_;
  JCRecordingDevice* device_ = nullptr;  // owned by the renderer
  bool ok_ = false;
};

}  // namespace QOR
