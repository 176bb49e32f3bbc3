/*
 * Builds a renderer whose device factory makes a recording device and keeps a pointer to it. The
 * renderer is published to the engine only if Init returns 1, and the destructor withdraws it
 * before destroying the renderer.
 */
#include "game/testing/gcRecordingRenderer.h"

#include <string>

#include "engine/media/JCMediaRegistration.h"

namespace QOR {

gcRecordingRenderer::gcRecordingRenderer() {
  renderer_ = std::make_unique<JCRenderer>([this](void*, std::string&) {
    auto made = std::make_unique<JCRecordingDevice>();
    device_ = made.get();
    return std::unique_ptr<JIGraphicsDevice>(std::move(made));
  });
  ok_ = renderer_->Init(nullptr, 0.1f, 0.0f) == 1;
  if (ok_) PublishRenderer(renderer_.get());
}

gcRecordingRenderer::~gcRecordingRenderer() {
  if (ok_) PublishRenderer(nullptr);
  renderer_.reset();
}

}  // namespace QOR
