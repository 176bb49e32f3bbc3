/*
 * Drives SDL2's own renderer as a yardstick. Create brings up the video subsystem, a hidden OpenGL
 * window and an accelerated renderer. AddTexture uploads ARGB images, and DrawFrame clears, draws
 * each quad as two triangles and presents. SDL handles are held as void* so the header needs no
 * SDL include. The destructor frees textures, then the renderer, then the window: the reverse of
 * the order they were made in.
 */
#include "engine/platform/testing/JCSdlQuadBench.h"

#include <SDL.h>

namespace QOR {

JCSdlQuadBench::~JCSdlQuadBench() {
  // Textures go first because SDL textures belong to the renderer that made them.
  for (void* texture : textures_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
  if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

bool JCSdlQuadBench::Create(int width, int height, std::string& error, bool withoutDepth) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Hints are read when the renderer is made, so they must come before SDL_CreateRenderer.
  // Batching lets SDL merge the per-quad geometry calls into fewer GL draws.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // SDL's own defaults for its window, whatever the engine's window asked for before.
  SDL_GL_ResetAttributes();
  if (withoutDepth) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  }
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = SDL_GetError();
    return false;
  }
  // Stored at once, so the destructor still destroys the window if the renderer then fails.
  window_ = window;
  // No vertical sync: where the driver ignores it SDL would sleep in its present
  // to imitate it, which the engine's device never does.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = renderer;
  return true;
}

int JCSdlQuadBench::AddTexture(int width, int height, const uint32_t* pixels) {
  SDL_Texture* texture = SDL_CreateTexture(static_cast<SDL_Renderer*>(renderer_), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return -1;
  // The pitch is width*4 bytes, one 32-bit pixel each, so the rows must be packed with no padding.
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The renderer's benchmark draws its sprites with linear filtering too.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_.push_back(texture);
  // The index is the texture's place in textures_, which only grows, so indices handed out earlier
  // stay valid.
  return static_cast<int>(textures_.size()) - 1;
}

void JCSdlQuadBench::DrawFrame(const std::vector<Quad>& quads) {
  SDL_Renderer* renderer = static_cast<SDL_Renderer*>(renderer_);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // Two triangles over the corners listed below: top-left, top-right, bottom-right, then top-left,
  // bottom-right, bottom-left.
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (const Quad& quad : quads) {
    // Splits packed ARGB into SDL's r, g, b, a order, each cast keeping the low byte of its shift.
    // 0x80FF0000 gives r 255, g 0, b 0, a 128.
    const SDL_Color color = {static_cast<Uint8>(quad.argb >> 16), static_cast<Uint8>(quad.argb >> 8),
                             static_cast<Uint8>(quad.argb), static_cast<Uint8>(quad.argb >> 24)};
    // Texture coordinates run 0 to 1 on both axes, so every quad shows its whole image stretched
    // to the quad's size.
    const SDL_Vertex vertices[4] = {
        {{quad.x, quad.y}, color, {0.0f, 0.0f}},
        {{quad.x + quad.width, quad.y}, color, {1.0f, 0.0f}},
        {{quad.x + quad.width, quad.y + quad.height}, color, {1.0f, 1.0f}},
        {{quad.x, quad.y + quad.height}, color, {0.0f, 1.0f}},
    };
    SDL_RenderGeometry(renderer, static_cast<SDL_Texture*>(textures_[static_cast<size_t>(quad.texture)]), vertices, 4,
                       indices, 6);
  }
  SDL_RenderPresent(renderer);
}

const char* JCSdlQuadBench::DriverName() const {
  SDL_RendererInfo info;
  // Answers an empty string without a renderer or when SDL cannot describe it. Otherwise the name
  // points into SDL's own storage.
  if (!renderer_ || SDL_GetRendererInfo(static_cast<SDL_Renderer*>(renderer_), &info) != 0) return "";
  return info.name;
}

}  // namespace QOR
