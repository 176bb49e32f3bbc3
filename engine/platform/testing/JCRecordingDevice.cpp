/*
 * Implements the recording test device. Each fallible call answers false from its scripted fail
 * flag before it records anything, and calls that go through count themselves or store what they
 * were given. Textures live in an id-keyed map behind a mutex. Each draw copies the current
 * states, bound texture, transform and scissor at the moment of the call, so a test reads every
 * draw as it was issued even after later state changes.
 */
#include "engine/platform/testing/JCRecordingDevice.h"

#include <algorithm>
#include <cstring>

namespace QOR {

// The raw pointer is valid only while whoever holds the returned unique_ptr keeps the device
// alive.
std::unique_ptr<JCRecordingDevice> JCRecordingDevice::Make(JCRecordingDevice*& seen) {
  auto made = std::make_unique<JCRecordingDevice>();
  seen = made.get();
  return made;
}

bool JCRecordingDevice::Reset(const JSDevicePresentation& newPresentation) {
  if (failReset) return false;
  ++resets;
  presentation = newPresentation;
  // Only NotReset turns back to Ok. Any other status the test scripted stays until the test
  // changes it.
  if (status == JEDeviceStatus::NotReset) status = JEDeviceStatus::Ok;
  return true;
}

bool JCRecordingDevice::GetDesktopSize(int& width, int& height) {
  width = desktopWidth;
  height = desktopHeight;
  return true;
}

bool JCRecordingDevice::BeginScene() {
  if (failBeginScene) return false;
  ++scenesBegun;
  return true;
}

bool JCRecordingDevice::Clear(uint32_t argb, float, uint8_t) {
  if (failClear) return false;
  lastClearColor = argb;
  return true;
}

JTDeviceTexture JCRecordingDevice::CreateTexture(int width, int height, const uint32_t* pixels) {
  // A refused size answers 0, which no live texture has because ids start at 1.
  if (failCreateTexture || width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize) return 0;
  Texture texture;
  texture.width = width;
  texture.height = height;
  // The pixels start zeroed, so a null pixel pointer yields a full-size texture of transparent
  // black.
  texture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  if (pixels) std::copy(pixels, pixels + texture.pixels.size(), texture.pixels.begin());
  std::lock_guard<std::mutex> guard(texturesLock_);
  // Ids only grow and are not reused after ReleaseTexture, so a stale id finds nothing.
  const JTDeviceTexture id = nextTexture_++;
  textures_.emplace(id, std::move(texture));
  return id;
}

bool JCRecordingDevice::UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) {
  std::lock_guard<std::mutex> guard(texturesLock_);
  auto found = textures_.find(texture);
  if (found == textures_.end() || !pixels) return false;
  // Copies exactly width*height values, the size fixed at creation, so the caller's buffer must
  // hold that many.
  std::copy(pixels, pixels + found->second.pixels.size(), found->second.pixels.begin());
  return true;
}

void JCRecordingDevice::ReleaseTexture(JTDeviceTexture texture) {
  std::lock_guard<std::mutex> guard(texturesLock_);
  textures_.erase(texture);
}

bool JCRecordingDevice::QueryTexture(JTDeviceTexture texture, JSDeviceTextureState& state) {
  std::lock_guard<std::mutex> guard(texturesLock_);
  if (textures_.find(texture) == textures_.end()) return false;
  state.uploaded = true;
  state.pendingBytes = 0;
  return true;
}

void JCRecordingDevice::SetStates(const JSDeviceStates& newStates) {
  ++stateSets;
  states = newStates;
}

void JCRecordingDevice::SetTransform(const float matrix[16]) { std::memcpy(transform_, matrix, sizeof(transform_)); }

void JCRecordingDevice::Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices,
                             int vertexCount, const uint16_t* indices, int indexCount) {
  // The elaborated `struct Draw` names the nested type, which the member function Draw hides
  // inside its own body.
  struct Draw draw;
  draw.primitive = primitive;
  draw.primitiveCount = primitiveCount;
  draw.states = states;
  draw.texture = boundTexture_;
  std::memcpy(draw.transform, transform_, sizeof(transform_));
  draw.vertices.assign(vertices, vertices + vertexCount);
  // Without an index buffer the recorded indices stay empty, and indexCount is ignored.
  if (indices) draw.indices.assign(indices, indices + indexCount);
  draw.scissored = scissored_;
  draw.scissor = scissor_;
  draws.push_back(std::move(draw));
}

bool JCRecordingDevice::SetScissor(const JSDeviceRect* rect) {
  if (!rect) {
    scissored_ = false;
    return true;
  }
  // Clearing the scissor always succeeds. Setting one succeeds only when takesScissor is set, and
  // a refused rect leaves the previous scissor state as it was.
  if (!takesScissor) return false;
  scissored_ = true;
  scissor_ = *rect;
  return true;
}

// Always refuses, since the device keeps no frame buffer to read.
bool JCRecordingDevice::ReadPixels(int, int, int, int, uint32_t*) { return false; }

bool JCRecordingDevice::FindTexture(JTDeviceTexture texture, Texture& out) const {
  std::lock_guard<std::mutex> guard(texturesLock_);
  auto found = textures_.find(texture);
  if (found == textures_.end()) return false;
  out = found->second;
  return true;
}

size_t JCRecordingDevice::TextureCount() const {
  std::lock_guard<std::mutex> guard(texturesLock_);
  return textures_.size();
}

}  // namespace QOR
