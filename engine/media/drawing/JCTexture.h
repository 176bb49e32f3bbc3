#pragma once

#include <cstdint>

#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {

// A texture of the renderer's store; made and freed only by the renderer.
// Width and height are those of the image or the request.
class JCTexture {
 public:
  JCTexture(JIGraphicsDevice* device, JTDeviceTexture handle, int32_t width, int32_t height)
      : device_(device), handle_(handle), width_(width), height_(height) {}
  JCTexture(const JCTexture&) = delete;
  JCTexture& operator=(const JCTexture&) = delete;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  JTDeviceTexture GetHandle() const { return handle_; }

  // Replaces the whole picture with width x height 32-bit ARGB pixels, rows top
  // first. 1, or -1 when the texture has no device picture or pixels is null.
  int CopyPixels(const void* pixels);

 private:
  JIGraphicsDevice* device_ = nullptr;  // the renderer's, which outlives its textures
  JTDeviceTexture handle_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace QOR
