#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The graphics device under the renderer. The renderer keeps every rule of the
// engine (flag groups, batching, counters, frame states, matrices); a device only
// holds textures, takes a full set of states, and draws what it is given. Two
// devices exist: OpenGL 3.3 core for the game and a recording one for tests.
namespace QOR {

// One vertex as the device reads it: 36 bytes, position, normal, colour packed
// ARGB (bytes blue, green, red, alpha in memory), texture coordinates.
struct JSDeviceVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
  uint32_t color = 0;
  float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(JSDeviceVertex) == 36, "the device reads 36-byte vertices");

enum class JEDevicePrimitive : uint8_t { Points, Lines, Triangles, PointSprites };
enum class JEDeviceFilter : uint8_t { Point, Linear, Anisotropic };

// Every state a draw depends on, set as a whole.
struct JSDeviceStates {
  bool blend = true;         // alpha blending: source alpha, then the destination factor below
  bool additive = false;     // destination factor one (else inverse source alpha)
  bool depthTest = false;    // less-or-equal against the depth buffer, writes depth
  bool lighting = false;     // carried only: nothing in the engine sets lights
  bool antialias = false;    // carried only: the back buffer has a single sample
  bool pointSprites = false;
  JEDeviceFilter minFilter = JEDeviceFilter::Point;
  JEDeviceFilter magFilter = JEDeviceFilter::Point;
  bool wrapU = true;         // false: clamp to the edge
  bool wrapV = true;

  bool operator==(const JSDeviceStates&) const = default;
};

// Pixels are 32-bit ARGB words, i.e. bytes blue, green, red, alpha, rows top first.
using JTDeviceTexture = uint32_t;  // 0 = none

struct JSDeviceTextureState {
  bool uploaded = false;    // the device holds the pixels
  size_t pendingBytes = 0;  // pixels kept in main memory until their upload
};

enum class JEDeviceStatus : uint8_t { Ok, Lost, NotReset };

// A rectangle of the back buffer in pixels, from its top-left corner.
struct JSDeviceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct JSDevicePresentation {
  int backBufferWidth = 1024;
  int backBufferHeight = 768;
  bool fullscreen = false;
};

class JIGraphicsDevice {
 public:
  virtual ~JIGraphicsDevice() = default;

  // Sets up (first call) or re-sizes the back buffer. False leaves the device unusable until a later reset works.
  virtual bool Reset(const JSDevicePresentation& presentation) = 0;
  virtual JEDeviceStatus GetStatus() = 0;
  // Size of the desktop the window lies on, in pixels; false when unknown.
  virtual bool GetDesktopSize(int& width, int& height) = 0;

  virtual bool BeginScene() = 0;
  // Clears colour (packed ARGB), depth and stencil of the whole back buffer.
  virtual bool Clear(uint32_t argb, float depth, uint8_t stencil) = 0;
  virtual void EndScene() = 0;
  // Shows the back buffer; never waits on vertical sync to be correct.
  virtual void Present() = 0;

  // Textures may be made and filled on any thread; pixels may be null (fully transparent).
  // Answers 0 when the texture cannot be made, also for a size beyond what the device takes.
  // A device that can take pixels only on the main thread keeps a copy of them
  // until the next BeginScene (or a draw with the texture) uploads it, and then frees it.
  virtual JTDeviceTexture CreateTexture(int width, int height, const uint32_t* pixels) = 0;
  // Replaces all width x height pixels; false for an unknown texture.
  virtual bool UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) = 0;
  virtual void ReleaseTexture(JTDeviceTexture texture) = 0;
  // Where a texture's pixels are now; false for an unknown texture (tests, memory checks).
  virtual bool QueryTexture(JTDeviceTexture texture, JSDeviceTextureState& state) = 0;

  // Drawing, main thread only.
  virtual void SetStates(const JSDeviceStates& states) = 0;
  virtual void SetTexture(JTDeviceTexture texture) = 0;
  // Row-vector matrix (a point is multiplied on the left), 16 floats row by row,
  // from positions to Direct3D clip space (x, y in -w..w with y up, z in 0..w).
  virtual void SetTransform(const float matrix[16]) = 0;
  // indices may be null; primitiveCount primitives are drawn from the start.
  virtual void Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices, int vertexCount,
                    const uint16_t* indices, int indexCount) = 0;

  // Limits the clears and draws of the frame begun to a rectangle of the back
  // buffer, or lifts the limit (null); Present lifts it too. Answers false, and
  // limits nothing, unless the back buffer held the picture last presented when
  // the frame began (nothing drawn between, the same buffer and size): only
  // then may a frame be drawn again in part.
  virtual bool SetScissor(const JSDeviceRect* rect) {
    (void)rect;
    return false;
  }

  // Reads a rectangle of the back buffer as ARGB words, rows top first (tests, screenshots).
  virtual bool ReadPixels(int x, int y, int width, int height, uint32_t* out) = 0;
};

// Asks the window system for what the OpenGL device wants of its window; call
// it before making the window. The window gets no depth or stencil buffer: the
// device keeps depth in a buffer of its own, made when a draw first tests it.
void PrepareGLWindow();

// The OpenGL 3.3 core device on an SDL window made with SDL_WINDOW_OPENGL (its
// handle as void*). Null with the reason in error when no context can be made.
std::unique_ptr<JIGraphicsDevice> CreateGLDevice(void* sdlWindow, std::string& error);

}  // namespace QOR
