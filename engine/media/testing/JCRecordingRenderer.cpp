/*
 * Starts a renderer on a recording device, keeps device_ pointed at the device its factory makes,
 * and publishes the renderer only when it started and publishing was asked.
 */
#include "engine/media/testing/JCRecordingRenderer.h"

#include <string>

namespace QOR {

JCRecordingRenderer::JCRecordingRenderer(Publish publish)
    : renderer_(std::make_unique<JCRenderer>(DeviceFactory(&device_))) {
  ok_ = renderer_->Init(nullptr, 0.1f, 0.0f) == kStatusOk;
  published_ = ok_ && publish == Publish::Yes;
  if (published_) PublishRenderer(renderer_.get());
}

JCRecordingRenderer::~JCRecordingRenderer() {
  // Withdrawn before the renderer is destroyed, so the engine never holds a deleted renderer.
  if (published_) PublishRenderer(nullptr);
  renderer_.reset();
}

JCRenderer::DeviceFactory JCRecordingRenderer::DeviceFactory(JCRecordingDevice** seen) {
  return [seen](void*, std::string&) -> std::unique_ptr<JIGraphicsDevice> {
    JCRecordingDevice* made = nullptr;
    std::unique_ptr<JIGraphicsDevice> device = JCRecordingDevice::Make(made);
    if (seen) *seen = made;
    return device;
  };
}

}  // namespace QOR
