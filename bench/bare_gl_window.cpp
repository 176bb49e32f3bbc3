// A bare SDL window drawing through OpenGL at 60 frames a second, nothing of
// the engine in it: the yardstick of frame_pacing_bench. It is made as the
// game makes its window (OpenGL 3.3 core, no depth, no stencil, 1024 by 768)
// and keeps its rate as a plain game loop does: read the input, draw, present,
// sleep to the next slot of its period (a slot missed whole is let go, not
// caught up). Every frame differs from the one before (a bar moves along the
// bottom), so every frame reaches the screen; a mouse button pressed turns the
// square in the top-left corner from grey to white or back, in the next frame
// drawn. Ends after the seconds given, or when its window is closed.
//
//   bare_gl_window SECONDS
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRate = 60;
constexpr int kSquare = 64;  // the corner square that a click turns
constexpr int kBarWidth = 96;
constexpr int kBarHeight = 32;

void FillRectangle(int x, int y, int width, int height, float grey) {
  // The window's y runs upwards in GL; the rectangle is given from the top.
  glScissor(x, kHeight - y - height, width, height);
  glClearColor(grey, grey, grey, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_SetSwapInterval(1);  // refused under Xvfb; the sleep below keeps the rate
  glEnable(GL_SCISSOR_TEST);

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kRate));
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto next = Clock::now();
  bool white = false;
  int frame = 0;
  bool running = true;
  while (running && Clock::now() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_MOUSEBUTTONDOWN) white = !white;
    }
    FillRectangle(0, 0, kWidth, kHeight, 0.1f);
    FillRectangle(0, 0, kSquare, kSquare, white ? 1.0f : 0.5f);
    FillRectangle((frame * 4) % (kWidth - kBarWidth), kHeight - kBarHeight, kBarWidth, kBarHeight, 0.8f);
    SDL_GL_SwapWindow(window);
    ++frame;
    next += period;
    const auto now = Clock::now();
    if (next < now) next = now;  // a slot missed whole is let go
    std::this_thread::sleep_until(next);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
