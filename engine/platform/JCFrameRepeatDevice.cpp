#include "engine/platform/JCFrameRepeatDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace QOR {
namespace {

// How a call is kept: a head of a multiple of four bytes (its kind first, then
// its arguments), then its arrays, each padded to four bytes, so that kept
// vertices can be handed back where they lie. A draw's head holds the states,
// texture and transform it was made with, so that equal bytes are an equal draw.
enum Kind : uint8_t { kClear = 1, kEndScene, kDraw };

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

constexpr size_t kClearHead = 12;     // kind, stencil, 2 unused, colour, depth
constexpr size_t kEndSceneHead = 4;   // kind
// kind, primitive, which arrays follow, 1 unused, 3 counts; ten states, 2
// unused; texture; 16 floats of transform.
constexpr size_t kDrawStates = 16;
constexpr size_t kDrawTexture = 28;
constexpr size_t kDrawTransform = 32;
constexpr size_t kDrawHead = 96;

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

// A kept draw, read back from its bytes.
struct DrawView {
  JEDevicePrimitive primitive = JEDevicePrimitive::Triangles;
  int primitiveCount = 0;
  int vertexCount = 0;
  int indexCount = 0;
  const JSDeviceVertex* vertices = nullptr;
  const uint16_t* indices = nullptr;
  const uint8_t* head = nullptr;

  explicit DrawView(const uint8_t* at) : head(at) {
    primitive = static_cast<JEDevicePrimitive>(at[1]);
    const uint8_t arrays = at[2];
    primitiveCount = Get<int32_t>(at + 4);
    vertexCount = Get<int32_t>(at + 8);
    indexCount = Get<int32_t>(at + 12);
    size_t offset = kDrawHead;
    if (arrays & kHasVertices) {
      // The head and every array before are multiples of four bytes, and the
      // store comes from the allocator: the vertices lie aligned.
      vertices = reinterpret_cast<const JSDeviceVertex*>(at + offset);
      offset += Padded(static_cast<size_t>(vertexCount) * sizeof(JSDeviceVertex));
    } else {
      vertexCount = 0;
    }
    if (arrays & kHasIndices) {
      indices = reinterpret_cast<const uint16_t*>(at + offset);
    } else {
      indexCount = 0;
    }
  }
  bool DepthTest() const { return head[kDrawStates + 2] != 0; }
  // The vertex at a triangle's corner, or null where the draw holds none.
  const JSDeviceVertex* Corner(int triangle, int corner) const {
    const int slot = triangle * 3 + corner;
    const int index = indices ? (slot < indexCount ? indices[slot] : -1) : slot;
    return index >= 0 && index < vertexCount ? &vertices[index] : nullptr;
  }
};

// Rectangles of the back buffer in pixels, as edges (right and bottom past the last pixel).
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int64_t Area() const { return Empty() ? 0 : int64_t{right - left} * (bottom - top); }
  Box Join(const Box& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return Box{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
               std::max(bottom, other.bottom)};
  }
  bool Meets(const Box& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
};

// Where a draw's triangles land on the back buffer: from the transform kept
// with it, as the rasteriser places them, widened by two pixels for the
// filter's reach and rounding. False where that cannot be told here: points
// and lines (whose size the device decides), or a corner at or behind the eye.
class Footprint {
 public:
  Footprint(const DrawView& draw, int width, int height) : draw_(draw), width_(width), height_(height) {
    std::memcpy(matrix_, draw.head + kDrawTransform, sizeof(matrix_));
  }
  bool Known() const { return draw_.primitive == JEDevicePrimitive::Triangles; }
  bool OfTriangle(int triangle, Box& box) const {
    box = Box{};
    double left = 0, top = 0, right = 0, bottom = 0;
    bool seen = false;
    for (int corner = 0; corner < 3; ++corner) {
      const JSDeviceVertex* vertex = draw_.Corner(triangle, corner);
      if (!vertex) continue;  // the device draws nothing of such a triangle either
      const double x = vertex->x * matrix_[0] + vertex->y * matrix_[4] + vertex->z * matrix_[8] + matrix_[12];
      const double y = vertex->x * matrix_[1] + vertex->y * matrix_[5] + vertex->z * matrix_[9] + matrix_[13];
      const double w = vertex->x * matrix_[3] + vertex->y * matrix_[7] + vertex->z * matrix_[11] + matrix_[15];
      if (!(w > 1e-6)) return false;
      const double px = (x / w + 1.0) * 0.5 * width_;
      const double py = (1.0 - y / w) * 0.5 * height_;
      if (!std::isfinite(px) || !std::isfinite(py)) return false;
      if (!seen || px < left) left = px;
      if (!seen || px > right) right = px;
      if (!seen || py < top) top = py;
      if (!seen || py > bottom) bottom = py;
      seen = true;
    }
    if (!seen) return true;  // no place: the box stays empty
    auto clampTo = [](double value, int limit) {
      return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    box = Box{clampTo(std::floor(left) - 2.0, width_), clampTo(std::floor(top) - 2.0, height_),
              clampTo(std::ceil(right) + 2.0, width_), clampTo(std::ceil(bottom) + 2.0, height_)};
    return true;
  }
  bool OfAll(Box& box) const {
    if (!Known()) return false;
    for (int triangle = 0; triangle < draw_.primitiveCount; ++triangle) {
      Box one;
      if (!OfTriangle(triangle, one)) return false;
      box = box.Join(one);
    }
    return true;
  }

 private:
  const DrawView& draw_;
  int width_;
  int height_;
  float matrix_[16] = {};
};

bool SameTriangle(const DrawView& a, const DrawView& b, int triangle) {
  for (int corner = 0; corner < 3; ++corner) {
    const JSDeviceVertex* one = a.Corner(triangle, corner);
    const JSDeviceVertex* other = b.Corner(triangle, corner);
    if ((one == nullptr) != (other == nullptr)) return false;
    if (one && std::memcmp(one, other, sizeof(JSDeviceVertex)) != 0) return false;
  }
  return true;
}

// Changes strewn over more places than this are drawn as a whole frame, not
// joined into a few regions.
constexpr size_t kMostRegionsJoined = 32;

// Adds a box to the regions, joining it with every region it meets.
void AddRegion(std::vector<Box>& regions, Box box) {
  if (box.Empty()) return;
  for (size_t i = 0; i < regions.size();) {
    if (regions[i].Meets(box)) {
      box = box.Join(regions[i]);
      regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  regions.push_back(box);
}

}  // namespace

JCFrameRepeatDevice::JCFrameRepeatDevice(std::unique_ptr<JIGraphicsDevice> inner)
    : inner_(std::move(inner)), drawingThread_(std::this_thread::get_id()) {}

JCFrameRepeatDevice::~JCFrameRepeatDevice() = default;

bool JCFrameRepeatDevice::Keep(const uint8_t* head, size_t headBytes, const void* first, size_t firstBytes,
                               const void* second, size_t secondBytes) {
  if (!inFrame_ || through_) return false;
  const size_t firstPadded = Padded(firstBytes);
  const size_t total = headBytes + firstPadded + Padded(secondBytes);
  const size_t at = frame_.bytes.size();
  frame_.bytes.resize(at + total);  // zeros, so the padding is always the same
  uint8_t* out = frame_.bytes.data() + at;
  std::memcpy(out, head, headBytes);
  if (firstBytes) std::memcpy(out + headBytes, first, firstBytes);
  if (secondBytes) std::memcpy(out + headBytes + firstPadded, second, secondBytes);
  frame_.ops.push_back(Op{at, total});
  return true;
}

void JCFrameRepeatDevice::Flush() {
  // With nothing kept yet, the calls to come keep their order anyway.
  if (!inFrame_ || through_ || frame_.ops.empty()) return;
  Replay(frame_);
  frame_.Clear();
  through_ = true;
  // What the device behind will show is not a frame of kept calls.
  keptGeneration_ = 0;
  kept_.Clear();
}

void JCFrameRepeatDevice::Replay(const Frame& frame) {
  // The device behind gets a state only where it changes between the draws.
  bool first = true;
  JSDeviceStates states;
  JTDeviceTexture texture = 0;
  float transform[16] = {};
  for (const Op& op : frame.ops) {
    const uint8_t* head = frame.bytes.data() + op.at;
    switch (head[0]) {
      case kClear:
        inner_->Clear(Get<uint32_t>(head + 4), Get<float>(head + 8), head[1]);
        break;
      case kEndScene:
        inner_->EndScene();
        break;
      case kDraw: {
        const JSDeviceStates drawStates = GetStates(head + kDrawStates);
        const JTDeviceTexture drawTexture = Get<JTDeviceTexture>(head + kDrawTexture);
        float drawTransform[16];
        std::memcpy(drawTransform, head + kDrawTransform, sizeof(drawTransform));
        if (first || !(drawStates == states)) inner_->SetStates(drawStates);
        if (first || drawTexture != texture) inner_->SetTexture(drawTexture);
        if (first || std::memcmp(drawTransform, transform, sizeof(transform)) != 0) inner_->SetTransform(drawTransform);
        first = false;
        states = drawStates;
        texture = drawTexture;
        std::memcpy(transform, drawTransform, sizeof(transform));
        const DrawView draw(head);
        inner_->Draw(draw.primitive, draw.primitiveCount, draw.vertices, draw.vertexCount, draw.indices,
                     draw.indexCount);
        break;
      }
      default:
        return;  // never written
    }
  }
  // The device behind ends where the caller left it.
  if (first || !(states_ == states)) inner_->SetStates(states_);
  if (first || texture_ != texture) inner_->SetTexture(texture_);
  if (first || std::memcmp(transform_, transform, sizeof(transform)) != 0) inner_->SetTransform(transform_);
}

bool JCFrameRepeatDevice::FindChanges(std::vector<JSDeviceRect>& out) const {
  out.clear();
  const Frame& before = kept_;
  const Frame& now = frame_;
  auto op = [](const Frame& frame, size_t i) { return frame.bytes.data() + frame.ops[i].at; };
  auto same = [&](size_t i, size_t j) {
    return before.ops[i].bytes == now.ops[j].bytes &&
           std::memcmp(op(before, i), op(now, j), now.ops[j].bytes) == 0;
  };
  // Equal calls at both ends; what lies between differs.
  size_t prefix = 0;
  while (prefix < before.ops.size() && prefix < now.ops.size() && same(prefix, prefix)) ++prefix;
  if (prefix == before.ops.size() && prefix == now.ops.size()) return true;  // the same frame
  if (backWidth_ <= 0 || backHeight_ <= 0) return false;
  // A pass starts from the frame's clear; without one first, the pixels left
  // outside would be the ones the frame draws over.
  if (now.ops.empty() || op(now, 0)[0] != kClear) return false;
  for (size_t j = 0; j < now.ops.size(); ++j) {
    if (op(now, j)[0] == kDraw && DrawView(op(now, j)).DepthTest()) return false;
  }
  size_t suffix = 0;
  while (suffix < before.ops.size() - prefix && suffix < now.ops.size() - prefix &&
         same(before.ops.size() - 1 - suffix, now.ops.size() - 1 - suffix)) {
    ++suffix;
  }
  const size_t beforeCount = before.ops.size() - prefix - suffix;
  const size_t nowCount = now.ops.size() - prefix - suffix;
  std::vector<Box> regions;
  auto addAll = [&](const Frame& frame, size_t i) {
    const uint8_t* head = op(frame, i);
    if (head[0] != kDraw) return false;  // a clear or the scene's end moved
    const DrawView draw(head);
    Box box;
    if (!Footprint(draw, backWidth_, backHeight_).OfAll(box)) return false;
    AddRegion(regions, box);
    return true;
  };
  for (size_t k = 0; k < std::max(beforeCount, nowCount); ++k) {
    const size_t i = prefix + k;
    // Equal heads (states, texture, transform, counts) hold arrays of equal sizes.
    if (k < beforeCount && k < nowCount && op(before, i)[0] == kDraw && op(now, i)[0] == kDraw &&
        std::memcmp(op(before, i), op(now, i), kDrawHead) == 0) {
      // The same draw with other vertices (or indices): only its triangles
      // that changed, where they were and where they are.
      const DrawView was(op(before, i));
      const DrawView is(op(now, i));
      const Footprint wasPlace(was, backWidth_, backHeight_);
      const Footprint isPlace(is, backWidth_, backHeight_);
      if (!isPlace.Known()) return false;
      for (int triangle = 0; triangle < is.primitiveCount; ++triangle) {
        if (SameTriangle(was, is, triangle)) continue;
        Box one;
        Box other;
        if (!wasPlace.OfTriangle(triangle, one) || !isPlace.OfTriangle(triangle, other)) return false;
        // A triangle that moved a little meets its old place: one region.
        AddRegion(regions, one);
        AddRegion(regions, other);
        if (regions.size() > kMostRegionsJoined) return false;
      }
      continue;
    }
    if (k < beforeCount && !addAll(before, i)) return false;
    if (k < nowCount && !addAll(now, i)) return false;
    if (regions.size() > kMostRegionsJoined) return false;
  }
  // Few regions, and not most of the screen: beyond that a whole frame costs less.
  while (regions.size() > static_cast<size_t>(kMaxRegions)) {
    size_t bestA = 0;
    size_t bestB = 1;
    int64_t bestGrowth = -1;
    for (size_t a = 0; a < regions.size(); ++a) {
      for (size_t b = a + 1; b < regions.size(); ++b) {
        const int64_t growth = regions[a].Join(regions[b]).Area() - regions[a].Area() - regions[b].Area();
        if (bestGrowth < 0 || growth < bestGrowth) {
          bestGrowth = growth;
          bestA = a;
          bestB = b;
        }
      }
    }
    const Box joined = regions[bestA].Join(regions[bestB]);
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bestB));
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bestA));
    AddRegion(regions, joined);
  }
  int64_t area = 0;
  for (const Box& box : regions) area += box.Area();
  if (area > int64_t{backWidth_} * backHeight_ / 2) return false;
  for (const Box& box : regions) out.push_back(JSDeviceRect{box.left, box.top, box.right - box.left, box.bottom - box.top});
  return true;
}

bool JCFrameRepeatDevice::Reset(const JSDevicePresentation& presentation) {
  Flush();
  Invalidate();
  const bool reset = inner_->Reset(presentation);
  backWidth_ = reset ? presentation.backBufferWidth : 0;
  backHeight_ = reset ? presentation.backBufferHeight : 0;
  return reset;
}

bool JCFrameRepeatDevice::BeginScene() {
  if (inFrame_) {
    // The last frame was never presented: its calls never reached the device
    // behind, and what that shows next is drawn whole.
    keptGeneration_ = 0;
    kept_.Clear();
    inFrame_ = false;
  }
  frame_.Clear();
  through_ = false;
  if (!inner_->BeginScene()) return false;
  inFrame_ = true;
  frameGeneration_ = generation_.load(std::memory_order_acquire);
  return true;
}

bool JCFrameRepeatDevice::Clear(uint32_t argb, float depth, uint8_t stencil) {
  uint8_t head[kClearHead] = {kClear, stencil};
  Put(head + 4, argb);
  Put(head + 8, depth);
  if (Keep(head, sizeof(head))) return true;
  return inner_->Clear(argb, depth, stencil);
}

void JCFrameRepeatDevice::EndScene() {
  const uint8_t head[kEndSceneHead] = {kEndScene};
  if (Keep(head, sizeof(head))) return;
  inner_->EndScene();
}

void JCFrameRepeatDevice::Present() {
  if (!inFrame_) {
    inner_->Present();
    ++presented_;
    return;
  }
  inFrame_ = false;
  if (through_) {
    through_ = false;
    inner_->Present();
    ++presented_;
    return;
  }
  const uint64_t generation = generation_.load(std::memory_order_acquire);
  const bool comparable = keptGeneration_ != 0 && keptGeneration_ == frameGeneration_ && generation == frameGeneration_;
  std::vector<JSDeviceRect> regions;
  bool whole = true;
  if (comparable && FindChanges(regions)) {
    if (regions.empty()) {
      // The window already shows this picture.
      ++repeated_;
      return;
    }
    whole = false;
    for (const JSDeviceRect& region : regions) {
      if (!inner_->SetScissor(&region)) {
        whole = true;  // the device behind cannot keep the picture: drawn whole below
        break;
      }
      Replay(frame_);
    }
    inner_->SetScissor(nullptr);
    if (!whole) ++partFrames_;
  }
  if (whole) Replay(frame_);
  std::swap(kept_, frame_);
  frame_.Clear();
  keptGeneration_ = generation == frameGeneration_ ? frameGeneration_ : 0;
  inner_->Present();
  ++presented_;
}

bool JCFrameRepeatDevice::UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) {
  // Draws kept on the drawing thread were made with the old pixels: they reach
  // the device behind first, as they would have without keeping them.
  if (std::this_thread::get_id() == drawingThread_) Flush();
  const bool updated = inner_->UpdateTexture(texture, pixels);
  Invalidate();
  return updated;
}

void JCFrameRepeatDevice::ReleaseTexture(JTDeviceTexture texture) {
  // Kept draws may use the texture: they reach the device behind first.
  if (std::this_thread::get_id() == drawingThread_) Flush();
  inner_->ReleaseTexture(texture);
  Invalidate();
}

void JCFrameRepeatDevice::SetStates(const JSDeviceStates& states) {
  states_ = states;
  if (inFrame_ && !through_) return;  // kept with each draw
  inner_->SetStates(states);
}

void JCFrameRepeatDevice::SetTexture(JTDeviceTexture texture) {
  texture_ = texture;
  if (inFrame_ && !through_) return;
  inner_->SetTexture(texture);
}

void JCFrameRepeatDevice::SetTransform(const float matrix[16]) {
  std::memcpy(transform_, matrix, sizeof(transform_));
  if (inFrame_ && !through_) return;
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
  PutStates(head + kDrawStates, states_);
  Put(head + kDrawTexture, texture_);
  std::memcpy(head + kDrawTransform, transform_, sizeof(transform_));
  if (Keep(head, sizeof(head), vertices, hasVertices ? static_cast<size_t>(vertexCount) * sizeof(JSDeviceVertex) : 0,
           indices, hasIndices ? static_cast<size_t>(indexCount) * sizeof(uint16_t) : 0)) {
    return;
  }
  inner_->Draw(primitive, primitiveCount, vertices, vertexCount, indices, indexCount);
}

bool JCFrameRepeatDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
  // Mid-frame, the picture so far must be in the device behind to be read.
  Flush();
  return inner_->ReadPixels(x, y, width, height, out);
}

}  // namespace QOR
