#include "engine/media/sound/JCSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/core/JCStatus.h"
#include "engine/media/sound/JCMemoryStream.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/sound/JCSoundSystem.h"
#include "tests/media/SoundTestSupport.h"

namespace {

using QOR::JCMemoryStream;
using QOR::JCSound;
using soundtest::AudibleSpan;
using soundtest::Frames;
using soundtest::LoopbackSound;

constexpr int64_t kClickSamples = 4410;     // 0.1 s
constexpr int64_t kMusicSamples = 132300;   // 3 s

// --- The memory stream ------------------------------------------------------

struct SeekCase {
  const char* what;
  size_t start;
  int64_t offset;
  int origin;
  int answer;
  long position;
};

TEST(JCMemoryStream, SeekClampsItsPositionToTheBytes) {
  const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const SeekCase cases[] = {
      {"from the start", 0, 4, 0, 0, 4},
      {"from the position", 3, 2, 1, 0, 5},
      {"back from the end", 0, -3, 2, 0, 7},
      {"past the end from the start", 0, 25, 0, 0, 10},
      {"past the end from the end", 0, 100, 2, 0, 10},
      {"before the start", 5, -50, 1, 0, 0},
      {"before the start from the end", 0, -50, 2, 0, 0},
      {"huge offset", 5, std::numeric_limits<int64_t>::max(), 1, 0, 10},
      {"huge negative offset", 5, std::numeric_limits<int64_t>::min(), 1, 0, 0},
      {"unknown origin", 6, 1, 3, -1, 6},
  };
  for (const SeekCase& c : cases) {
    JCMemoryStream stream{bytes, sizeof bytes, c.start};
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.answer) << c.what;
    EXPECT_EQ(stream.Tell(), c.position) << c.what;
    // Whatever the seek, a read stays within the bytes.
    unsigned char out[32] = {};
    const size_t got = stream.Read(out, 1, sizeof out);
    EXPECT_EQ(got, sizeof bytes - static_cast<size_t>(c.position)) << c.what;
    if (got > 0) {
      EXPECT_EQ(out[0], bytes[c.position]) << c.what;
    }
  }
}

TEST(JCMemoryStream, ReadCopiesWhatIsLeftAndAdvances) {
  const unsigned char bytes[5] = {10, 11, 12, 13, 14};
  JCMemoryStream stream{bytes, sizeof bytes, 0};
  unsigned char out[8] = {};
  EXPECT_EQ(stream.Read(out, 1, 3), 3u);
  EXPECT_EQ(stream.Tell(), 3);
  EXPECT_EQ(stream.Read(out, 2, 4), 2u);  // only two bytes were left
  EXPECT_EQ(out[0], 13);
  EXPECT_EQ(stream.Read(out, 1, 4), 0u);
}

// --- Decoding ----------------------------------------------------------------

TEST(JCSound, DecoderSampleCountAgreesWithSox) {
  const auto lengths = soundtest::ReadSoxLengths();
  ASSERT_EQ(lengths.size(), 2u) << "lengths.txt from make_fixtures.sh";
  LoopbackSound audio;
  for (const auto& [file, sox] : lengths) {
    for (bool whole : {true, false}) {
      JCSound* sound = audio.Make(file, whole);
      ASSERT_NE(sound, nullptr) << file;
      EXPECT_EQ(sound->GetTotalSamples(), sox.header) << file;
      EXPECT_EQ(sound->GetTotalSamples(), sox.decoded) << file;
    }
  }
  EXPECT_EQ(lengths.at("click.ogg").header, kClickSamples);
  EXPECT_EQ(lengths.at("music_loop.ogg").header, kMusicSamples);
}

TEST(JCSound, FormatRateAndBufferSizeFollowTheFile) {
  LoopbackSound audio;
  JCSound* click = audio.Make("click.ogg", true);
  JCSound* music = audio.Make("music_loop.ogg", false);
  ASSERT_TRUE(click && music);
  // A one-channel sound decoded whole reserves four bytes per sample.
  EXPECT_EQ(click->GetFormat(), AL_FORMAT_MONO16);
  EXPECT_EQ(click->GetBufferSize(), kClickSamples * 4);
  EXPECT_EQ(click->GetSampleRate(), 44100);
  EXPECT_EQ(click->GetBufferCount(), 2);
  EXPECT_EQ(music->GetFormat(), AL_FORMAT_STEREO16);
  EXPECT_EQ(music->GetBufferSize(), JCSound::kStreamBufferBytes);
  EXPECT_FALSE(click->HasSource());
  EXPECT_FALSE(click->IsMarkedPlaying());
}

TEST(JCSound, CorruptOrTruncatedOggAnswersLoadFailed) {
  const std::vector<unsigned char> click = soundtest::ReadFixture("click.ogg");
  const std::vector<unsigned char> corrupt = soundtest::ReadFixture("corrupt.ogg");
  ASSERT_GT(click.size(), 3000u);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  const std::vector<Case> cases = {
      {"corrupt", corrupt},
      {"empty", {}},
      {"four bytes", {click.begin(), click.begin() + 4}},
      {"cut inside the first page", {click.begin(), click.begin() + 40}},
      {"cut after the first page", {click.begin(), click.begin() + 58}},
      {"cut inside the comment and setup headers", {click.begin(), click.begin() + 1000}},
      {"not Ogg at all", std::vector<unsigned char>(4096, 0x5A)},
  };
  LoopbackSound audio;
  for (const Case& c : cases) {
    for (bool whole : {true, false}) {
      JCSound sound;
      EXPECT_EQ(sound.Open(c.bytes.data(), c.bytes.size(), 2, whole), QOR::kStatusLoadFailed) << c.what;
      EXPECT_FALSE(sound.Play()) << c.what;
      EXPECT_EQ(audio.system.CreateSound(c.bytes.data(), c.bytes.size(), 2, whole), nullptr) << c.what;
    }
  }
  EXPECT_EQ(audio.system.GetSoundCount(), 0u);
  JCSound sound;
  EXPECT_EQ(sound.Open(nullptr, 100, 2, true), QOR::kStatusLoadFailed);
}

TEST(JCSound, MusicCutInTheMiddlePlaysWhatIsLeftWithoutCrashing) {
  const std::vector<unsigned char> music = soundtest::ReadFixture("music_loop.ogg");
  LoopbackSound audio;
  for (size_t cut : {music.size() / 2, music.size() * 3 / 4, music.size() - 1}) {
    const std::vector<unsigned char> bytes(music.begin(), music.begin() + static_cast<long>(cut));
    for (bool whole : {true, false}) {
      JCSound* sound = audio.system.CreateSound(bytes.data(), bytes.size(), 2, whole);
      if (!sound) continue;  // refusing it is as good as playing what is left
      EXPECT_LE(sound->GetTotalSamples(), kMusicSamples);
      sound->Play();
      audio.RunPasses(400);
      EXPECT_FALSE(sound->IsMarkedPlaying()) << cut << (whole ? " whole" : " streamed");
      EXPECT_EQ(audio.system.RemoveSound(sound), 1);
    }
  }
}

// Regression (found by the Ogg fuzzer; damaged_loop.ogg is its input, kept as
// found): looping a damaged stream used to seek the decoder back, and Debian's
// libogg then copied a negative length. The decoder now opens afresh instead.
TEST(JCSound, DamagedStreamLoopsAndRestartsWithoutCrashing) {
  LoopbackSound audio;
  for (bool whole : {true, false}) {
    JCSound* sound = audio.Make("damaged_loop.ogg", whole);
    if (!sound) continue;
    sound->SetLoop(true);
    sound->Play();
    audio.RunPasses(20);
    sound->Restart();
    audio.RunPasses(20);
    EXPECT_EQ(audio.system.RemoveSound(sound), 1);
  }
}

// --- What is heard -------------------------------------------------------------

TEST(JCSound, PlayAnswersTrueAfterStartingASound) {
  LoopbackSound audio;
  ASSERT_EQ(audio.initResult, 1);
  for (bool whole : {true, false}) {
    JCSound* sound = audio.Make("click.ogg", whole);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->Play());
    EXPECT_TRUE(sound->HasSource());
    EXPECT_TRUE(sound->IsMarkedPlaying());
    sound->Stop();
  }
}

TEST(JCSound, WholeClickIsHeardForItsLengthThenReleasesItsSource) {
  LoopbackSound audio;
  JCSound* click = audio.Make("click.ogg", true);
  ASSERT_NE(click, nullptr);
  ASSERT_TRUE(click->Play());
  EXPECT_TRUE(click->IsPlaying());
  const Frames heard = audio.Render(soundtest::kRate);  // one second
  const auto span = AudibleSpan(heard);
  EXPECT_LE(span.first, 2);  // a sine starts near zero
  EXPECT_NEAR(span.Length(), kClickSamples, 4);
  EXPECT_GT(soundtest::PeakOf(heard), 0.1f);
  // Finished by itself: the next pass releases the source.
  EXPECT_FALSE(click->IsPlaying());
  EXPECT_TRUE(click->HasSource());
  audio.system.UpdateStreams();
  EXPECT_FALSE(click->HasSource());
  EXPECT_FALSE(click->IsMarkedPlaying());
  EXPECT_EQ(JCSound::LiveSources(), 0);
}

TEST(JCSound, StreamTailIsNotCutAtItsEnd) {
  // The music ends with a short last chunk; the click fits in one buffer.
  const struct {
    const char* file;
    int64_t samples;
  } cases[] = {{"music_loop.ogg", kMusicSamples}, {"click.ogg", kClickSamples}};
  for (const auto& c : cases) {
    LoopbackSound audio;
    JCSound* sound = audio.Make(c.file, false);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play());
    audio.RunPasses(c.samples / soundtest::kFramesPerPass + 100);
    const auto span = AudibleSpan(audio.heard);
    ASSERT_GE(span.first, 0) << c.file << ": nothing heard";
    // Every sample to the last one, once: after the empty buffers of the start
    // are filled, the track runs without a gap.
    EXPECT_NEAR(span.Length(), c.samples, 4) << c.file;
    EXPECT_LE(span.first, 2 * soundtest::kFramesPerPass + 2) << c.file;
    // It stopped by itself and gave its source back.
    EXPECT_FALSE(sound->IsMarkedPlaying()) << c.file;
    EXPECT_FALSE(sound->HasSource()) << c.file;
    EXPECT_EQ(JCSound::LiveSources(), 0) << c.file;

    // Played again it starts from the beginning.
    const int64_t compared = std::min<int64_t>(4000, span.Length());
    const Frames first(audio.heard.begin() + span.first * 2, audio.heard.begin() + (span.first + compared) * 2);
    audio.heard.clear();
    ASSERT_TRUE(sound->Play());
    audio.RunPasses(c.samples / soundtest::kFramesPerPass + 100);
    const auto again = AudibleSpan(audio.heard);
    ASSERT_GE(again.first, 0) << c.file << ": nothing heard";
    EXPECT_NEAR(again.Length(), c.samples, 4) << c.file;
    const Frames replayed(audio.heard.begin() + again.first * 2, audio.heard.begin() + (again.first + compared) * 2);
    EXPECT_TRUE(first == replayed) << c.file;
  }
}

TEST(JCSound, LoopedStreamStartsAgainWithoutAGap) {
  LoopbackSound audio;
  JCSound* music = audio.Make("music_loop.ogg", false);
  ASSERT_NE(music, nullptr);
  music->SetLoop(true);
  ASSERT_TRUE(music->Play());
  audio.RunPasses(1000);  // ten seconds: three times past the end
  EXPECT_TRUE(music->IsPlaying());
  const auto span = AudibleSpan(audio.heard);
  ASSERT_GE(span.first, 0) << "nothing heard";
  EXPECT_EQ(span.last, static_cast<int64_t>(audio.heard.size() / 2) - 1);
  // No silence once it has begun.
  EXPECT_LT(soundtest::LongestSilence(audio.heard, span.first), 4);
  // Each round is the track again, sample for sample, exactly one track length
  // after the last (the first round is left out: the output filters start from rest).
  const int64_t second = span.first + kMusicSamples;
  const int64_t third = second + kMusicSamples;
  ASSERT_LE((third + kMusicSamples) * 2, static_cast<int64_t>(audio.heard.size()));
  const Frames secondRound(audio.heard.begin() + second * 2, audio.heard.begin() + third * 2);
  const Frames thirdRound(audio.heard.begin() + third * 2, audio.heard.begin() + (third + kMusicSamples) * 2);
  EXPECT_TRUE(secondRound == thirdRound);
}

TEST(JCSound, LoopedWholeSoundPlaysAgain) {
  LoopbackSound audio;
  JCSound* click = audio.Make("click.ogg", true);
  ASSERT_NE(click, nullptr);
  click->SetLoop(true);
  ASSERT_TRUE(click->Play());
  audio.RunPasses(30);  // 0.3 s: heard at least twice
  EXPECT_TRUE(click->IsMarkedPlaying());
  int64_t audible = 0;
  for (size_t i = 0; i < audio.heard.size(); i += 2) audible += soundtest::IsAudible(audio.heard, static_cast<int64_t>(i / 2)) ? 1 : 0;
  EXPECT_GT(audible, 2 * (kClickSamples - 10));
}

TEST(JCSound, PlayWhilePlayingChangesNothing) {
  LoopbackSound audio;
  for (bool whole : {true, false}) {
    JCSound* sound = audio.Make("music_loop.ogg", whole);
    ASSERT_TRUE(sound->Play());
    const ALuint source = sound->GetSource();
    audio.RunPasses(5);
    EXPECT_TRUE(sound->Play());
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_EQ(JCSound::LiveSources(), 1);
    sound->Stop();
    EXPECT_EQ(JCSound::LiveSources(), 0);
  }
}

TEST(JCSound, SixteenSourcesAtMost) {
  LoopbackSound audio;
  std::vector<JCSound*> sounds;
  for (int i = 0; i < JCSound::kMaxSources + 2; ++i) sounds.push_back(audio.Make("click.ogg", true));
  for (int i = 0; i < JCSound::kMaxSources; ++i) EXPECT_TRUE(sounds[i]->Play()) << i;
  EXPECT_EQ(JCSound::LiveSources(), JCSound::kMaxSources);
  // The seventeenth is marked playing but gets no source and is not heard.
  JCSound* extra = sounds[JCSound::kMaxSources];
  EXPECT_FALSE(extra->Play());
  EXPECT_TRUE(extra->IsMarkedPlaying());
  EXPECT_FALSE(extra->HasSource());
  EXPECT_FALSE(extra->IsPlaying());
  EXPECT_TRUE(extra->Play());  // already marked playing
  EXPECT_EQ(JCSound::LiveSources(), JCSound::kMaxSources);
  // Stopping any sound frees a source for the next play.
  sounds[3]->Stop();
  EXPECT_EQ(JCSound::LiveSources(), JCSound::kMaxSources - 1);
  EXPECT_TRUE(sounds[JCSound::kMaxSources + 1]->Play());
  EXPECT_EQ(JCSound::LiveSources(), JCSound::kMaxSources);
}

TEST(JCSound, SilentSoundCanPlayAgainAfterStop) {
  LoopbackSound audio;
  std::vector<JCSound*> sounds;
  for (int i = 0; i <= JCSound::kMaxSources; ++i) sounds.push_back(audio.Make("click.ogg", true));
  for (JCSound* sound : sounds) sound->Play();
  JCSound* silent = sounds.back();
  ASSERT_FALSE(silent->HasSource());
  sounds.front()->Stop();
  // Stop clears the mark even without a source, so a restart gets the free source.
  EXPECT_TRUE(silent->Restart());
  EXPECT_TRUE(silent->HasSource());
  EXPECT_TRUE(silent->IsPlaying());
}

TEST(JCSound, GainIsOnTheSourceBeforeItStarts) {
  LoopbackSound audio;
  JCSound* loud = audio.Make("click.ogg", true);
  ASSERT_TRUE(loud->Play());
  const float fullPeak = soundtest::PeakOf(audio.Render(4410));
  loud->Stop();

  JCSound* quiet = audio.Make("click.ogg", true);
  quiet->SetGain(0.25f);
  ASSERT_TRUE(quiet->Play());
  ALfloat gain = 0.0f;
  alGetSourcef(quiet->GetSource(), AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.25f);
  // From its very first samples.
  const Frames start = audio.Render(4410);
  EXPECT_NEAR(soundtest::PeakOf(start), fullPeak * 0.25, fullPeak * 0.02);

  quiet->SetGain(0.0f);  // changes the playing source too
  EXPECT_EQ(soundtest::PeakOf(audio.Render(441)), 0.0f);
  EXPECT_TRUE(quiet->IsMarkedPlaying());
}

TEST(JCSound, OpenAlErrorElsewhereDoesNotStopASound) {
  LoopbackSound audio;
  JCSound* music = audio.Make("music_loop.ogg", false);
  JCSound* click = audio.Make("click.ogg", true);
  ASSERT_TRUE(music->Play());
  ASSERT_TRUE(click->Play());
  audio.RunPasses(3);
  // A call on a source that no longer exists, as a late gain change would make.
  alSourcef(0xDEAD, AL_GAIN, 0.5f);
  audio.RunPasses(2);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(click->IsPlaying());
  alSourcef(0xDEAD, AL_GAIN, 0.5f);
  EXPECT_TRUE(click->Play());
  music->SetGain(0.5f);
  EXPECT_TRUE(click->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());
}

TEST(JCSound, StartDelayStartsTheSoundFromTheSoundThread) {
  LoopbackSound audio;
  JCSound* click = audio.Make("click.ogg", true);
  click->SetStartDelay(0.045f);
  audio.RunPasses(4);
  EXPECT_FALSE(click->IsMarkedPlaying());
  audio.RunPasses(1);
  EXPECT_TRUE(click->IsPlaying());
}

// The sound thread's passes count their own time, whatever the game's frame
// time: with frames of 1/60 s a delay used to run 1.67 times fast, and with no
// frame time at all (nothing ticking the game clock) it never ran out.
TEST(JCSoundSystem, StartDelayCountsTheSoundThreadsOwnTime) {
  for (float frameTime : {1.0f / 60.0f, 0.0f, 0.25f}) {
    LoopbackSound audio;
    QOR::FrameTime = frameTime;
    JCSound* music = audio.Make("music_loop.ogg", true);  // three seconds: still playing if started early
    ASSERT_NE(music, nullptr);
    music->SetStartDelay(0.495f);
    audio.RunPasses(49);
    EXPECT_FALSE(music->IsMarkedPlaying()) << "frame time " << frameTime;
    audio.RunPasses(1);
    EXPECT_TRUE(music->IsPlaying()) << "frame time " << frameTime;
  }
  QOR::FrameTime = 0.0f;
}

// A pass that comes late counts the time it really waited, and the clock's
// wrap at 2^32 ms gives the true small step.
TEST(JCSoundSystem, LatePassesAndAClockWrapCountTheTimeBetweenPasses) {
  LoopbackSound audio;
  audio.nowMs = 0xFFFFFFFFu - 100u;
  audio.system.SetTimeSource([&audio] { return audio.nowMs.load(); });
  JCSound* click = audio.Make("click.ogg", true);
  ASSERT_NE(click, nullptr);
  click->SetStartDelay(0.3f);
  audio.nowMs += 250;  // across the wrap
  audio.system.UpdateStreams();
  EXPECT_FALSE(click->IsMarkedPlaying());
  audio.nowMs += 60;
  audio.system.UpdateStreams();
  EXPECT_TRUE(click->IsPlaying());
}

TEST(JCSoundSystem, RemoveSoundAnswersWhetherItWasInTheList) {
  LoopbackSound audio;
  JCSound* a = audio.Make("click.ogg", true);
  JCSound* b = audio.Make("music_loop.ogg", false);
  ASSERT_TRUE(b->Play());
  EXPECT_EQ(audio.system.GetSoundCount(), 2u);
  JCSound stranger;
  EXPECT_EQ(audio.system.RemoveSound(&stranger), -1);
  EXPECT_EQ(audio.system.RemoveSound(nullptr), -1);
  EXPECT_EQ(audio.system.RemoveSound(b), 1);  // stops it first
  EXPECT_EQ(JCSound::LiveSources(), 0);
  EXPECT_EQ(audio.system.RemoveSound(b), -1);
  EXPECT_EQ(audio.system.RemoveSound(a), 1);
  EXPECT_EQ(audio.system.GetSoundCount(), 0u);
}

TEST(JCSoundSystem, StoresTheListenerAndIsTheEngineOneOnlyWhenPublished) {
  {
    LoopbackSound audio;
    EXPECT_EQ(QOR::Sound, nullptr);  // constructing publishes nothing
    QOR::PublishSound(&audio.system);
    EXPECT_EQ(QOR::Sound, &audio.system);
    EXPECT_TRUE(audio.system.HasDevice());
    ALfloat position[3] = {};
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_POSITION, position);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_EQ(position[2], 1.0f);
    EXPECT_EQ(orientation[2], 2.0f);
    EXPECT_EQ(orientation[5], 0.0f);
  }
  EXPECT_EQ(QOR::Sound, nullptr);  // withdrawn when it went
  std::unique_ptr<QOR::JIAppSound> made = QOR::CreateJCSoundSystem();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(QOR::Sound, nullptr);
}

}  // namespace

namespace {

// The game's two threads on one sound system: the sound thread refills and
// renders while the main thread plays, stops, changes gains, asks whether
// sounds are playing, and the repository removes and makes sounds.
TEST(JCSoundSystem, MainThreadAndSoundThreadShareSoundsSafely) {
  LoopbackSound audio;
  ASSERT_EQ(audio.initResult, 1);
  const std::vector<unsigned char> click = soundtest::ReadFixture("click.ogg");
  const std::vector<unsigned char> music = soundtest::ReadFixture("music_loop.ogg");
  QOR::FrameTime = 0.01f;
  std::atomic<bool> stop{false};
  std::atomic<int> passes{0};
  std::thread soundThread([&] {
    while (!stop) {
      audio.system.UpdateStreams();
      audio.Render(soundtest::kFramesPerPass);
      ++passes;
    }
  });

  std::vector<JCSound*> sounds;
  for (int round = 0; round < 60; ++round) {
    // Made on this thread, as the repository does on acquiring.
    for (int i = 0; i < 6; ++i) {
      const bool whole = i % 2 == 0;
      const std::vector<unsigned char>& bytes = i % 3 == 0 ? music : click;
      JCSound* sound = audio.system.CreateSound(bytes.data(), static_cast<uint32_t>(bytes.size()), 2, whole);
      ASSERT_NE(sound, nullptr);
      sound->SetGain(0.5f);
      sound->SetLoop(i == 3);
      sound->Play();
      sounds.push_back(sound);
    }
    // Let the sound thread work on them between the main thread's calls.
    const int until = passes + 3;
    while (passes < until) {
      for (JCSound* sound : sounds) {
        // What a playlist asks, while the sound thread may be stopping the sound.
        if (!sound->IsMarkedPlaying() && !sound->HasSource()) sound->SetGain(0.25f);
      }
    }
    sounds[round % sounds.size()]->Restart();
    sounds.front()->Stop();
    // Released by the repository while the sound thread runs.
    while (sounds.size() > JCSound::kMaxSources) {
      EXPECT_EQ(audio.system.RemoveSound(sounds.front()), 1);
      sounds.erase(sounds.begin());
    }
  }
  stop = true;
  soundThread.join();
  for (JCSound* sound : sounds) EXPECT_EQ(audio.system.RemoveSound(sound), 1);
  EXPECT_EQ(JCSound::LiveSources(), 0);
  EXPECT_EQ(audio.system.GetSoundCount(), 0u);
}

}  // namespace
