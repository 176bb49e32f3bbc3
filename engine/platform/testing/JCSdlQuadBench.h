#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

// SDL2's own renderer drawing textured quads through SDL_RenderGeometry, on a
// hidden window of its own: the yardstick the renderer's benchmark compares with.
class JCSdlQuadBench {
 public:
  struct Quad {
    int texture = 0;  // index answered by AddTexture
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    uint32_t argb = 0xFFFFFFFFu;
  };

  JCSdlQuadBench() = default;
  ~JCSdlQuadBench();
  JCSdlQuadBench(const JCSdlQuadBench&) = delete;
  JCSdlQuadBench& operator=(const JCSdlQuadBench&) = delete;

  // The window gets SDL's own defaults (a depth buffer among them), or, with
  // withoutDepth, neither depth nor stencil, as the engine asks for its window.
  bool Create(int width, int height, std::string& error, bool withoutDepth = false);
  // ARGB pixels, rows top first; -1 on failure.
  int AddTexture(int width, int height, const uint32_t* pixels);
  // Clears, draws every quad with one SDL_RenderGeometry call each, presents.
  void DrawFrame(const std::vector<Quad>& quads);
  const char* DriverName() const;

 private:
  void* window_ = nullptr;
  void* renderer_ = nullptr;
  std::vector<void*> textures_;
};

}  // namespace QOR
