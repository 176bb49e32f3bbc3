#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/JCCamera.h"
#include "engine/core/JIAppServices.h"
#include "engine/core/JS_MATRIX4.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JIResourceMedia.h"
#include "engine/media/drawing/JCTexture.h"
#include "engine/media/drawing/JS_VERTEX.h"
#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {


// The render-flag word that every mesh, quad, text and particle renderer carries.
namespace RenderFlag {
inline constexpr uint32_t kBlendOff = 1u << 0;     // blending forced off
inline constexpr uint32_t kBlend = 1u << 1;        // alpha blending on
inline constexpr uint32_t kAdditive = 1u << 2;     // destination blend one
inline constexpr uint32_t kFilterShift = 4;        // bits 4-7: 0/1 point, 2 linear, 3 anisotropic
inline constexpr uint32_t kFilterMask = 0xFu << kFilterShift;
inline constexpr uint32_t kDepth = 1u << 9;        // depth test
inline constexpr uint32_t kTextured = 1u << 10;    // the mesh's texture is bound
inline constexpr uint32_t kLighting = 1u << 11;
inline constexpr uint32_t kPrimitiveShift = 12;    // bits 12-14: 0 points, 1 lines, 2 triangles, 3 point sprites
inline constexpr uint32_t kPrimitiveMask = 7u << kPrimitiveShift;
inline constexpr uint32_t kAddressShift = 15;      // bits 15-16: 0 clamp, 1 u wrap, 2 v wrap, 3 both wrap
inline constexpr uint32_t kAddressMask = 3u << kAddressShift;
inline constexpr uint32_t kCamera = 1u << 17;      // which of the two cameras
inline constexpr uint32_t kAntialias = 1u << 18;   // no difference on its own
inline constexpr uint32_t kComparedBits = (1u << 18) - 1;  // bits 0-17 decide whether two words differ

// Sprites and animations clear kSpriteClear and set kDefaultSet; quads clear kQuadClear.
inline constexpr uint32_t kSpriteClear = 0x250c0;
inline constexpr uint32_t kQuadClear = 0x50c0;
inline constexpr uint32_t kDefaultSet = 0x2432;  // blended, filter 3, textured, triangles
}  // namespace RenderFlag

// The engine's only way to put pixels on the screen: owns the graphics device,
// the textures and one growing batch of vertices that is drawn only when the
// render state, the texture or the capacity forces it, or when the frame ends.
class JCRenderer : public JIAppRenderer, public JITextureStore {
 public:
  // Makes the device the renderer draws with, on the window handle given to Init.
  using DeviceFactory = std::function<std::unique_ptr<JIGraphicsDevice>(void* window, std::string& error)>;

  static constexpr int kVertexCapacity = 8192;
  static constexpr int kIndexCapacity = (kVertexCapacity - 2) * 3;
  static constexpr int kPointCapacity = 4096;
  static constexpr int kDefaultTextureSize = 16;

  // The OpenGL device on the SDL window handle.
  JCRenderer();
  explicit JCRenderer(DeviceFactory factory);
  ~JCRenderer() override;
  JCRenderer(const JCRenderer&) = delete;
  JCRenderer& operator=(const JCRenderer&) = delete;

  // JIAppRenderer
  // -1 with LastError set when no device can be made or no default texture.
  int Init(void* window, float nearPlane, float farPlane) override;
  // 0 when nothing changed, 1 after a reset, -1 when the reset failed.
  int SetDisplayMode(int width, int height, bool fullscreen, bool useDesktopSize) override;
  // 1: drawing may begin. -1: not ready, no device or device lost (frame skipped),
  // or the clear failed; -110: the device was just reset; 0: the scene did not begin.
  int BeginFrame() override;
  // 0 after presenting; -1 outside a scene.
  int EndFrame() override;

  void SetClearColor(uint32_t argb) { clearColor_ = argb; }
  uint32_t GetClearColor() const { return clearColor_; }

  // Texture store. Every function may be called from the loader thread.
  JCTexture* CreateTexture(int width, int height);
  JCTexture* LoadTextureFile(const std::string& path);
  JCTexture* LoadTextureMemory(const void* bytes, size_t size);
  // JITextureStore
  JCTexture* LoadTextureMemory(const uint8_t* bytes, uint32_t size, const char* name) override;
  int ReleaseTexture(JCTexture* texture) override;
  JCTexture* GetDefaultTexture() override { return defaultTexture_; }
  size_t GetTextureCount() const;

  // Drawing, main thread only.
  // World matrix = identity, then the transform (pivot, scale, rotation, position).
  void SetWorldMatrix(const JS_TRANSFORM3& transform);
  void SetWorldMatrix(const JS_MATRIX4& matrix) { world_ = matrix; }
  const JS_MATRIX4& GetWorldMatrix() const { return world_; }
  // Adds a mesh to the batch. Answers 1, or -1 for a mesh that can never fit in
  // the buffers or whose indices point past its vertices (nothing is queued).
  int Queue(const JS_VERTEX* vertices, JCTexture* texture, uint32_t flags, int vertexCount,
            const uint16_t* indices = nullptr, int indexCount = 0);
  void Flush();
  // Sets the device states for a flag word; false when the word is the same as the current one.
  bool ApplyRenderFlags(uint32_t flags);
  static bool SameRenderFlags(uint32_t a, uint32_t b) { return ((a ^ b) & RenderFlag::kComparedBits) == 0; }
  static bool RenderFlagsDiffer(uint32_t a, uint32_t b) { return !SameRenderFlags(a, b); }

  // Statistics of the current frame.
  uint32_t GetQueuedMeshes() const { return queuedMeshes_; }
  uint32_t GetDrawCalls() const { return drawCalls_; }
  uint32_t GetStateChanges() const { return stateChanges_; }
  int GetFrameState() const { return frameState_; }
  uint32_t GetCurrentFlags() const { return currentFlags_; }
  JCTexture* GetCurrentTexture() const { return currentTexture_; }

  // Display mode and matrices.
  int GetModeWidth() const { return modeWidth_; }
  int GetModeHeight() const { return modeHeight_; }
  int GetBackBufferWidth() const { return backWidth_; }
  int GetBackBufferHeight() const { return backHeight_; }
  float GetFarPlane() const { return farPlane_; }
  const JS_MATRIX4& GetAspectScale() const { return aspectScale_; }
  const JS_MATRIX4& GetProjection() const { return projection_; }
  // From screen positions to Direct3D clip space, with the active camera.
  JS_MATRIX4 GetViewProjection() const;
  // Where a point of the screen plane lands in back-buffer pixels (tests, the cursor).
  void ProjectToPixels(float x, float y, float z, float& px, float& py) const;

  JIGraphicsDevice* GetDevice() const { return device_.get(); }
  bool HasDevice() const { return device_ != nullptr; }

 private:
  bool ResetDevice();
  void SetProjection();
  void UpdateAspectScale();
  JCTexture* MakeTexture(int width, int height, const uint32_t* pixels);

  DeviceFactory factory_;
  std::unique_ptr<JIGraphicsDevice> device_;

  uint32_t queuedMeshes_ = 0;
  uint32_t drawCalls_ = 0;
  uint32_t stateChanges_ = 0;
  uint32_t currentFlags_ = RenderFlag::kBlend | RenderFlag::kCamera;
  JCTexture* currentTexture_ = nullptr;  // main thread only; may name a record released since (never dereferenced)
  JTDeviceTexture currentHandle_ = 0;    // the device texture of the pending batch
  JCTexture* defaultTexture_ = nullptr;
  int frameState_ = 1;  // 1 ready, 0 inside a scene
  void* window_ = nullptr;
  uint32_t clearColor_ = 0xFF444444u;
  float nearPlane_ = 0.0f;
  float farPlane_ = 0.0f;

  mutable std::recursive_mutex texturesLock_;
  std::map<JCTexture*, std::unique_ptr<JCTexture>> textures_;

  JS_MATRIX4 world_;
  JS_MATRIX4 projection_;
  JS_MATRIX4 aspectScale_;
  JS_MATRIX4 viewMirror_;  // y and z mirrored, so y grows downwards
  std::unique_ptr<JCCamera> cameraClear_;  // for flag bit 17 clear
  std::unique_ptr<JCCamera> cameraSet_;    // for flag bit 17 set
  JCCamera* activeCamera_ = nullptr;

  std::vector<JS_VERTEX> batchVertices_;
  std::vector<uint16_t> batchIndices_;
  int pendingVertices_ = 0;
  int pendingIndices_ = 0;
  JSDeviceStates deviceStates_;

  bool fullscreen_ = false;
  bool useDesktopSize_ = false;
  int modeWidth_ = 0;
  int modeHeight_ = 0;
  int backWidth_ = 0;
  int backHeight_ = 0;
  std::string deviceError_;
};

// The engine's renderer: the one the application owns, published by it
// (PublishRenderer); null when none is.
extern JCRenderer* Renderer;

// The one place where a renderer becomes the engine's: QOR::Renderer and the
// repository's texture store; null withdraws it. Constructors publish nothing:
// the application does it through its media registration
// (engine/media/JCMediaRegistration.h), and a test or tool that makes its own
// renderer calls this itself. A renderer destroyed while published withdraws itself.
void PublishRenderer(JCRenderer* renderer);

// Makes the renderer the application starts (the OpenGL one).
std::unique_ptr<JIAppRenderer> CreateJCRenderer();

}  // namespace QOR
