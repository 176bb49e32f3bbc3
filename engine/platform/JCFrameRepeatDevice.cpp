#include "engine/platform/JCFrameRepeatDevice.h"

#include <cstring>
#include <utility>

namespace QOR {
namespace {

// How a call is kept: a head of a multiple of four bytes (its kind first, then
// its arguments), then its arrays, each padded to four bytes, so that kept
// vertices can be handed back where they lie.
enum Kind : uint8_t { kFrameStart = 1, kClear, kEndScene, kStates, kTexture, kTransform, kDraw };

constexpr size_t Padded(size_t bytes) { return (bytes + 3) & ~size_t{3}; }

template <typename T>
void Put(uint8_t* at, const T& value) {
  std::memcpy(at, &value, sizeof(T));
}

template <typename T>
T Get(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

constexpr size_t kFrameStartHead = 80;  // kind, ten states, 1 unused, texture, 16 floats
constexpr size_t kClearHead = 12;      // kind, stencil, 2 unused, colour, depth
constexpr size_t kEndSceneHead = 4;    // kind
constexpr size_t kStatesHead = 12;     // kind, ten states, 1 unused
constexpr size_t kTextureHead = 8;     // kind, 3 unused, texture
constexpr size_t kTransformHead = 68;  // kind, 3 unused, 16 floats
constexpr size_t kDrawHead = 16;       // kind, primitive, which arrays follow, 1 unused, 3 counts

constexpr uint8_t kHasVertices = 1;
constexpr uint8_t kHasIndices = 2;

void PutStates(uint8_t* at, const JSDeviceStates& states) {
  at[0] = states.blend;
  at[1] = states.additive;
  at[2] = states.depthTest;
  at[3] = states.lighting;
  at[4] = states.antialias;
  at[5] = states.pointSprites;
  at[6] = static_cast<uint8_t>(states.minFilter);
  at[7] = static_cast<uint8_t>(states.magFilter);
  at[8] = states.wrapU;
  at[9] = states.wrapV;
}

JSDeviceStates GetStates(const uint8_t* at) {
  JSDeviceStates states;
  states.blend = at[0] != 0;
  states.additive = at[1] != 0;
  states.depthTest = at[2] != 0;
  states.lighting = at[3] != 0;
  states.antialias = at[4] != 0;
  states.pointSprites = at[5] != 0;
  states.minFilter = static_cast<JEDeviceFilter>(at[6]);
  states.magFilter = static_cast<JEDeviceFilter>(at[7]);
  states.wrapU = at[8] != 0;
  states.wrapV = at[9] != 0;
  return states;
}

}  // namespace

JCFrameRepeatDevice::JCFrameRepeatDevice(std::unique_ptr<JIGraphicsDevice> inner)
    : inner_(std::move(inner)), drawingThread_(std::this_thread::get_id()) {}

JCFrameRepeatDevice::~JCFrameRepeatDevice() = default;

bool JCFrameRepeatDevice::Hold(const Call& call) {
  if (mode_ == Mode::Through) return false;
  const size_t firstPadded = Padded(call.firstBytes);
  const size_t total = call.headBytes + firstPadded + Padded(call.secondBytes);
  if (mode_ == Mode::Keeping) {
    const size_t at = kept_.size();
    kept_.resize(at + total);  // zeros, so the padding is always the same
    uint8_t* out = kept_.data() + at;
    std::memcpy(out, call.head, call.headBytes);
    if (call.firstBytes) std::memcpy(out + call.headBytes, call.first, call.firstBytes);
    if (call.secondBytes) std::memcpy(out + call.headBytes + firstPadded, call.second, call.secondBytes);
    return false;
  }
  const uint8_t* kept = kept_.data() + cursor_;
  const bool same = cursor_ + total <= kept_.size() && std::memcmp(kept, call.head, call.headBytes) == 0 &&
                    (call.firstBytes == 0 || std::memcmp(kept + call.headBytes, call.first, call.firstBytes) == 0) &&
                    (call.secondBytes == 0 ||
                     std::memcmp(kept + call.headBytes + firstPadded, call.second, call.secondBytes) == 0);
  if (same) {
    cursor_ += total;
    return true;
  }
  if (cursor_ == 0) {
    // Only the states the frame starts from differ, as in the first frame after
    // a change: nothing is held yet, and this frame is kept instead.
    kept_.clear();
    keptGeneration_ = 0;
    mode_ = Mode::Keeping;
    framesSinceKeep_ = 0;
    return Hold(call);
  }
  Release();
  return false;
}

void JCFrameRepeatDevice::Release() {
  Replay(0, cursor_);
  kept_.clear();
  keptGeneration_ = 0;
  cursor_ = 0;
  mode_ = Mode::Through;
  framesSinceKeep_ = 0;
}

void JCFrameRepeatDevice::Replay(size_t begin, size_t end) {
  const uint8_t* data = kept_.data();
  size_t at = begin;
  while (at < end) {
    const uint8_t* head = data + at;
    switch (head[0]) {
      case kFrameStart:
        at += kFrameStartHead;  // what the device behind already holds
        break;
      case kClear:
        inner_->Clear(Get<uint32_t>(head + 4), Get<float>(head + 8), head[1]);
        at += kClearHead;
        break;
      case kEndScene:
        inner_->EndScene();
        at += kEndSceneHead;
        break;
      case kStates:
        inner_->SetStates(GetStates(head + 1));
        at += kStatesHead;
        break;
      case kTexture:
        inner_->SetTexture(Get<JTDeviceTexture>(head + 4));
        at += kTextureHead;
        break;
      case kTransform: {
        float matrix[16];
        std::memcpy(matrix, head + 4, sizeof(matrix));
        inner_->SetTransform(matrix);
        at += kTransformHead;
        break;
      }
      case kDraw: {
        const auto primitive = static_cast<JEDevicePrimitive>(head[1]);
        const uint8_t arrays = head[2];
        const int primitiveCount = Get<int32_t>(head + 4);
        const int vertexCount = Get<int32_t>(head + 8);
        const int indexCount = Get<int32_t>(head + 12);
        at += kDrawHead;
        const JSDeviceVertex* vertices = nullptr;
        if (arrays & kHasVertices) {
          // The head and every array before are multiples of four bytes, and the
          // store comes from the allocator: the vertices lie aligned.
          vertices = reinterpret_cast<const JSDeviceVertex*>(data + at);
          at += Padded(static_cast<size_t>(vertexCount) * sizeof(JSDeviceVertex));
        }
        const uint16_t* indices = nullptr;
        if (arrays & kHasIndices) {
          indices = reinterpret_cast<const uint16_t*>(data + at);
          at += Padded(static_cast<size_t>(indexCount) * sizeof(uint16_t));
        }
        inner_->Draw(primitive, primitiveCount, vertices, vertexCount, indices, indexCount);
        break;
      }
      default:
        return;  // never written
    }
  }
}

bool JCFrameRepeatDevice::Reset(const JSDevicePresentation& presentation) {
  if (inFrame_ && mode_ == Mode::Comparing) Release();
  Invalidate();
  return inner_->Reset(presentation);
}

bool JCFrameRepeatDevice::BeginScene() {
  // A kept frame lost to something other than changed calls (a texture, a
  // reset, the window system, a frame never presented): the screen was at rest,
  // so this frame is kept at once.
  const bool wasKept = keptGeneration_ != 0;
  if (inFrame_) {
    // The last frame was never presented: what the device behind holds is not
    // the kept frame. Its held calls still go through, so that the device
    // behind holds the states they set.
    if (mode_ == Mode::Comparing) Release();
    keptGeneration_ = 0;
    inFrame_ = false;
  }
  mode_ = Mode::Through;
  if (!inner_->BeginScene()) return false;
  inFrame_ = true;
  frameGeneration_ = generation_.load(std::memory_order_acquire);
  cursor_ = 0;
  if (keptGeneration_ != 0 && keptGeneration_ == frameGeneration_) mode_ = Mode::Comparing;
  if (mode_ != Mode::Comparing) {
    kept_.clear();
    keptGeneration_ = 0;
    if (wasKept || framesSinceKeep_ >= kFramesBetweenKeeps) {
      mode_ = Mode::Keeping;
      framesSinceKeep_ = 0;
    } else {
      ++framesSinceKeep_;
    }
  }
  // Equal calls make an equal picture only from equal states: a caller that
  // sets a state only when it changes leaves the frame's first draws to the
  // states the last frame ended with.
  uint8_t head[kFrameStartHead] = {kFrameStart};
  PutStates(head + 1, states_);
  Put(head + 12, texture_);
  std::memcpy(head + 16, transform_, sizeof(transform_));
  Hold({head, sizeof(head)});
  return true;
}

bool JCFrameRepeatDevice::Clear(uint32_t argb, float depth, uint8_t stencil) {
  uint8_t head[kClearHead] = {kClear, stencil};
  Put(head + 4, argb);
  Put(head + 8, depth);
  if (Hold({head, sizeof(head)})) return true;
  return inner_->Clear(argb, depth, stencil);
}

void JCFrameRepeatDevice::EndScene() {
  const uint8_t head[kEndSceneHead] = {kEndScene};
  if (Hold({head, sizeof(head)})) return;
  inner_->EndScene();
}

void JCFrameRepeatDevice::Present() {
  if (!inFrame_) {
    inner_->Present();
    ++presented_;
    return;
  }
  inFrame_ = false;
  const bool sameGeneration = generation_.load(std::memory_order_acquire) == frameGeneration_;
  if (mode_ == Mode::Comparing) {
    if (cursor_ == kept_.size() && sameGeneration) {
      // The window already shows this picture.
      mode_ = Mode::Through;
      ++repeated_;
      return;
    }
    Release();
  } else if (mode_ == Mode::Keeping) {
    keptGeneration_ = sameGeneration ? frameGeneration_ : 0;
  }
  mode_ = Mode::Through;
  inner_->Present();
  ++presented_;
}

bool JCFrameRepeatDevice::UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) {
  const bool updated = inner_->UpdateTexture(texture, pixels);
  Invalidate();
  return updated;
}

void JCFrameRepeatDevice::ReleaseTexture(JTDeviceTexture texture) {
  // Calls held back on the drawing thread may use the texture: they reach the
  // device behind first, as they would have without holding them.
  if (std::this_thread::get_id() == drawingThread_ && inFrame_ && mode_ == Mode::Comparing) Release();
  inner_->ReleaseTexture(texture);
  Invalidate();
}

void JCFrameRepeatDevice::SetStates(const JSDeviceStates& states) {
  states_ = states;
  uint8_t head[kStatesHead] = {kStates};
  PutStates(head + 1, states);
  if (Hold({head, sizeof(head)})) return;
  inner_->SetStates(states);
}

void JCFrameRepeatDevice::SetTexture(JTDeviceTexture texture) {
  texture_ = texture;
  uint8_t head[kTextureHead] = {kTexture};
  Put(head + 4, texture);
  if (Hold({head, sizeof(head)})) return;
  inner_->SetTexture(texture);
}

void JCFrameRepeatDevice::SetTransform(const float matrix[16]) {
  std::memcpy(transform_, matrix, sizeof(transform_));
  uint8_t head[kTransformHead] = {kTransform};
  std::memcpy(head + 4, matrix, 16 * sizeof(float));
  if (Hold({head, sizeof(head)})) return;
  inner_->SetTransform(matrix);
}

void JCFrameRepeatDevice::Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices,
                               int vertexCount, const uint16_t* indices, int indexCount) {
  uint8_t head[kDrawHead] = {kDraw, static_cast<uint8_t>(primitive)};
  const bool hasVertices = vertices != nullptr && vertexCount > 0;
  const bool hasIndices = indices != nullptr && indexCount > 0;
  head[2] = static_cast<uint8_t>((hasVertices ? kHasVertices : 0) | (hasIndices ? kHasIndices : 0));
  Put(head + 4, static_cast<int32_t>(primitiveCount));
  Put(head + 8, static_cast<int32_t>(vertexCount));
  Put(head + 12, static_cast<int32_t>(indexCount));
  const Call call{head, sizeof(head), vertices,
                  hasVertices ? static_cast<size_t>(vertexCount) * sizeof(JSDeviceVertex) : 0, indices,
                  hasIndices ? static_cast<size_t>(indexCount) * sizeof(uint16_t) : 0};
  if (Hold(call)) return;
  inner_->Draw(primitive, primitiveCount, vertices, vertexCount, indices, indexCount);
}

bool JCFrameRepeatDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
  // Mid-frame, the picture so far must be in the device behind to be read.
  if (inFrame_ && mode_ == Mode::Comparing) Release();
  return inner_->ReadPixels(x, y, width, height, out);
}

}  // namespace QOR
