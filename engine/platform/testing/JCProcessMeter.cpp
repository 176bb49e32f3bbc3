/*
 * Reads the operating system's processor-time clocks and peak resident memory for benchmarks. It
 * also runs a bare SDL OpenGL window as a baseline that costs nothing of the engine. Each time
 * reader turns a POSIX clock into seconds. The bare window clears, swaps and sleeps out each frame
 * period until its wall-clock budget runs out.
 */
#include "engine/platform/testing/JCProcessMeter.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>

namespace QOR {
namespace {

// Joins whole seconds and nanoseconds into one double: tv_sec 2 and tv_nsec 500000000 give 2.5.
double ClockSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

double ThreadCpuSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuSeconds() { return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

double PeakMemoryMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is counted in kilobytes, so dividing by 1024 gives megabytes: 204800
  // becomes 200.0.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int RunBareWindow(int width, int height, int rate, double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_SetSwapInterval(1);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  for (Uint64 frame = 1;; ++frame) {
    SDL_Event event;
    // Drains the queue so the window keeps taking its system events. None is acted on, not even a
    // quit, so only the time budget ends the loop.
    while (SDL_PollEvent(&event)) {
    }
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    // Frame n is due n/rate seconds after start. At rate 60, frame 3 is due at 0.05 s, and if its
    // swap came back at 0.04 s, 10 ms are slept.
    const double due = static_cast<double>(frame) / rate;
    const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
    // The budget is checked only after a swap, so at least one frame is always presented.
    if (now >= seconds) break;
    if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000.0));
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace QOR
