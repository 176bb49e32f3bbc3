#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/media/sound/JCMemoryStream.h"

struct OggVorbis_File;

namespace QOR {

// One Ogg Vorbis sound over the repository's bytes. A whole sound is decoded
// once into one OpenAL buffer; a streamed one is decoded piece by piece into two
// buffers that the sound thread refills (JCSoundSystem::UpdateStreams). Every
// operation that touches the source or a buffer holds the sound lock. Sources
// and buffers are OpenAL names (ALuint) and the format an OpenAL format
// (ALenum), held here as the plain types those stand for, so that users of a
// sound need no OpenAL header.
class JCSound {
 public:
  // Most OpenAL sources alive at once over every sound.
  static constexpr int kMaxSources = 16;
  // Bytes of a streamed sound's decode buffer (one refill).
  static constexpr int kStreamBufferBytes = 48000;

  JCSound();
  // Stops the sound, closes the decoder and deletes a whole sound's buffers.
  ~JCSound();
  JCSound(const JCSound&) = delete;
  JCSound& operator=(const JCSound&) = delete;

  // Opens the decoder over bytes (kept by the caller for the sound's life).
  // whole: decode everything now into one buffer; otherwise stream. bufferCount
  // is kept, not used. 1, or -112 when the bytes are not a decodable Ogg Vorbis file.
  int Open(const void* bytes, size_t size, int bufferCount, bool whole);

  // Starts the sound. True when it started, or was already playing. False
  // without a sound device, after an OpenAL error, and when all sources are in
  // use: the sound is then marked playing but silent until it is stopped.
  bool Play();
  // Rewinds and releases the source; the sound is no longer marked playing.
  void Stop();
  // Stop, then Play; answers Play's result.
  bool Restart();
  // A source exists, the sound is marked playing and OpenAL reports it playing.
  bool IsPlaying() const;
  // Set by Play, cleared by Stop (also true for a sound that got no source).
  // Like every question below about the state, it holds the sound lock: the
  // sound thread stops sounds and deletes their sources while it refills.
  bool IsMarkedPlaying() const;
  bool HasSource() const;

  // Gain (1 = as recorded) for the current source and every later one; a
  // source gets it before it starts.
  void SetGain(float gain);
  float GetGain() const;
  // A looping stream starts again from its beginning at its end; a looping
  // whole sound is played again once it has finished.
  void SetLoop(bool loop);
  bool IsLooping() const;
  // The sound starts by itself after this many seconds, as the sound thread's passes count them.
  void SetStartDelay(float seconds);

  // Decodes 16-bit signed little-endian PCM until the decode buffer is full or
  // the stream ends, and hands what was decoded to buffer (0: decode only).
  // Answers the bytes decoded (0 at the end), or the decoder's negative error.
  int Refill(unsigned int buffer);

  // One pass of the sound thread; dtSeconds is the time since the previous pass.
  void Update(float dtSeconds);

  bool IsWhole() const { return whole_; }
  int GetBufferCount() const { return bufferCount_; }
  int GetBufferSize() const { return bufferSize_; }
  int GetSampleRate() const { return sampleRate_; }
  int GetFormat() const { return format_; }
  unsigned int GetSource() const;
  // Samples per channel of the whole file as the decoder reports them.
  int64_t GetTotalSamples() const;

  // OpenAL sources alive now over every sound.
  static int LiveSources();

 private:
  struct DecoderCloser {
    void operator()(OggVorbis_File* decoder) const;
  };

  bool HasAlContext() const { return hasContext_; }
  // True, after stopping this sound, when an OpenAL call just failed.
  bool StopOnAlError();
  void RewindDecoder();
  // One pass of a streamed sound: a stream decoded to its end waits for its
  // queue to play out; otherwise a played buffer is refilled and queued again,
  // and a starved source is started again.
  void UpdateStream(float dtSeconds);
  void StopWhenPlayedOut();
  // What a pass does after refilling a played buffer: nothing more (an OpenAL
  // error or the last buffer lost stopped the sound), count its time (the end
  // was reached and the queue now plays out), or go on.
  enum class StreamRefill { kStopped, kEnded, kGoesOn };
  StreamRefill RefillPlayedBuffer();
  // False when an OpenAL error stopped the sound.
  bool RestartStarvedSource();
  void UpdateWhole();

  int bufferSize_ = 0;
  std::unique_ptr<OggVorbis_File, DecoderCloser> decoder_;
  int bufferCount_ = 0;
  std::unique_ptr<char[]> decodeBuffer_;  // a whole sound frees it, and its decoder, once decoded
  int64_t totalSamples_ = 0;              // of a whole sound, kept when its decoder goes
  float playTime_ = 0.0f;  // seconds
  JCMemoryStream stream_;
  int format_ = 0;
  unsigned int source_ = 0;
  unsigned int firstBuffer_ = 0;
  unsigned int secondBuffer_ = 0;
  int sampleRate_ = 0;
  bool whole_ = false;
  bool playing_ = false;
  bool loop_ = false;
  // The stream has been decoded to its end; the queue plays out before it stops.
  bool draining_ = false;
  // A buffer was queued while the source stood still and has not been started since.
  bool queuedUnheard_ = false;
  float startDelay_ = 0.0f;  // seconds
  float gain_ = 1.0f;
  bool hasContext_ = false;  // an OpenAL context was current when opened; not without a device
};

}  // namespace QOR
