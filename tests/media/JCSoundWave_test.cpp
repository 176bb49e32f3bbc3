// What the real default-device path plays, heard through OpenAL's wave-file
// backend: the device writes its output to a WAV file, read back here. The
// backend runs at the pace of the clock, so this waits for sounds to end (each
// wait is bounded); the sound thread's passes run on a thread as in the game.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/media/sound/JCSound.h"
#include "engine/media/sound/JCSoundSystem.h"
#include "tests/media/SoundTestSupport.h"

namespace {

namespace fs = std::filesystem;
using QOR::JCSound;
using QOR::JCSoundSystem;

// Stereo frames of a WAV file written as 16-bit integers or 32-bit floats.
soundtest::Frames ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  soundtest::Frames frames;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return frames;
  uint16_t format = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const char* body = bytes.data() + at + 8;
    const size_t available = std::min<size_t>(size, bytes.size() - at - 8);
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && available >= 16) {
      std::memcpy(&format, body, 2);
      std::memcpy(&channels, body + 2, 2);
      std::memcpy(&bits, body + 14, 2);
      if (format == 0xFFFE && available >= 26) std::memcpy(&format, body + 24, 2);  // extensible
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && channels == 2) {
      if (format == 1 && bits == 16) {
        for (size_t i = 0; i + 2 <= available; i += 2) {
          int16_t s = 0;
          std::memcpy(&s, body + i, 2);
          frames.push_back(s / 32768.0f);
        }
      } else if (format == 3 && bits == 32) {
        for (size_t i = 0; i + 4 <= available; i += 4) {
          float s = 0.0f;
          std::memcpy(&s, body + i, 4);
          frames.push_back(s);
        }
      }
    }
    at += 8 + size + (size & 1);
  }
  return frames;
}

class WaveDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = fs::temp_directory_path() / ("qor_sound_wave_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const fs::path conf = folder / "alsoft.conf";
    std::ofstream(conf) << "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = float32\n"
                        << "[wave]\nfile = " << (folder / "out.wav").string() << "\n";
    // Read by OpenAL once, at its first use in the process: before any test here.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }

  // Plays a fixture on the default device with the sound thread running, waits
  // until it has ended, closes the device and answers what it wrote.
  static soundtest::Frames PlayAndRecord(const char* fixture, bool whole) {
    const auto bytes = soundtest::ReadFixture(fixture);
    soundtest::Frames heard;
    {
      JCSoundSystem system;
      if (system.Init() != 1) return heard;
      JCSound* sound = system.CreateSound(bytes.data(), bytes.size(), 2, whole);
      if (!sound) return heard;
      std::atomic<bool> stop{false};
      QOR::FrameTime = 0.01f;
      std::thread soundThread([&] {
        while (!stop) {
          system.UpdateStreams();
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
      EXPECT_TRUE(sound->Play());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (sound->IsMarkedPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_FALSE(sound->IsMarkedPlaying()) << fixture << " did not end";
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      stop = true;
      soundThread.join();
    }  // closing the device completes the file
    return ReadWav(folder / "out.wav");
  }

  static fs::path folder;
};

fs::path WaveDeviceTest::folder;

TEST_F(WaveDeviceTest, PlayedClickIsHeardForItsLength) {
  const auto lengths = soundtest::ReadSoxLengths();
  for (bool whole : {true, false}) {
    const soundtest::Frames heard = PlayAndRecord("click.ogg", whole);
    ASSERT_FALSE(heard.empty()) << "no output file";
    const auto span = soundtest::AudibleSpan(heard);
    EXPECT_GT(soundtest::PeakOf(heard), 0.1f);
    EXPECT_NEAR(span.Length(), lengths.at("click.ogg").decoded, 4) << (whole ? "whole" : "streamed");
  }
}

}  // namespace
