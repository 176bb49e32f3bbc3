// Resident memory of the process while the shipped card sheet is loaded as a
// texture on a loader thread and the main thread runs frames that do not draw
// it (as while a screen that uses it is still being prepared). Reported as
// counters, in KiB above the resident size before the load:
//   after_load   the texture is made (decoded, its pixels handed to the device);
//   after_frame  one frame has begun and ended on the main thread;
//   pending      the bytes of pixels the device still keeps for the upload.
// Mesa's llvmpipe keeps the GL texture in main memory too, so after_frame
// includes the texture itself. Run under xvfb-run (or SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCHiddenGLWindow.h"

namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

void BM_CardSheetResidentMemory(benchmark::State& state) {
  QOR::JCHiddenGLWindow window;
  std::string error;
  if (!window.Create(1024, 768, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  QOR::JCRenderer renderer;
  if (renderer.Init(window.GetHandle(), 0.1f, 0.0f) != 1) {
    state.SkipWithError("no renderer");
    return;
  }
  std::ifstream file(std::string(QOR_SOURCE_DIR) + "/Resources/data/share/image/cards/cards_classic.png",
                     std::ios::binary);
  const std::vector<char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (png.empty()) {
    state.SkipWithError("no card sheet");
    return;
  }
  // Warm up: the driver's own first-frame allocations are not the texture's.
  renderer.BeginFrame();
  renderer.EndFrame();

  long afterLoad = 0;
  long afterFrame = 0;
  size_t pending = 0;
  for (auto _ : state) {
    const long before = ResidentKiB();
    QOR::JCTexture* texture = nullptr;
    std::thread loader([&] { texture = renderer.LoadTextureMemory(png.data(), png.size()); });
    loader.join();
    afterLoad = ResidentKiB() - before;
    renderer.BeginFrame();
    renderer.EndFrame();
    afterFrame = ResidentKiB() - before;
    QOR::JSDeviceTextureState textureState;
    renderer.GetDevice()->QueryTexture(texture->GetHandle(), textureState);
    pending = textureState.pendingBytes;
    renderer.ReleaseTexture(texture);
    renderer.BeginFrame();  // deletes what was released
    renderer.EndFrame();
  }
  state.counters["after_load_KiB"] = static_cast<double>(afterLoad);
  state.counters["after_frame_KiB"] = static_cast<double>(afterFrame);
  state.counters["pending_KiB"] = static_cast<double>(pending / 1024);
}
BENCHMARK(BM_CardSheetResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
