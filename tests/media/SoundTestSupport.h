#pragma once

// Helpers shared by the sound tests: fixtures, what sox reported about them,
// and a sound system on an OpenAL loopback device, which renders into memory
// exactly as many samples as asked, so what is heard can be checked sample by sample.

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/media/sound/JCSoundSystem.h"

namespace soundtest {

inline constexpr int kRate = 44100;          // of the fixtures and of the loopback device
inline constexpr int kFramesPerPass = 441;   // 10 ms: one sound-thread pass

inline std::string FixturePath(const std::string& name) {
  return std::string(QOR_TEST_SOURCE_DIR) + "/tests/media/fixtures/" + name;
}

inline std::vector<unsigned char> ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SoxLength {
  int64_t header = 0;   // soxi -s
  int64_t decoded = 0;  // samples per channel sox decoded
};

// lengths.txt, written by make_fixtures.sh: "<file> <soxi -s> <decoded samples>".
inline std::map<std::string, SoxLength> ReadSoxLengths() {
  std::map<std::string, SoxLength> lengths;
  std::ifstream in(FixturePath("lengths.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    SoxLength length;
    if (fields >> name >> length.header >> length.decoded) lengths[name] = length;
  }
  return lengths;
}

// Stereo frames, interleaved, as floats (1.0 = full scale). Floats, because
// OpenAL dithers integer output, which would make silence not quite silent.
using Frames = std::vector<float>;

struct Span {
  int64_t first = -1;  // first frame with a non-zero sample; -1 when all silent
  int64_t last = -1;
  int64_t Length() const { return first < 0 ? 0 : last - first + 1; }
};

// Below this a sample counts as silent (-60 dB): OpenAL's output filters leave
// a faint, decaying trail after a sound ends.
inline constexpr float kSilence = 1.0f / 1024.0f;

inline bool IsAudible(const Frames& frames, int64_t frame) {
  return std::fabs(frames[2 * frame]) > kSilence || std::fabs(frames[2 * frame + 1]) > kSilence;
}

inline Span AudibleSpan(const Frames& frames) {
  Span span;
  const int64_t count = static_cast<int64_t>(frames.size() / 2);
  for (int64_t i = 0; i < count; ++i) {
    if (IsAudible(frames, i)) {
      if (span.first < 0) span.first = i;
      span.last = i;
    }
  }
  return span;
}

// The longest run of silent frames from frame first to the end.
inline int64_t LongestSilence(const Frames& frames, int64_t first) {
  int64_t run = 0;
  int64_t longest = 0;
  const int64_t count = static_cast<int64_t>(frames.size() / 2);
  for (int64_t i = std::max<int64_t>(first, 0); i < count; ++i) {
    run = IsAudible(frames, i) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

inline float PeakOf(const Frames& frames) {
  float peak = 0.0f;
  for (float s : frames) peak = std::max(peak, std::fabs(s));
  return peak;
}

// The sound system on a loopback device: 44100 Hz stereo, float samples. The
// passes run on a clock of its own that moves only when a test runs passes.
class LoopbackSound {
 public:
  LoopbackSound() {
    system.SetTimeSource([this] { return nowMs.load(); });
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
    initResult = system.InitOnDevice(device, attributes);
  }

  // Renders frames (stereo) of what is playing now, without any refill pass.
  Frames Render(int frameCount) {
    Frames out(static_cast<size_t>(frameCount) * 2, 0.0f);
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(system.GetDevice()), out.data(), frameCount);
    return out;
  }

  // Runs the sound thread's work for passes of 10 ms: the clock moves on by
  // 10 ms, one refill pass, then 10 ms of output. Appends the output to heard.
  void RunPasses(int passes) {
    for (int i = 0; i < passes; ++i) {
      nowMs += 10;
      system.UpdateStreams();
      Frames chunk = Render(kFramesPerPass);
      heard.insert(heard.end(), chunk.begin(), chunk.end());
    }
  }

  QOR::JCSound* Make(const std::string& fixture, bool whole) {
    auto bytes = std::make_unique<std::vector<unsigned char>>(ReadFixture(fixture));
    QOR::JCSound* sound = system.CreateSound(bytes->data(), bytes->size(), 2, whole);
    kept.push_back(std::move(bytes));
    return sound;
  }

  // The bytes outlive the system's sounds: declared before the system.
  std::vector<std::unique_ptr<std::vector<unsigned char>>> kept;
  std::atomic<uint32_t> nowMs{0};  // the passes' clock
  QOR::JCSoundSystem system;
  int initResult = 0;
  Frames heard;
};

}  // namespace soundtest
