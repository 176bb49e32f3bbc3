/*
 * Owns the graphics device, its textures and one batch of transformed vertices. Meshes handed to
 * Queue are moved to world space on the CPU by the current world matrix and appended to shared
 * vertex and index buffers; Flush sends the batch to the device whenever texture, render flags,
 * indexed kind or room change, and at EndFrame. BeginFrame and EndFrame alternate on frameState_,
 * 1 between frames and 0 inside one. Textures live in a map keyed by their record's address under
 * a recursive mutex, because ReleaseTexture may run on the loader thread.
 */
#include "engine/media/drawing/JCRenderer.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "engine/core/JCErrorReport.h"
#include "engine/core/JCStatus.h"
#include "engine/platform/JCImageDecoder.h"

namespace QOR {

// Set and cleared by PublishRenderer.
JCRenderer* Renderer = nullptr;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kProjectionNear = 0.1f;  // the projection's near plane, whatever Init was given
constexpr int kDefaultModeWidth = 1024;
constexpr int kDefaultModeHeight = 768;

std::unique_ptr<JIGraphicsDevice> MakeGLDevice(void* window, std::string& error) {
  return CreateGLDevice(window, error);
}

JS_MATRIX4 Identity() {
  JS_MATRIX4 matrix;
  matrix.SetIdentity();
  return matrix;
}

// first x second: first applies first.
JS_MATRIX4 Product(const JS_MATRIX4& first, const JS_MATRIX4& second) {
  JS_MATRIX4 result = second;
  result.Multiply(first);
  return result;
}

JEDeviceFilter FilterOf(uint32_t value) {
  // Flag value 3 gives anisotropic, 2 linear, any other point filtering.
  return value == 3 ? JEDeviceFilter::Anisotropic : (value == 2 ? JEDeviceFilter::Linear : JEDeviceFilter::Point);
}

}  // namespace

JCRenderer::JCRenderer() : JCRenderer(MakeGLDevice) {}

JCRenderer::JCRenderer(DeviceFactory factory) : factory_(std::move(factory)) {
  // Sized once to full capacity; Queue writes into them by offset and never grows them.
  batchVertices_.resize(kVertexCapacity);
  batchIndices_.resize(kIndexCapacity);
  // Rotation by yaw pi and roll pi: mirrors y and z, so y grows downwards.
  world_.SetIdentity();
  projection_.SetIdentity();
  aspectScale_.SetIdentity();
  viewMirror_.SetIdentity();
  viewMirror_.m[1][1] = -1.0f;
  viewMirror_.m[2][2] = -1.0f;
}

JCRenderer::~JCRenderer() {
  // Never left behind as the engine's renderer or texture store.
  if (Renderer == this || GetTextureStore() == this) PublishRenderer(nullptr);
  {
    // Device handles are freed while the device still exists, then the records go with the map;
    // the default texture is one of them.
    std::lock_guard<std::recursive_mutex> guard(texturesLock_);
    if (device_) {
      for (auto& entry : textures_) device_->ReleaseTexture(entry.second->GetHandle());
    }
    textures_.clear();
    defaultTexture_ = nullptr;
  }
  device_.reset();
}

int JCRenderer::Init(void* window, float nearPlane, float farPlane) {
  window_ = window;
  nearPlane_ = nearPlane;
  farPlane_ = farPlane;
  // Only a mode other than the default windowed 1024 by 768 is put back to it and the device reset
  // here; a mode already at the default leaves the device as it stands.
  if (!(modeWidth_ == kDefaultModeWidth && modeHeight_ == kDefaultModeHeight && !fullscreen_ && !useDesktopSize_)) {
    modeWidth_ = backWidth_ = kDefaultModeWidth;
    modeHeight_ = backHeight_ = kDefaultModeHeight;
    fullscreen_ = false;
    useDesktopSize_ = false;
    ResetDevice();
  }
  if (!device_) {
    ReportError("Failed to create the graphics device: " + deviceError_);
    return kStatusFailed;
  }
  // Made once and kept across later Init calls.
  if (!defaultTexture_) {
    defaultTexture_ = CreateTexture(kDefaultTextureSize, kDefaultTextureSize);
    if (!defaultTexture_) {
      ReportError("Failed to create the default texture");
      return kStatusFailed;
    }
  }
  Flush();
  SetProjection();
  // Starts on the camera used while the camera flag is set, matching the flags ResetDevice stores.
  activeCamera_ = cameraSet_.get();
  return kStatusOk;
}

int JCRenderer::SetDisplayMode(int width, int height, bool fullscreen, bool useDesktopSize) {
  if (width == modeWidth_ && height == modeHeight_ && fullscreen == fullscreen_ && useDesktopSize == useDesktopSize_) {
    return kStatusNothing;
  }
  // A non-positive size fails with the mode unchanged.
  if (width <= 0 || height <= 0) return kStatusFailed;
  modeWidth_ = backWidth_ = width;
  modeHeight_ = backHeight_ = height;
  fullscreen_ = fullscreen;
  useDesktopSize_ = useDesktopSize;
  // Fullscreen at desktop size keeps the mode as the logical size and takes the desktop's size for
  // the back buffer: a 1024 by 768 mode on a 1920 by 1080 desktop draws into 1920 by 1080.
  if (fullscreen && useDesktopSize && device_) {
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (device_->GetDesktopSize(desktopWidth, desktopHeight) && desktopWidth > 0 && desktopHeight > 0) {
      backWidth_ = desktopWidth;
      backHeight_ = desktopHeight;
    }
  }
  return ResetDevice() ? kStatusOk : kStatusFailed;
}

bool JCRenderer::ResetDevice() {
  // Anything still batched is dropped, not drawn.
  pendingVertices_ = 0;
  pendingIndices_ = 0;
  JSDevicePresentation presentation;
  presentation.backBufferWidth = backWidth_;
  presentation.backBufferHeight = backHeight_;
  presentation.fullscreen = fullscreen_;
  if (!device_) {
    std::string error;
    // The device is made on first use, and kept only when its first Reset succeeds.
    std::unique_ptr<JIGraphicsDevice> device = factory_ ? factory_(window_, error) : nullptr;
    if (!device) {
      deviceError_ = error.empty() ? std::string("no device") : error;
      return false;
    }
    if (!device->Reset(presentation)) {
      deviceError_ = "the back buffer cannot be made";
      return false;
    }
    device_ = std::move(device);
  } else if (!device_->Reset(presentation)) {
    return false;  // the next BeginFrame tries again
  }

  // The next batch re-selects its states and camera.
  currentFlags_ = RenderFlag::kBlend | RenderFlag::kCamera;
  currentTexture_ = nullptr;
  currentHandle_ = 0;
  device_->SetTexture(0);
  // The states written to the device match the flags just stored: blending on, additive, depth and
  // lighting off.
  deviceStates_ = JSDeviceStates{};
  deviceStates_.blend = true;
  deviceStates_.additive = false;
  deviceStates_.depthTest = false;
  deviceStates_.lighting = false;
  device_->SetStates(deviceStates_);

  UpdateAspectScale();
  SetProjection();
  return true;
}

void JCRenderer::UpdateAspectScale() {
  aspectScale_.SetIdentity();
  if (!(fullscreen_ && useDesktopSize_) || modeWidth_ <= 0 || modeHeight_ <= 0) return;
  if (backWidth_ == modeWidth_ && backHeight_ == modeHeight_) return;
  // A 1024 by 768 mode on a 1920 by 1080 back buffer gives rx 1.875 and ry 1.40625, so x is scaled
  // by 0.75.
  const float rx = static_cast<float>(backWidth_) / static_cast<float>(modeWidth_);
  const float ry = static_cast<float>(backHeight_) / static_cast<float>(modeHeight_);
  // The picture keeps its shape, with bars left and right or above and below.
  if (rx > ry) aspectScale_.m[0][0] = ry / rx;
  if (ry > rx) aspectScale_.m[1][1] = rx / ry;
}

void JCRenderer::SetProjection() {
  const float tanEighth = std::tan(kPi / 8.0f);
  if (farPlane_ == 0.0f) {
    // A zero far plane is set once to twice the distance at which height + 1 pixels fill the pi/4
    // view: 768 gives 384.5 / tan(pi/8), about 928.3, doubled to about 1856.5.
    farPlane_ = ((static_cast<float>(modeHeight_) + 1.0f) * 0.5f / tanEighth) * 2.0f;
  }
  // Left-handed perspective, vertical field of view pi/4.
  const float aspect = (static_cast<float>(modeWidth_) + 1.0f) / (static_cast<float>(modeHeight_) + 1.0f);
  const float yScale = 1.0f / tanEighth;
  const float xScale = yScale / aspect;
  const float zn = kProjectionNear;
  const float zf = farPlane_;
  JS_MATRIX4 perspective;
  perspective.m[0][0] = xScale;
  perspective.m[1][1] = yScale;
  perspective.m[2][2] = zf / (zf - zn);
  perspective.m[2][3] = 1.0f;
  perspective.m[3][2] = -zn * zf / (zf - zn);
  // The aspect scale applies before the perspective.
  projection_ = Product(aspectScale_, perspective);
  const float width = static_cast<float>(modeWidth_);
  const float height = static_cast<float>(modeHeight_);
  // Existing cameras are set up again in place, so activeCamera_ stays valid.
  if (cameraClear_) {
    cameraClear_->Setup(width, height);
  } else {
    cameraClear_ = std::make_unique<JCCamera>(width, height);
  }
  if (cameraSet_) {
    cameraSet_->Setup(width, height);
  } else {
    cameraSet_ = std::make_unique<JCCamera>(width, height);
  }
  if (!activeCamera_) activeCamera_ = cameraSet_.get();
  if (device_) {
    const JS_MATRIX4 transform = GetViewProjection();
    device_->SetTransform(&transform.m[0][0]);
  }
}

JS_MATRIX4 JCRenderer::GetViewProjection() const {
  const JS_MATRIX4 view = activeCamera_ ? activeCamera_->GetView() : Identity();
  // View, then the y and z mirror, then the projection.
  return Product(Product(view, viewMirror_), projection_);
}

void JCRenderer::SetWorldMatrix(const JS_TRANSFORM3& transform) {
  if (transform.rotation.x != 0.0f || transform.rotation.y != 0.0f) {
    world_.SetIdentity();
    world_.ApplyTransform(transform);
    return;
  }
  // The flat case of every sprite, written out: translation by -pivot, scale,
  // rotation about z, translation to the position; the same product as
  // ApplyTransform without its four full matrix products.
  const float angle = transform.rotation.z;
  const float c = angle == 0.0f ? 1.0f : std::cos(angle);
  const float s = angle == 0.0f ? 0.0f : std::sin(angle);
  const JS_VECTOR3& scale = transform.scale;
  const JS_VECTOR3& pivot = transform.pivot;
  const JS_VECTOR3& position = transform.position;
  float (&m)[4][4] = world_.m;
  m[0][0] = scale.x * c;
  m[0][1] = scale.x * s;
  m[0][2] = 0.0f;
  m[0][3] = 0.0f;
  m[1][0] = -scale.y * s;
  m[1][1] = scale.y * c;
  m[1][2] = 0.0f;
  m[1][3] = 0.0f;
  m[2][0] = 0.0f;
  m[2][1] = 0.0f;
  m[2][2] = scale.z;
  m[2][3] = 0.0f;
  const float px = -pivot.x * scale.x;
  const float py = -pivot.y * scale.y;
  // With scale 2, pivot (10, 5), position (100, 50) and angle 0 the translation is (80, 40), so
  // the scaled pivot lands on the position.
  m[3][0] = px * c - py * s + position.x;
  m[3][1] = px * s + py * c + position.y;
  m[3][2] = -pivot.z * scale.z + position.z;
  m[3][3] = 1.0f;
}

void JCRenderer::ProjectToPixels(float x, float y, float z, float& px, float& py) const {
  const JS_MATRIX4 transform = GetViewProjection();
  const float* m = &transform.m[0][0];
  // Row-vector product; the fourth column gives w.
  const float cx = x * m[0] + y * m[4] + z * m[8] + m[12];
  const float cy = x * m[1] + y * m[5] + z * m[9] + m[13];
  const float cw = x * m[3] + y * m[7] + z * m[11] + m[15];
  // Clip space to back-buffer pixels with y downwards: the centre (0, 0) maps to half the width
  // and half the height.
  px = (cx / cw + 1.0f) * 0.5f * static_cast<float>(backWidth_);
  py = (1.0f - cy / cw) * 0.5f * static_cast<float>(backHeight_);
}

int JCRenderer::BeginFrame() {
  // 1 means between frames: a second BeginFrame before EndFrame fails.
  if (frameState_ != 1) return kStatusFailed;
  if (!device_) return kStatusFailed;  // nothing to draw with: the start has already failed
  switch (device_->GetStatus()) {
    case JEDeviceStatus::Lost:
      return kStatusFailed;
    case JEDeviceStatus::NotReset:
      // A device waiting for a reset gets one and no frame begins; a lost device just fails.
      ResetDevice();
      return kStatusReset;
    case JEDeviceStatus::Ok:
      break;
  }
  // A refused scene leaves frameState_ at 1, so nothing is drawn and EndFrame would fail.
  if (!device_->BeginScene()) return kStatusNothing;
  if (!device_->Clear(clearColor_, 1.0f, 0)) {
    // A scene left open would make every later frame fail.
    device_->EndScene();
    return kStatusFailed;
  }
  frameState_ = 0;
  // These counters cover one frame.
  queuedMeshes_ = 0;
  drawCalls_ = 0;
  stateChanges_ = 0;
  return kStatusOk;
}

int JCRenderer::EndFrame() {
  if (frameState_ != 0) return kStatusFailed;
  // The last batch is drawn before the scene closes.
  Flush();
  device_->EndScene();
  device_->Present();
  frameState_ = 1;
  return kStatusNothing;
}

JCTexture* JCRenderer::MakeTexture(int width, int height, const uint32_t* pixels) {
  std::lock_guard<std::recursive_mutex> guard(texturesLock_);
  if (!device_ || width <= 0 || height <= 0) return nullptr;
  const JTDeviceTexture handle = device_->CreateTexture(width, height, pixels);
  if (!handle) return nullptr;
  // The map owns the record, keyed by its own address, which is the pointer callers hold.
  auto texture = std::make_unique<JCTexture>(device_.get(), handle, width, height);
  JCTexture* record = texture.get();
  textures_.emplace(record, std::move(texture));
  return record;
}

JCTexture* JCRenderer::CreateTexture(int width, int height) {
  // Fully transparent until someone copies pixels in; the device refuses a size
  // it cannot hold before any memory is taken for it.
  return MakeTexture(width, height, nullptr);
}

JCTexture* JCRenderer::LoadTextureFile(const std::string& path) {
  // An empty path gives the default texture without touching the disk; an unreadable file leaves
  // no bytes and falls through to the decoder's failure.
  if (path.empty()) return defaultTexture_;
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes;
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return LoadTextureMemory(bytes.data(), bytes.size());
}

JCTexture* JCRenderer::LoadTextureMemory(const void* bytes, size_t size) {
  JSImage image;
  std::string error;
  // A failed decode and a texture the device refuses both end in the default texture.
  if (JCImageDecoder::Decode(bytes, size, image, error)) {
    if (JCTexture* texture = MakeTexture(image.width, image.height, image.pixels.data())) return texture;
  }
  if (!defaultTexture_) {
    // Nothing to fall back to: no record is made for a failed image.
    ReportError("defaultTexture not exist!!!");
    return nullptr;
  }
  return defaultTexture_;
}

// The name is not used.
JCTexture* JCRenderer::LoadTextureMemory(const uint8_t* bytes, uint32_t size, const char*) {
  return LoadTextureMemory(static_cast<const void*>(bytes), static_cast<size_t>(size));
}

int JCRenderer::ReleaseTexture(JCTexture* texture) {
  // The default texture is never released here; only the destructor frees it.
  if (!texture || texture == defaultTexture_) return kStatusFailed;
  std::lock_guard<std::recursive_mutex> guard(texturesLock_);
  // Looked up by address only: a record that is not ours is never touched.
  auto found = textures_.find(texture);
  if (found == textures_.end()) return kStatusFailed;
  // The batch state is left alone: it belongs to the main thread, and this may
  // run on the loader thread. The next Queue sees a new handle and rebinds.
  if (device_) device_->ReleaseTexture(texture->GetHandle());
  textures_.erase(found);
  return kStatusOk;
}

size_t JCRenderer::GetTextureCount() const {
  std::lock_guard<std::recursive_mutex> guard(texturesLock_);
  return textures_.size();
}

int JCRenderer::Queue(const JS_VERTEX* vertices, JCTexture* texture, uint32_t flags, int vertexCount,
                      const uint16_t* indices, int indexCount) {
  // Every check is made before queuedMeshes_ counts the mesh.
  if (!vertices || vertexCount <= 0 || !device_) return kStatusFailed;
  if (!indices) indexCount = 0;
  if (indexCount < 0) return kStatusFailed;
  // A mesh larger than the whole buffer can never be drawn in one batch.
  if (vertexCount > kVertexCapacity || indexCount > kIndexCapacity) return kStatusFailed;
  // Indices past the mesh's own vertices would read another mesh or past the
  // batch; such a mesh is refused before it breaks the batch or counts.
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) return kStatusFailed;
  }
  ++queuedMeshes_;

  // Only a mesh drawn textured binds its texture, so a mesh with a texture but
  // without the textured bit batches with untextured ones.
  JCTexture* bound = (flags & RenderFlag::kTextured) ? texture : nullptr;
  // Compared by device handle, which is never reused: a record freed (perhaps on
  // the loader thread) and another made at its address still count as different.
  const JTDeviceTexture boundHandle = bound ? bound->GetHandle() : 0;
  const bool stateChange = RenderFlagsDiffer(flags, currentFlags_) || boundHandle != currentHandle_;
  // An indexed batch draws only what its indices name, so the two kinds never share one.
  const bool kindChange = pendingVertices_ > 0 && ((indexCount > 0) != (pendingIndices_ > 0));
  // Full when either the vertices or the indices would run past their buffer.
  const bool full =
      pendingVertices_ + vertexCount > kVertexCapacity || pendingIndices_ + indexCount > kIndexCapacity;
  if (stateChange || full || kindChange) {
    // The pending batch is drawn with the old state before the new one is applied.
    Flush();
    if (stateChange) {
      device_->SetTexture(boundHandle);
      currentTexture_ = bound;
      currentHandle_ = boundHandle;
      ApplyRenderFlags(flags);
    }
  }

  const float* m = &world_.m[0][0];
  JS_VERTEX* out = batchVertices_.data() + pendingVertices_;
  for (int i = 0; i < vertexCount; ++i) {
    const JS_VERTEX& in = vertices[i];
    out[i] = in;
    // Only positions are transformed; colour and texture coordinates are copied as given, and the
    // device transform is left to view and projection.
    out[i].x = m[0] * in.x + m[4] * in.y + m[8] * in.z + m[12];
    out[i].y = m[1] * in.x + m[5] * in.y + m[9] * in.z + m[13];
    out[i].z = m[2] * in.x + m[6] * in.y + m[10] * in.z + m[14];
  }
  if (indexCount > 0) {
    uint16_t* outIndices = batchIndices_.data() + pendingIndices_;
    // Indices are shifted by the vertices already pending: a quad queued after one other quad
    // names vertices 4..7 where it gave 0..3.
    const uint16_t base = static_cast<uint16_t>(pendingVertices_);
    for (int i = 0; i < indexCount; ++i) outIndices[i] = static_cast<uint16_t>(indices[i] + base);
    pendingIndices_ += indexCount;
  }
  pendingVertices_ += vertexCount;
  return kStatusOk;
}

void JCRenderer::Flush() {
  if (pendingVertices_ == 0 || !device_) return;
  ++drawCalls_;
  // An indexed batch counts primitives by index, so 12 indices of triangles give 4 triangles; an
  // unindexed one counts by vertex.
  const int count = pendingIndices_ > 0 ? pendingIndices_ : pendingVertices_;
  JEDevicePrimitive primitive = JEDevicePrimitive::Triangles;
  int primitives = 0;
  switch ((currentFlags_ & RenderFlag::kPrimitiveMask) >> RenderFlag::kPrimitiveShift) {
    case 0:
      primitive = JEDevicePrimitive::Points;
      primitives = count;
      break;
    case 3:
      primitive = JEDevicePrimitive::PointSprites;
      primitives = count;
      break;
    case 1:
      primitive = JEDevicePrimitive::Lines;
      primitives = count / 2;
      break;
    case 2:
      primitive = JEDevicePrimitive::Triangles;
      primitives = count / 3;
      break;
    default:
      break;
  }
  // Set at every flush, since a camera flag change may have switched the active camera.
  const JS_MATRIX4 transform = GetViewProjection();
  device_->SetTransform(&transform.m[0][0]);
  // The batch is handed over as the device's vertex type, which must have the same size.
  static_assert(sizeof(JS_VERTEX) == sizeof(JSDeviceVertex));
  device_->Draw(primitive, primitives, reinterpret_cast<const JSDeviceVertex*>(batchVertices_.data()),
                pendingVertices_, pendingIndices_ > 0 ? batchIndices_.data() : nullptr, pendingIndices_);
  pendingVertices_ = 0;
  pendingIndices_ = 0;
}

bool JCRenderer::ApplyRenderFlags(uint32_t flags) {
  // Flags SameRenderFlags finds equal change nothing and are not counted.
  if (SameRenderFlags(flags, currentFlags_)) return false;
  ++stateChanges_;
  const uint32_t previous = currentFlags_;
  const uint32_t changed = previous ^ flags;
  JSDeviceStates& states = deviceStates_;

  // Switching kBlendOff on forces blending off and wins over a kBlend change in the same call.
  const bool blendForcedOff = (changed & RenderFlag::kBlendOff) && (flags & RenderFlag::kBlendOff);
  if (blendForcedOff) states.blend = false;
  if ((changed & RenderFlag::kBlend) && !blendForcedOff) states.blend = (flags & RenderFlag::kBlend) != 0;
  if (changed & RenderFlag::kAdditive) states.additive = (flags & RenderFlag::kAdditive) != 0;
  if (changed & RenderFlag::kDepth) states.depthTest = (flags & RenderFlag::kDepth) != 0;
  if (changed & RenderFlag::kLighting) states.lighting = (flags & RenderFlag::kLighting) != 0;
  if (changed & RenderFlag::kFilterMask) {
    const uint32_t filter = (flags & RenderFlag::kFilterMask) >> RenderFlag::kFilterShift;
    const uint32_t oldFilter = (previous & RenderFlag::kFilterMask) >> RenderFlag::kFilterShift;
    // Filter values 0 and 1 both mean point: moving between them changes nothing, leaving 2 or 3
    // goes back to point, and values above 3 leave the filters.
    if (filter <= 1) {
      if (oldFilter > 1) states.minFilter = states.magFilter = JEDeviceFilter::Point;
    } else if (filter <= 3) {
      states.minFilter = states.magFilter = FilterOf(filter);
    }
  }
  const uint32_t primitive = (flags & RenderFlag::kPrimitiveMask) >> RenderFlag::kPrimitiveShift;
  if (changed & RenderFlag::kPrimitiveMask) states.pointSprites = primitive == 3;
  if (changed & RenderFlag::kCamera) {
    // Reached from Queue, the batch is already flushed; the cameras are set up again and the one
    // for the flag is chosen.
    Flush();
    SetProjection();
    activeCamera_ = (flags & RenderFlag::kCamera) ? cameraSet_.get() : cameraClear_.get();
  }
  const uint32_t address = (flags & RenderFlag::kAddressMask) >> RenderFlag::kAddressShift;
  // Address bits and antialiasing are written on every change, whether or not their own bits
  // moved.
  states.wrapU = (address & 1u) != 0;
  states.wrapV = (address & 2u) != 0;
  states.antialias = (flags & RenderFlag::kAntialias) != 0;
  if (device_) device_->SetStates(states);
  currentFlags_ = flags;
  return true;
}

void PublishRenderer(JCRenderer* renderer) {
  // The same object serves as renderer and texture store; null clears both.
  Renderer = renderer;
  InstallTextureStore(renderer);
}

std::unique_ptr<JIAppRenderer> CreateJCRenderer() { return std::make_unique<JCRenderer>(); }

}  // namespace QOR
