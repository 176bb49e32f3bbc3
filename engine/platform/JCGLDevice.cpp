// The OpenGL 3.3 core device. Where the window's own back buffer has the size the
// renderer asked for and keeps its picture across a swap (checked once at start),
// the device draws straight into it: presenting is then the swap alone, and a
// software rasteriser finishes each scene once. Elsewhere (a window of another
// size, a driver that hands out a stale buffer after a swap, a frame that tests
// depth, which the window's buffer need not have at 24 bits) it draws into a back
// buffer of its own (a frame buffer object) and presents it by stretching it
// into the window, as a windowed Direct3D device presents its back buffer. Depth
// and stencil exist only once a draw has tested depth; the renderer clears the
// whole target at every frame start, so nothing but reading the picture back
// after its present relies on the content outliving the swap.
//
// The pictures match Direct3D's: the renderer's matrices give Direct3D clip space
// (y up, z from 0 to w); the device turns z into OpenGL's -w..w range, so depth
// and clipping agree; vertex colours are read as bytes blue, green, red, alpha.
// Geometry on whole pixels covers the same pixels; texels are sampled at pixel
// centres.

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/JCFrameRepeatDevice.h"
#include "engine/platform/JCGLCheck.h"
#include "engine/platform/JIGraphicsDevice.h"

namespace QOR {
namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec2 inTexCoord;
uniform mat4 transform;
out vec4 color;
out vec2 texCoord;
void main() {
  gl_Position = transform * vec4(inPosition, 1.0);
  color = inColor;
  texCoord = inTexCoord;
}
)";

// One program per kind of draw, none branching per fragment: the vertex colour
// alone, texture times vertex colour, and the same over a point sprite. A
// textured draw whose vertices are all opaque white (every untinted sprite)
// samples its texture alone (the same pixels: the colour was 1.0): the
// rasteriser then sets up and interpolates the texture coordinates only, and
// has less to do per pixel.
enum Program { kColour, kTextured, kPointSprite, kTexturedPlain, kPointSpritePlain, kProgramCount };
const char* const kFragmentShaders[kProgramCount] = {
    R"(#version 330 core
in vec4 color;
in vec2 texCoord;
out vec4 fragment;
void main() { fragment = color; }
)",
    R"(#version 330 core
in vec4 color;
in vec2 texCoord;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, texCoord) * color; }
)",
    R"(#version 330 core
in vec4 color;
in vec2 texCoord;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, gl_PointCoord) * color; }
)",
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, texCoord); }
)",
    R"(#version 330 core
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, gl_PointCoord); }
)",
};

// Vertices and indices stream through two rings: each draw writes behind the
// previous one without waiting for it, and the store is replaced only when the
// ring is full, so a frame neither stalls on the rasteriser nor makes the driver
// allocate (and clear) a new store per draw.
// A vertex as the shaders read it: the renderer's vertex without its normal,
// which nothing draws with, so the rasteriser fetches two thirds of the bytes.
struct GLVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(GLVertex) == 24, "the shaders read 24-byte vertices");

// The same without z, for a draw whose vertices all share one z (every flat
// sprite and text run): that z moves into the transform, and the driver
// fetches and transforms a smaller vertex. The shader's z is then the
// attribute's default, 0.
struct GLFlatVertex {
  float x, y;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(GLFlatVertex) == 20, "the shaders read 20-byte flat vertices");

void WriteVertices(void* out, const void* in, int count) {
  const JSDeviceVertex* source = static_cast<const JSDeviceVertex*>(in);
  GLVertex* target = static_cast<GLVertex*>(out);
  for (int i = 0; i < count; ++i) {
    const JSDeviceVertex& vertex = source[i];
    target[i] = GLVertex{vertex.x, vertex.y, vertex.z, vertex.color, vertex.u, vertex.v};
  }
}

void WriteFlatVertices(void* out, const void* in, int count) {
  const JSDeviceVertex* source = static_cast<const JSDeviceVertex*>(in);
  GLFlatVertex* target = static_cast<GLFlatVertex*>(out);
  for (int i = 0; i < count; ++i) {
    const JSDeviceVertex& vertex = source[i];
    target[i] = GLFlatVertex{vertex.x, vertex.y, vertex.color, vertex.u, vertex.v};
  }
}

// What a draw's vertices have in common, found in one pass: whether all have
// the first one's z, whether all are opaque white (which leaves a texture's
// texels as they are), and whether all are opaque.
struct VertexTraits {
  bool oneZ = true;
  bool white = true;
  bool opaque = true;
};

VertexTraits TraitsOf(const JSDeviceVertex* vertices, int count) {
  const float z = vertices[0].z;
  uint32_t all = 0xFFFFFFFFu;
  bool oneZ = true;
  for (int i = 0; i < count; ++i) {
    all &= vertices[i].color;
    oneZ &= vertices[i].z == z;
  }
  return VertexTraits{oneZ, all == 0xFFFFFFFFu, (all & 0xFF000000u) == 0xFF000000u};
}

bool AllOpaque(const uint32_t* pixels, size_t count) {
  uint32_t all = 0xFF000000u;
  for (size_t i = 0; i < count; ++i) all &= pixels[i];
  return all == 0xFF000000u;
}

void WriteIndices(void* out, const void* in, int count) {
  std::memcpy(out, in, static_cast<size_t>(count) * sizeof(uint16_t));
}

// A software rasteriser keeps each ring in the process's memory, where every
// page once written stays resident: 512 KB hold three frames of the renderer
// benchmark's 2,000 sprites (160 KB of vertices each); a draw larger than its
// ring grows it.
constexpr GLsizeiptr kStreamVertexBytes = GLsizeiptr{512} << 10;
constexpr GLsizeiptr kStreamIndexBytes = GLsizeiptr{128} << 10;

// GL takes pixels only on the main thread, so a texture made on another one
// keeps a copy of its pixels until the next frame start uploads it; the copy is
// freed then, so a picture is not held twice for as long as it is not drawn.
struct GLTexture {
  GLuint name = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pending;  // pixels waiting for their upload; empty: fully transparent
  bool uploadPending = true;
  bool opaque = false;  // every pixel's alpha is full
};

// What a draw needs of its texture.
struct DrawTexture {
  GLuint name = 0;  // 0: none, the draw is untextured
  bool opaque = false;
};

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCheck(glCreateShader(kind));
  glCheck(glShaderSource(shader, 1, &source, nullptr));
  glCheck(glCompileShader(shader));
  GLint ok = GL_FALSE;
  glCheck(glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glCheck(glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log));
    error = std::string("shader does not compile: ") + log;
    glCheck(glDeleteShader(shader));
    return 0;
  }
  return shader;
}

class JCGLDevice final : public JIGraphicsDevice {
 public:
  explicit JCGLDevice(SDL_Window* window) : window_(window), mainThread_(std::this_thread::get_id()) {}
  ~JCGLDevice() override;

  bool Open(std::string& error);

  bool Reset(const JSDevicePresentation& presentation) override;
  // OpenGL does not lose its device.
  JEDeviceStatus GetStatus() override { return JEDeviceStatus::Ok; }
  bool GetDesktopSize(int& width, int& height) override;
  bool BeginScene() override;
  bool Clear(uint32_t argb, float depth, uint8_t stencil) override;
  void EndScene() override {}
  void Present() override;
  JTDeviceTexture CreateTexture(int width, int height, const uint32_t* pixels) override;
  bool UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) override;
  void ReleaseTexture(JTDeviceTexture texture) override;
  bool QueryTexture(JTDeviceTexture texture, JSDeviceTextureState& state) override;
  void SetStates(const JSDeviceStates& states) override;
  void SetTexture(JTDeviceTexture texture) override;
  void SetTransform(const float matrix[16]) override;
  void Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices, int vertexCount,
            const uint16_t* indices, int indexCount) override;
  bool SetScissor(const JSDeviceRect* rect) override;
  bool ReadPixels(int x, int y, int width, int height, uint32_t* out) override;

 private:
  // What a frame draws into: a frame begun on the same target as the last one
  // presented, with nothing drawn between, finds that picture there.
  struct Target {
    bool direct = false;
    int windowWidth = 0;
    int windowHeight = 0;
    int backWidth = 0;
    int backHeight = 0;
    bool operator==(const Target&) const = default;
  };

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // The steps of Open, in order; each reports its failure in error. The last
  // also reads the device's limits and sets the first states.
  bool CreateContext(std::string& error);
  bool BuildPrograms(std::string& error);
  void BuildVertexLayouts();
  void CreateSampler();
  void DeleteReleasedNames();
  void UploadPendingTextures();
  // Main thread, texturesLock_ held: makes the GL texture and uploads its waiting pixels, then frees them.
  void Upload(GLTexture& record);
  DrawTexture PrepareTexture(JTDeviceTexture texture);
  void ApplySampler();
  // Sets GL's blending for one draw, from the states and what the draw is known to give (see Draw).
  void SetDrawBlend(bool blend);
  void SetViewport();
  // Uploads the transform to program; flat: for flat vertices at depth z.
  void UploadTransform(int program, bool flat, float z);
  // Makes what the off-screen back buffer lacks: its colour, and depth with stencil once depth is wanted.
  bool EnsureOffscreen();
  // A draw tests depth: this and every later frame draw off-screen with a depth buffer.
  void RequireDepth();
  // Clears the window's back buffer to two marks in turn, swapping after each, and
  // reads each back: true when the window keeps the picture it presented.
  bool BackBufferSurvivesSwap();
  void BindTexture(GLuint name);
  // Copies bytes into the ring bound to target at a multiple of alignment; answers their offset.
  // write turns count items of data into bytes bytes at the destination.
  GLsizeiptr Stream(GLenum target, const void* data, int count, void (*write)(void*, const void*, int),
                    GLsizeiptr bytes, GLsizeiptr alignment, GLsizeiptr& capacity, GLsizeiptr& used);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::thread::id mainThread_;

  GLuint programs_[kProgramCount] = {};
  GLint transformLocations_[kProgramCount] = {-1, -1, -1, -1, -1};
  // The transform each program holds, as a generation of transform_; it is uploaded to a program only when stale.
  uint64_t programTransforms_[kProgramCount] = {};
  // Whether each program's transform is for flat vertices, and at which z.
  bool programFlat_[kProgramCount] = {};
  float programZ_[kProgramCount] = {};
  uint64_t transformGeneration_ = 1;
  int currentProgram_ = -1;
  static constexpr GLuint kUnknownName = ~GLuint{0};
  GLuint boundName_ = kUnknownName;  // the texture bound to unit 0, or unknown after an upload or a delete
  GLuint vertexArray_ = 0;      // reads GLVertex
  GLuint flatVertexArray_ = 0;  // reads GLFlatVertex from the same buffers
  bool flatBound_ = false;      // flatVertexArray_ is the one bound
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLsizeiptr vertexBufferBytes_ = 0;
  GLsizeiptr indexBufferBytes_ = 0;
  GLsizeiptr vertexBufferUsed_ = 0;  // bytes of the ring written since its store was made
  GLsizeiptr indexBufferUsed_ = 0;
  GLuint sampler_ = 0;
  bool blendOn_ = false;  // GL's blending, which a draw can leave off where states_ ask for it
  float maxAnisotropy_ = 1.0f;
  GLint maxTextureSize_ = 0;  // read once in Open, before any other thread makes textures

  GLuint frameBuffer_ = 0;  // the off-screen back buffer, made only when a frame needs it
  GLuint colorBuffer_ = 0;
  GLuint depthBuffer_ = 0;
  int offscreenWidth_ = 0;  // the size its buffers were made at
  int offscreenHeight_ = 0;
  int backWidth_ = 0;
  int backHeight_ = 0;
  bool keepsPicture_ = false;  // the window's back buffer outlives a swap unchanged
  bool direct_ = false;        // this frame draws into the window's back buffer
  bool depthWanted_ = false;   // a draw has tested depth
  bool inScene_ = false;
  Target target_;             // this frame's
  Target presentedTarget_;    // the last presented frame's (none yet: sizes 0, which no frame has)
  bool drawnSincePresent_ = false;
  bool pictureKept_ = false;  // this frame began on the picture last presented
  bool scissorOn_ = false;
  float clearDepth_ = 1.0f;
  uint8_t clearStencil_ = 0;
  int viewport_[4] = {0, 0, 0, 0};
  bool statesApplied_ = false;
  float matrix_[16] = {};  // the last matrix given, before the depth range change
  // The viewport reaches guardX_ / guardY_ pixels past each edge of the back buffer (see SetViewport).
  int guardX_ = 0;
  int guardY_ = 0;
  GLint maxViewport_[2] = {0, 0};
  float transform_[16] = {};  // the last transform, in OpenGL clip space before the guard band

  JSDeviceStates states_;
  JTDeviceTexture boundTexture_ = 0;

  std::mutex texturesLock_;  // textures are made on the loader thread too
  std::map<JTDeviceTexture, GLTexture> textures_;
  std::vector<GLuint> releasedNames_;  // released off the main thread, deleted on it
  std::vector<JTDeviceTexture> uploads_;  // textures whose pixels wait; some may be released or uploaded since
  JTDeviceTexture nextTexture_ = 1;
};

JCGLDevice::~JCGLDevice() {
  if (!context_) return;
  SDL_GL_MakeCurrent(window_, context_);
  for (auto& entry : textures_) {
    if (entry.second.name) glCheck(glDeleteTextures(1, &entry.second.name));
  }
  DeleteReleasedNames();
  if (sampler_) glCheck(glDeleteSamplers(1, &sampler_));
  if (indexBuffer_) glCheck(glDeleteBuffers(1, &indexBuffer_));
  if (vertexBuffer_) glCheck(glDeleteBuffers(1, &vertexBuffer_));
  if (vertexArray_) glCheck(glDeleteVertexArrays(1, &vertexArray_));
  if (flatVertexArray_) glCheck(glDeleteVertexArrays(1, &flatVertexArray_));
  for (GLuint program : programs_) {
    if (program) glCheck(glDeleteProgram(program));
  }
  if (depthBuffer_) glCheck(glDeleteRenderbuffers(1, &depthBuffer_));
  if (colorBuffer_) glCheck(glDeleteRenderbuffers(1, &colorBuffer_));
  if (frameBuffer_) glCheck(glDeleteFramebuffers(1, &frameBuffer_));
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
}

bool JCGLDevice::Open(std::string& error) {
  if (!CreateContext(error)) return false;
  if (!BuildPrograms(error)) return false;
  // Every program is made now and none later: the compiler's own tables (Mesa
  // keeps its library of built-in functions, some 6 MB, for the context's
  // life) can go. A later compile would make them again.
  glCheck(glReleaseShaderCompiler());
  BuildVertexLayouts();
  CreateSampler();
  return TakeGLError() == GL_NO_ERROR;
}

bool JCGLDevice::CreateContext(std::string& error) {
  if (!window_) {
    error = "the game's window could not be opened";
    return false;
  }
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) == 0) {
    error = "the window was not made for OpenGL";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // A new context has no error yet: one a check kept from an earlier context
  // on this thread is not this device's.
  TakeGLError();
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  // Vertical sync where the driver honours it; nothing depends on it.
  SDL_GL_SetSwapInterval(1);

  keepsPicture_ = BackBufferSurvivesSwap();
  return true;
}

bool JCGLDevice::BuildPrograms(std::string& error) {
  GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vertexShader) return false;
  for (int program = 0; program < kProgramCount; ++program) {
    GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, kFragmentShaders[program], error);
    if (!fragmentShader) {
      glCheck(glDeleteShader(vertexShader));
      return false;
    }
    GLuint& name = programs_[program];
    name = glCheck(glCreateProgram());
    glCheck(glAttachShader(name, vertexShader));
    glCheck(glAttachShader(name, fragmentShader));
    glCheck(glLinkProgram(name));
    glCheck(glDeleteShader(fragmentShader));
    GLint linked = GL_FALSE;
    glCheck(glGetProgramiv(name, GL_LINK_STATUS, &linked));
    if (linked != GL_TRUE) {
      glCheck(glDeleteShader(vertexShader));
      error = "shader program does not link";
      return false;
    }
    glCheck(glUseProgram(name));
    transformLocations_[program] = glCheck(glGetUniformLocation(name, "transform"));
    const GLint image = glCheck(glGetUniformLocation(name, "image"));
    if (image >= 0) glCheck(glUniform1i(image, 0));
    currentProgram_ = program;
  }
  glCheck(glDeleteShader(vertexShader));
  return true;
}

void JCGLDevice::BuildVertexLayouts() {
  glCheck(glGenVertexArrays(1, &vertexArray_));
  glCheck(glBindVertexArray(vertexArray_));
  glCheck(glGenBuffers(1, &vertexBuffer_));
  glCheck(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
  vertexBufferBytes_ = kStreamVertexBytes;
  glCheck(glBufferData(GL_ARRAY_BUFFER, vertexBufferBytes_, nullptr, GL_STREAM_DRAW));
  glCheck(glGenBuffers(1, &indexBuffer_));
  glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
  indexBufferBytes_ = kStreamIndexBytes;
  glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBufferBytes_, nullptr, GL_STREAM_DRAW));
  const GLsizei stride = sizeof(GLVertex);
  glCheck(glEnableVertexAttribArray(0));
  glCheck(
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GLVertex, x))));
  glCheck(glEnableVertexAttribArray(1));
  // GL_BGRA as the size reads the bytes blue, green, red, alpha into r, g, b, a.
  glCheck(glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<const void*>(offsetof(GLVertex, color))));
  glCheck(glEnableVertexAttribArray(2));
  glCheck(
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GLVertex, u))));
  // The flat layout: the shader's vec3 position gets 0 as its z.
  glCheck(glGenVertexArrays(1, &flatVertexArray_));
  glCheck(glBindVertexArray(flatVertexArray_));
  glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
  const GLsizei flatStride = sizeof(GLFlatVertex);
  glCheck(glEnableVertexAttribArray(0));
  glCheck(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, flatStride,
                                reinterpret_cast<const void*>(offsetof(GLFlatVertex, x))));
  glCheck(glEnableVertexAttribArray(1));
  glCheck(glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, flatStride,
                                reinterpret_cast<const void*>(offsetof(GLFlatVertex, color))));
  glCheck(glEnableVertexAttribArray(2));
  glCheck(glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, flatStride,
                                reinterpret_cast<const void*>(offsetof(GLFlatVertex, u))));
  glCheck(glBindVertexArray(vertexArray_));
}

void JCGLDevice::CreateSampler() {
  glCheck(glGenSamplers(1, &sampler_));
  glCheck(glBindSampler(0, sampler_));
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    glCheck(glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_));
  }
  // A rasteriser on the processor takes the anisotropic sampling path for every
  // textured pixel, even where a sprite's footprint is square and the result is
  // the linear filter's: it tripled the cost of a full-screen frame (the title
  // burnt 3.4 cores instead of 1.1). There the device offers no anisotropic
  // filter, and the renderer's filter 3 falls back to linear, as on a device
  // without the capability.
  if (const auto* name = reinterpret_cast<const char*>(glCheck(glGetString(GL_RENDERER)))) {
    const std::string renderer = name;
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
        renderer.find("SWR") != std::string::npos) {
      maxAnisotropy_ = 1.0f;
    }
  }
  glCheck(glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_));
  glCheck(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_));
  glCheck(glDisable(GL_CULL_FACE));
  glCheck(glDepthFunc(GL_LEQUAL));
  glCheck(glActiveTexture(GL_TEXTURE0));
  glCheck(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
  glCheck(glPixelStorei(GL_PACK_ALIGNMENT, 4));
  SetStates(JSDeviceStates{});
  ApplySampler();
}

bool JCGLDevice::Reset(const JSDevicePresentation& presentation) {
  if (presentation.backBufferWidth <= 0 || presentation.backBufferHeight <= 0) return false;
  backWidth_ = presentation.backBufferWidth;
  backHeight_ = presentation.backBufferHeight;
  // The off-screen buffer, when one exists, follows the new size now, so a failure shows here.
  if (frameBuffer_ && !EnsureOffscreen()) return false;
  SetViewport();
  return true;
}

bool JCGLDevice::EnsureOffscreen() {
  if (backWidth_ <= 0 || backHeight_ <= 0) return false;
  const bool resized = offscreenWidth_ != backWidth_ || offscreenHeight_ != backHeight_;
  const bool needDepth = depthWanted_ && (depthBuffer_ == 0 || resized);
  if (frameBuffer_ && !resized && !needDepth) return true;
  if (!frameBuffer_) glCheck(glGenFramebuffers(1, &frameBuffer_));
  glCheck(glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_));
  if (!colorBuffer_ || resized) {
    if (!colorBuffer_) glCheck(glGenRenderbuffers(1, &colorBuffer_));
    glCheck(glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_));
    glCheck(glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, backWidth_, backHeight_));
    glCheck(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_));
  }
  if (depthWanted_ && (!depthBuffer_ || resized)) {
    if (!depthBuffer_) glCheck(glGenRenderbuffers(1, &depthBuffer_));
    glCheck(glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_));
    glCheck(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, backWidth_, backHeight_));
    glCheck(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_));
  } else if (depthBuffer_ && resized) {
    glCheck(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
    glCheck(glDeleteRenderbuffers(1, &depthBuffer_));
    depthBuffer_ = 0;
  }
  offscreenWidth_ = backWidth_;
  offscreenHeight_ = backHeight_;
  const bool complete = glCheck(glCheckFramebufferStatus(GL_FRAMEBUFFER)) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) offscreenWidth_ = offscreenHeight_ = 0;
  glCheck(glBindFramebuffer(GL_FRAMEBUFFER, inScene_ && direct_ ? 0 : frameBuffer_));
  return complete;
}

void JCGLDevice::RequireDepth() {
  depthWanted_ = true;
  if (!inScene_ || (!direct_ && depthBuffer_)) return;
  const bool wasDirect = direct_;
  if (!EnsureOffscreen()) return;
  if (wasDirect) {
    // What this frame has drawn so far moves with it.
    glCheck(glBindFramebuffer(GL_READ_FRAMEBUFFER, 0));
    glCheck(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer_));
    glCheck(glBlitFramebuffer(0, 0, backWidth_, backHeight_, 0, 0, backWidth_, backHeight_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST));
    direct_ = false;
    target_.direct = false;
  }
  glCheck(glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_));
  // Nothing wrote depth yet this frame (no draw before tested it), so the frame's own clear values stand.
  glCheck(glClearDepth(clearDepth_));
  glCheck(glClearStencil(clearStencil_));
  glCheck(glDepthMask(GL_TRUE));
  glCheck(glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

bool JCGLDevice::BackBufferSurvivesSwap() {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  if (width <= 0 || height <= 0) return false;
  glCheck(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  const uint8_t marks[2][3] = {{1, 2, 3}, {4, 5, 6}};
  bool kept = true;
  for (const auto& mark : marks) {
    glCheck(glClearColor(mark[0] / 255.0f, mark[1] / 255.0f, mark[2] / 255.0f, 1.0f));
    glCheck(glClear(GL_COLOR_BUFFER_BIT));
    SDL_GL_SwapWindow(window_);
    uint8_t pixel[4] = {};
    glCheck(glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel));
    if (pixel[0] != mark[0] || pixel[1] != mark[1] || pixel[2] != mark[2]) kept = false;
  }
  return kept && TakeGLError() == GL_NO_ERROR;
}

bool JCGLDevice::GetDesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

bool JCGLDevice::BeginScene() {
  if (backWidth_ <= 0) return false;
  // Another context (a second window, SDL's own renderer) may have been made current.
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  DeleteReleasedNames();
  UploadPendingTextures();
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
  direct_ = keepsPicture_ && !depthWanted_ && windowWidth == backWidth_ && windowHeight == backHeight_;
  if (!direct_ && !EnsureOffscreen()) return false;
  glCheck(glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : frameBuffer_));
  target_ = Target{direct_, windowWidth, windowHeight, backWidth_, backHeight_};
  pictureKept_ = !drawnSincePresent_ && target_ == presentedTarget_;
  inScene_ = true;
  return true;
}

bool JCGLDevice::SetScissor(const JSDeviceRect* rect) {
  if (!rect) {
    if (scissorOn_) glCheck(glDisable(GL_SCISSOR_TEST));
    scissorOn_ = false;
    return true;
  }
  if (!inScene_ || !pictureKept_ || rect->width < 0 || rect->height < 0) return false;
  if (!scissorOn_) glCheck(glEnable(GL_SCISSOR_TEST));
  scissorOn_ = true;
  // GL counts rows from the bottom.
  glCheck(glScissor(rect->x, backHeight_ - rect->y - rect->height, rect->width, rect->height));
  return true;
}

bool JCGLDevice::Clear(uint32_t argb, float depth, uint8_t stencil) {
  if (!inScene_) return false;
  drawnSincePresent_ = true;
  glCheck(glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                       static_cast<float>(argb >> 24) / 255.0f));
  clearDepth_ = depth;
  clearStencil_ = stencil;
  GLbitfield buffers = GL_COLOR_BUFFER_BIT;
  // Depth and stencil exist (and cost a clear) only where a draw tests depth.
  if (!direct_ && depthBuffer_) {
    glCheck(glClearDepth(depth));
    glCheck(glClearStencil(stencil));
    glCheck(glDepthMask(GL_TRUE));
    buffers |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  glCheck(glClear(buffers));
  return true;
}

void JCGLDevice::Present() {
  if (backWidth_ <= 0) return;
  inScene_ = false;
  if (scissorOn_) glCheck(glDisable(GL_SCISSOR_TEST));
  scissorOn_ = false;
  presentedTarget_ = target_;
  drawnSincePresent_ = false;
  if (!direct_) {
    if (!frameBuffer_) return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
    glCheck(glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_));
    glCheck(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
    glCheck(glBlitFramebuffer(0, 0, backWidth_, backHeight_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                              (windowWidth == backWidth_ && windowHeight == backHeight_) ? GL_NEAREST : GL_LINEAR));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_));
  }
  SDL_GL_SwapWindow(window_);
}

JTDeviceTexture JCGLDevice::CreateTexture(int width, int height, const uint32_t* pixels) {
  if (width <= 0 || height <= 0) return 0;
  // Larger than the driver takes: the upload would fail later on the main thread
  // and the texture sample as black, so it is refused now, before its pixels are copied.
  if (width > maxTextureSize_ || height > maxTextureSize_) return 0;
  GLTexture texture;
  texture.width = width;
  texture.height = height;
  // A transparent texture keeps no copy: its zeros are made when it is uploaded.
  if (pixels) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    texture.pending.assign(pixels, pixels + count);
    texture.opaque = AllOpaque(pixels, count);
  }
  std::lock_guard<std::mutex> guard(texturesLock_);
  const JTDeviceTexture id = nextTexture_++;
  textures_.emplace(id, std::move(texture));
  uploads_.push_back(id);
  return id;
}

bool JCGLDevice::UpdateTexture(JTDeviceTexture texture, const uint32_t* pixels) {
  if (!pixels) return false;
  std::lock_guard<std::mutex> guard(texturesLock_);
  auto found = textures_.find(texture);
  if (found == textures_.end()) return false;
  GLTexture& record = found->second;
  const size_t count = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
  record.pending.assign(pixels, pixels + count);
  record.opaque = AllOpaque(pixels, count);
  if (!record.uploadPending) {
    record.uploadPending = true;
    uploads_.push_back(texture);
  }
  return true;
}

void JCGLDevice::ReleaseTexture(JTDeviceTexture texture) {
  std::lock_guard<std::mutex> guard(texturesLock_);
  auto found = textures_.find(texture);
  if (found == textures_.end()) return;
  if (found->second.name) {
    if (OnMainThread()) {
      glCheck(glDeleteTextures(1, &found->second.name));
      boundName_ = kUnknownName;
    } else {
      releasedNames_.push_back(found->second.name);
    }
  }
  // boundTexture_ belongs to the main thread and is not touched here: a handle
  // is never reused, so a draw with a released one finds no texture and draws
  // untextured.
  textures_.erase(found);
}

void JCGLDevice::DeleteReleasedNames() {
  std::lock_guard<std::mutex> guard(texturesLock_);
  if (releasedNames_.empty()) return;
  glCheck(glDeleteTextures(static_cast<GLsizei>(releasedNames_.size()), releasedNames_.data()));
  releasedNames_.clear();
  boundName_ = kUnknownName;  // a deleted texture's name may come back for another one
}

bool JCGLDevice::QueryTexture(JTDeviceTexture texture, JSDeviceTextureState& state) {
  std::lock_guard<std::mutex> guard(texturesLock_);
  auto found = textures_.find(texture);
  if (found == textures_.end()) return false;
  state.uploaded = found->second.name != 0 && !found->second.uploadPending;
  state.pendingBytes = found->second.pending.capacity() * sizeof(uint32_t);
  return true;
}

// At the frame start, on the main thread: every texture made or filled since
// the last one reaches GL, so no copy outlives a frame.
void JCGLDevice::UploadPendingTextures() {
  std::lock_guard<std::mutex> guard(texturesLock_);
  for (JTDeviceTexture texture : uploads_) {
    auto found = textures_.find(texture);
    if (found != textures_.end() && found->second.uploadPending) Upload(found->second);
  }
  uploads_.clear();
}

void JCGLDevice::Upload(GLTexture& record) {
  const bool made = record.name != 0;
  if (!made) glCheck(glGenTextures(1, &record.name));
  glCheck(glBindTexture(GL_TEXTURE_2D, record.name));
  boundName_ = kUnknownName;
  std::vector<uint32_t> zeros;
  if (record.pending.empty()) zeros.assign(static_cast<size_t>(record.width) * static_cast<size_t>(record.height), 0u);
  const uint32_t* pixels = record.pending.empty() ? zeros.data() : record.pending.data();
  if (made) {
    glCheck(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, record.width, record.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels));
  } else {
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
    glCheck(
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, record.width, record.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels));
  }
  std::vector<uint32_t>().swap(record.pending);  // frees the copy
  record.uploadPending = false;
}

// Main thread only: a texture made or filled during this frame is uploaded when first drawn.
DrawTexture JCGLDevice::PrepareTexture(JTDeviceTexture texture) {
  std::lock_guard<std::mutex> guard(texturesLock_);
  auto found = textures_.find(texture);
  if (found == textures_.end()) return DrawTexture{};
  GLTexture& record = found->second;
  if (record.uploadPending) Upload(record);
  return DrawTexture{record.name, record.opaque};
}

void JCGLDevice::SetStates(const JSDeviceStates& states) {
  // Only what changed reaches GL.
  const bool all = !statesApplied_;
  // Blending itself is switched at each draw (SetDrawBlend).
  if (all || states.additive != states_.additive) {
    glCheck(glBlendFunc(GL_SRC_ALPHA, states.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA));
  }
  if (states.depthTest) RequireDepth();
  if (all || states.depthTest != states_.depthTest) {
    if (states.depthTest) {
      glCheck(glEnable(GL_DEPTH_TEST));
    } else {
      glCheck(glDisable(GL_DEPTH_TEST));
    }
  }
  const bool samplerChanged = all || states.minFilter != states_.minFilter || states.magFilter != states_.magFilter ||
                              states.wrapU != states_.wrapU || states.wrapV != states_.wrapV;
  if (all) {
    glCheck(glDisable(GL_BLEND));
    blendOn_ = false;
  }
  states_ = states;
  statesApplied_ = true;
  if (samplerChanged && sampler_) ApplySampler();
}

void JCGLDevice::ApplySampler() {
  auto filter = [](JEDeviceFilter value) { return value == JEDeviceFilter::Point ? GL_NEAREST : GL_LINEAR; };
  glCheck(glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, filter(states_.minFilter)));
  glCheck(glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, filter(states_.magFilter)));
  glCheck(glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, states_.wrapU ? GL_REPEAT : GL_CLAMP_TO_EDGE));
  glCheck(glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, states_.wrapV ? GL_REPEAT : GL_CLAMP_TO_EDGE));
  if (maxAnisotropy_ > 1.0f) {
    const bool anisotropic = states_.minFilter == JEDeviceFilter::Anisotropic;
    glCheck(glSamplerParameterf(sampler_, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropic ? maxAnisotropy_ : 1.0f));
  }
}

void JCGLDevice::SetDrawBlend(bool blend) {
  if (blend == blendOn_) return;
  if (blend) {
    glCheck(glEnable(GL_BLEND));
  } else {
    glCheck(glDisable(GL_BLEND));
  }
  blendOn_ = blend;
}

void JCGLDevice::SetTexture(JTDeviceTexture texture) { boundTexture_ = texture; }

void JCGLDevice::SetTransform(const float matrix[16]) {
  // The renderer sets its transform before every draw; most are the same as the last.
  if (std::memcmp(matrix_, matrix, sizeof(matrix_)) == 0 && transformGeneration_ > 1) return;
  std::memcpy(matrix_, matrix, sizeof(matrix_));
  // Direct3D's clip z runs from 0 to w, OpenGL's from -w to w: z' = 2z - w keeps
  // the same depth values and the same near plane.
  std::memcpy(transform_, matrix, sizeof(transform_));
  for (int row = 0; row < 4; ++row) {
    transform_[row * 4 + 2] = 2.0f * matrix[row * 4 + 2] - matrix[row * 4 + 3];
  }
  ++transformGeneration_;
}

// The screen's own edges lie a little outside clip space (the projection's
// aspect is (width + 1) / (height + 1)), and a rasteriser that must clip a
// triangle may take a much slower path for the whole draw. So the viewport
// reaches past the back buffer by a guard band on every side and the transform
// shrinks x and y by the same ratio: every pixel stays where it was, geometry
// up to a band's width off the screen needs no clipping, and what lies outside
// the back buffer is never drawn.
void JCGLDevice::SetViewport() {
  const int maxWidth = maxViewport_[0] > 0 ? maxViewport_[0] : backWidth_;
  const int maxHeight = maxViewport_[1] > 0 ? maxViewport_[1] : backHeight_;
  guardX_ = std::clamp((maxWidth - backWidth_) / 2, 0, backWidth_);
  guardY_ = std::clamp((maxHeight - backHeight_) / 2, 0, backHeight_);
  const int viewport[4] = {-guardX_, -guardY_, backWidth_ + 2 * guardX_, backHeight_ + 2 * guardY_};
  if (std::equal(viewport, viewport + 4, viewport_)) return;
  std::copy(viewport, viewport + 4, viewport_);
  glCheck(glViewport(viewport[0], viewport[1], viewport[2], viewport[3]));
  ++transformGeneration_;  // the guard band scales the transform
}

void JCGLDevice::UploadTransform(int program, bool flat, float z) {
  const float scaleX = static_cast<float>(backWidth_) / static_cast<float>(backWidth_ + 2 * guardX_);
  const float scaleY = static_cast<float>(backHeight_) / static_cast<float>(backHeight_ + 2 * guardY_);
  float scaled[16];
  std::memcpy(scaled, transform_, sizeof(scaled));
  for (int row = 0; row < 4; ++row) {
    scaled[row * 4 + 0] *= scaleX;
    scaled[row * 4 + 1] *= scaleY;
  }
  if (flat) {
    // (x, y, z, 1) times the matrix is (x, y, 0, 1) times it with z times the
    // z row added to the translation row.
    for (int column = 0; column < 4; ++column) {
      scaled[12 + column] += z * scaled[8 + column];
      scaled[8 + column] = 0.0f;
    }
  }
  // Row-major data for row vectors is the column-major matrix for column vectors.
  glCheck(glUniformMatrix4fv(transformLocations_[program], 1, GL_FALSE, scaled));
  programTransforms_[program] = transformGeneration_;
  programFlat_[program] = flat;
  programZ_[program] = z;
}

void JCGLDevice::Draw(JEDevicePrimitive primitive, int primitiveCount, const JSDeviceVertex* vertices,
                      int vertexCount, const uint16_t* indices, int indexCount) {
  if (primitiveCount <= 0 || vertexCount <= 0 || !vertices) return;
  drawnSincePresent_ = true;
  GLenum mode = GL_TRIANGLES;
  int perPrimitive = 3;
  switch (primitive) {
    case JEDevicePrimitive::Points:
    case JEDevicePrimitive::PointSprites:
      mode = GL_POINTS;
      perPrimitive = 1;
      break;
    case JEDevicePrimitive::Lines:
      mode = GL_LINES;
      perPrimitive = 2;
      break;
    case JEDevicePrimitive::Triangles:
      break;
  }
  const int elements = primitiveCount * perPrimitive;
  if (indices ? elements > indexCount : elements > vertexCount) return;

  const DrawTexture texture = boundTexture_ ? PrepareTexture(boundTexture_) : DrawTexture{};
  const GLuint name = texture.name;
  BindTexture(name);
  const VertexTraits traits = TraitsOf(vertices, vertexCount);
  // An opaque source blended over anything is the source itself, so such a
  // draw (a background) is drawn unblended: a rasteriser on the processor then
  // neither reads nor mixes what lies beneath, for every pixel of it.
  const bool opaque = traits.opaque && (name == 0 || texture.opaque);
  SetDrawBlend(states_.blend && (states_.additive || !opaque));
  int program = kColour;
  if (name != 0) {
    const bool plain = traits.white;
    if (primitive == JEDevicePrimitive::PointSprites) {
      program = plain ? kPointSpritePlain : kPointSprite;
    } else {
      program = plain ? kTexturedPlain : kTextured;
    }
  }
  if (program != currentProgram_) {
    glCheck(glUseProgram(programs_[program]));
    currentProgram_ = program;
  }
  const bool flat = traits.oneZ;
  const float z = flat ? vertices[0].z : 0.0f;
  if (programTransforms_[program] != transformGeneration_ || programFlat_[program] != flat ||
      (flat && programZ_[program] != z)) {
    UploadTransform(program, flat, z);
  }
  if (flat != flatBound_) {
    glCheck(glBindVertexArray(flat ? flatVertexArray_ : vertexArray_));
    flatBound_ = flat;
  }

  const GLsizeiptr vertexSize = flat ? sizeof(GLFlatVertex) : sizeof(GLVertex);
  const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(vertexCount) * vertexSize;
  const GLsizeiptr vertexOffset = Stream(GL_ARRAY_BUFFER, vertices, vertexCount,
                                         flat ? WriteFlatVertices : WriteVertices, vertexBytes, vertexSize,
                                         vertexBufferBytes_, vertexBufferUsed_);
  const GLint firstVertex = static_cast<GLint>(vertexOffset / vertexSize);
  if (indices) {
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indexCount) * static_cast<GLsizeiptr>(sizeof(uint16_t));
    const GLsizeiptr indexOffset = Stream(GL_ELEMENT_ARRAY_BUFFER, indices, indexCount, WriteIndices, indexBytes,
                                          sizeof(uint32_t), indexBufferBytes_, indexBufferUsed_);
    glCheck(glDrawRangeElementsBaseVertex(mode, 0, static_cast<GLuint>(vertexCount - 1), elements, GL_UNSIGNED_SHORT,
                                          reinterpret_cast<const void*>(indexOffset), firstVertex));
  } else {
    glCheck(glDrawArrays(mode, firstVertex, elements));
  }
}

void JCGLDevice::BindTexture(GLuint name) {
  if (name == boundName_) return;
  glCheck(glBindTexture(GL_TEXTURE_2D, name));
  boundName_ = name;
}

GLsizeiptr JCGLDevice::Stream(GLenum target, const void* data, int count, void (*write)(void*, const void*, int),
                              GLsizeiptr bytes, GLsizeiptr alignment, GLsizeiptr& capacity, GLsizeiptr& used) {
  GLsizeiptr offset = (used + alignment - 1) / alignment * alignment;
  if (offset + bytes > capacity) {
    // Full: a new store, while draws still queued keep reading the old one.
    if (bytes > capacity) capacity = bytes;
    glCheck(glBufferData(target, capacity, nullptr, GL_STREAM_DRAW));
    offset = 0;
  }
  // Nothing queued reads this range, so the write need not wait for the rasteriser.
  void* mapped = glCheck(glMapBufferRange(target, offset, bytes,
                                          GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT));
  if (mapped) {
    write(mapped, data, count);
    glCheck(glUnmapBuffer(target));
  } else {
    std::vector<unsigned char> staged(static_cast<size_t>(bytes));
    write(staged.data(), data, count);
    glCheck(glBufferSubData(target, offset, bytes, staged.data()));
  }
  used = offset + bytes;
  return offset;
}

bool JCGLDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
  if (!out || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > backWidth_ || y + height > backHeight_) {
    return false;
  }
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  // The picture drawn last, presented or not: the window's back buffer keeps it
  // where this frame drew straight into the window.
  if (!direct_ && !EnsureOffscreen()) return false;
  glCheck(glBindFramebuffer(GL_READ_FRAMEBUFFER, direct_ ? 0 : frameBuffer_));
  std::vector<uint32_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
  // OpenGL counts rows from the bottom; the screen from the top.
  glCheck(glReadPixels(x, backHeight_ - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data()));
  for (int row = 0; row < height; ++row) {
    std::memcpy(out + static_cast<size_t>(row) * width, rows.data() + static_cast<size_t>(height - 1 - row) * width,
                static_cast<size_t>(width) * sizeof(uint32_t));
  }
  return TakeGLError() == GL_NO_ERROR;
}

}  // namespace

namespace {

// Frames equal to the one shown are left out; the window system tells when the
// window's content was lost or its size changed, and the next frame is drawn.
class JCWindowFrameRepeatDevice final : public JCFrameRepeatDevice {
 public:
  JCWindowFrameRepeatDevice(std::unique_ptr<JIGraphicsDevice> inner, SDL_Window* window)
      : JCFrameRepeatDevice(std::move(inner)), windowId_(SDL_GetWindowID(window)) {
    SDL_AddEventWatch(&Watch, this);
  }
  ~JCWindowFrameRepeatDevice() override { SDL_DelEventWatch(&Watch, this); }

 private:
  static int Watch(void* self, SDL_Event* event) {
    auto* device = static_cast<JCWindowFrameRepeatDevice*>(self);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != device->windowId_) return 0;
    switch (event->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        device->Invalidate();
        break;
      default:
        break;
    }
    return 0;
  }

  const Uint32 windowId_;
};

}  // namespace

void PrepareGLWindow() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // Nothing draws with depth into the window itself (see RequireDepth), and a
  // depth buffer there costs its memory and, on a software rasteriser, a good
  // part of every frame's time, tested or not.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<JIGraphicsDevice> CreateGLDevice(void* sdlWindow, std::string& error) {
  auto* window = static_cast<SDL_Window*>(sdlWindow);
  auto device = std::make_unique<JCGLDevice>(window);
  if (!device->Open(error)) return nullptr;
  return std::make_unique<JCWindowFrameRepeatDevice>(std::move(device), window);
}

}  // namespace QOR
