#include "engine/media/sound/JCSound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <limits>
#include <new>
#include <type_traits>

#include "engine/core/JCStatus.h"
#include "engine/media/sound/JCSoundLock.h"

namespace QOR {

// The header holds OpenAL names and formats as the types they stand for.
static_assert(std::is_same_v<ALuint, unsigned int> && std::is_same_v<ALenum, int>);

namespace {

// Sources alive over every sound; changed only under the sound lock.
int gLiveSources = 0;

const ov_callbacks kMemoryCallbacks = {
    &JCMemoryStream::ReadCallback,
    &JCMemoryStream::SeekCallback,
    &JCMemoryStream::CloseCallback,
    &JCMemoryStream::TellCallback,
};

// An error left by a call made elsewhere must not be taken for this sound's.
void DiscardAlError() { alGetError(); }

}  // namespace

void JCSound::DecoderCloser::operator()(OggVorbis_File* decoder) const {
  // A failed open has already cleared the state, and clearing it again is harmless.
  ov_clear(decoder);
  delete decoder;
}

JCSound::JCSound() = default;

JCSound::~JCSound() {
  JCSoundLock lock;
  Stop();
  if (HasAlContext()) {
    if (firstBuffer_ != 0) alDeleteBuffers(1, &firstBuffer_);
    if (secondBuffer_ != 0) alDeleteBuffers(1, &secondBuffer_);
    DiscardAlError();
  }
  firstBuffer_ = secondBuffer_ = 0;
}

int JCSound::LiveSources() {
  JCSoundLock lock;
  return gLiveSources;
}

int JCSound::Open(const void* bytes, size_t size, int bufferCount, bool whole) {
  // Opened once: a whole sound has let its decoder go, but not its format.
  if (decoder_ || format_ != 0) return kStatusFailed;
  if (!bytes) return kStatusLoadFailed;
  stream_ = JCMemoryStream{static_cast<const unsigned char*>(bytes), size, 0};

  std::unique_ptr<OggVorbis_File, DecoderCloser> decoder(new (std::nothrow) OggVorbis_File{});
  if (!decoder) return kStatusLoadFailed;
  if (ov_open_callbacks(&stream_, decoder.get(), nullptr, 0, kMemoryCallbacks) != 0) {
    return kStatusLoadFailed;
  }
  const vorbis_info* info = ov_info(decoder.get(), -1);
  const ogg_int64_t totalSamples = ov_pcm_total(decoder.get(), -1);
  if (!info || info->channels < 1 || info->rate <= 0 || totalSamples < 0) return kStatusLoadFailed;

  // A whole sound reserves four bytes per sample (two 16-bit channels at most).
  // The sample count comes from the file, so a damaged one must not ask for
  // more than the buffer size can express.
  int bufferSize = kStreamBufferBytes;
  if (whole) {
    if (totalSamples > std::numeric_limits<int32_t>::max() / 4) return kStatusLoadFailed;
    bufferSize = static_cast<int>(totalSamples * 4);
  }
  std::unique_ptr<char[]> decodeBuffer(new (std::nothrow) char[bufferSize > 0 ? bufferSize : 1]);
  if (!decodeBuffer) return kStatusLoadFailed;

  decoder_ = std::move(decoder);
  decodeBuffer_ = std::move(decodeBuffer);
  bufferSize_ = bufferSize;
  bufferCount_ = bufferCount;
  whole_ = whole;
  format_ = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  sampleRate_ = static_cast<int>(info->rate);

  JCSoundLock lock;
  hasContext_ = alcGetCurrentContext() != nullptr;
  if (!whole_) return kStatusOk;
  if (HasAlContext()) {
    DiscardAlError();
    alGenBuffers(1, &firstBuffer_);
    alGenBuffers(1, &secondBuffer_);
    if (alGetError() != AL_NO_ERROR) {
      // Leaves no half-made buffer behind; the sound stays silent.
      Stop();
      return kStatusOk;
    }
  }
  if (Refill(firstBuffer_) < 0) return kStatusLoadFailed;
  StopOnAlError();
  // The samples now live in OpenAL's buffer (or, without a device, can never be
  // heard): the decoder and its buffer would only hold a second copy.
  totalSamples_ = totalSamples;
  decodeBuffer_.reset();
  decoder_.reset();
  return kStatusOk;
}

bool JCSound::Play() {
  if (!HasAlContext()) return false;
  JCSoundLock lock;
  if (playing_) return true;
  DiscardAlError();
  playing_ = true;
  draining_ = false;
  // With every source in use the sound is marked playing but not heard.
  if (gLiveSources >= kMaxSources) return false;

  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    Stop();
    return false;
  }
  ++gLiveSources;
  // The gain is on the source before it starts, so no first samples are heard louder.
  alSourcef(source_, AL_GAIN, gain_);
  if (whole_) {
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(firstBuffer_));
  } else {
    // Queued empty; the next refill passes fill them. They get the sound's
    // format, with no samples, because OpenAL refuses to queue buffers of
    // different formats and a buffer never given data has none.
    alGenBuffers(1, &firstBuffer_);
    alGenBuffers(1, &secondBuffer_);
    alBufferData(firstBuffer_, format_, decodeBuffer_.get(), 0, sampleRate_);
    alBufferData(secondBuffer_, format_, decodeBuffer_.get(), 0, sampleRate_);
    const ALuint buffers[2] = {firstBuffer_, secondBuffer_};
    alSourceQueueBuffers(source_, 2, buffers);
  }
  if (StopOnAlError()) return false;
  alSourcePlay(source_);
  return !StopOnAlError();
}

void JCSound::Stop() {
  JCSoundLock lock;
  if (HasAlContext() && source_ != 0) {
    RewindDecoder();
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    source_ = 0;
    --gLiveSources;
    if (!whole_) {
      // Deleted after the source, which has released them from its queue.
      if (firstBuffer_ != 0) alDeleteBuffers(1, &firstBuffer_);
      if (secondBuffer_ != 0) alDeleteBuffers(1, &secondBuffer_);
      firstBuffer_ = secondBuffer_ = 0;
    }
    DiscardAlError();
  }
  // Also for a sound that never got a source: otherwise it would stay marked
  // playing for good, never to get a source and never to let a playlist go on.
  playing_ = false;
  draining_ = false;
  queuedUnheard_ = false;
}

bool JCSound::Restart() {
  JCSoundLock lock;
  Stop();
  return Play();
}

bool JCSound::IsPlaying() const {
  JCSoundLock lock;
  if (!HasAlContext() || source_ == 0 || !playing_) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void JCSound::SetGain(float gain) {
  JCSoundLock lock;
  gain_ = gain;
  if (HasAlContext() && source_ != 0) {
    DiscardAlError();
    alSourcef(source_, AL_GAIN, gain);
    // A refused value (say, a negative gain) leaves the old gain; the error is
    // this call's own and must not be found later by another sound.
    DiscardAlError();
  }
}

bool JCSound::IsMarkedPlaying() const {
  JCSoundLock lock;
  return playing_;
}

bool JCSound::HasSource() const {
  JCSoundLock lock;
  return source_ != 0;
}

unsigned int JCSound::GetSource() const {
  JCSoundLock lock;
  return source_;
}

float JCSound::GetGain() const {
  JCSoundLock lock;
  return gain_;
}

void JCSound::SetLoop(bool loop) {
  JCSoundLock lock;
  loop_ = loop;
}

bool JCSound::IsLooping() const {
  JCSoundLock lock;
  return loop_;
}

void JCSound::SetStartDelay(float seconds) {
  JCSoundLock lock;
  startDelay_ = seconds;
}

int64_t JCSound::GetTotalSamples() const {
  JCSoundLock lock;  // the sound thread may be decoding
  if (!decoder_) return whole_ ? totalSamples_ : 0;
  return static_cast<int64_t>(ov_pcm_total(decoder_.get(), -1));
}

int JCSound::Refill(unsigned int buffer) {
  if (!decoder_) return kStatusLoadFailed;
  JCSoundLock lock;
  int filled = 0;
  int section = 0;
  while (filled < bufferSize_) {
    const long got = ov_read(decoder_.get(), decodeBuffer_.get() + filled, bufferSize_ - filled,
                             0 /* little-endian */, 2 /* 16-bit */, 1 /* signed */, &section);
    if (got == 0) break;
    if (got < 0) return static_cast<int>(got);
    filled += static_cast<int>(got);
  }
  if (buffer != 0 && HasAlContext()) {
    alBufferData(buffer, format_, decodeBuffer_.get(), filled, sampleRate_);
  }
  return filled;
}

void JCSound::Update(float dtSeconds) {
  JCSoundLock lock;
  if (startDelay_ > 0.0f) {
    startDelay_ -= dtSeconds;
    if (startDelay_ <= 0.0f) {
      startDelay_ = 0.0f;
      Play();
    }
    return;
  }
  if (!HasAlContext() || source_ == 0 || !playing_) return;
  DiscardAlError();
  if (whole_) {
    UpdateWhole();
  } else {
    UpdateStream(dtSeconds);
  }
}

void JCSound::UpdateStream(float dtSeconds) {
  if (draining_) {
    StopWhenPlayedOut();
    return;
  }
  switch (RefillPlayedBuffer()) {
    case StreamRefill::kStopped:
      return;
    case StreamRefill::kEnded:
      playTime_ += dtSeconds;
      return;
    case StreamRefill::kGoesOn:
      break;
  }
  if (!RestartStarvedSource()) return;
  playTime_ += dtSeconds;
}

void JCSound::StopWhenPlayedOut() {
  // The end of the stream is decoded; stop once the queue has played out.
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (StopOnAlError()) return;
  if (state != AL_PLAYING) Stop();
}

JCSound::StreamRefill JCSound::RefillPlayedBuffer() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  if (StopOnAlError()) return StreamRefill::kStopped;
  if (processed <= 0) return StreamRefill::kGoesOn;

  ALuint buffer = 0;
  alSourceUnqueueBuffers(source_, 1, &buffer);
  if (StopOnAlError()) return StreamRefill::kStopped;
  int bytes = Refill(buffer);
  if (bytes == 0) {
    RewindDecoder();
    // A looping stream goes on from its beginning in the same buffer, without a gap.
    if (loop_) bytes = Refill(buffer);
  }
  if (StopOnAlError()) return StreamRefill::kStopped;
  ALint state = AL_STOPPED;
  if (bytes > 0) {
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) queuedUnheard_ = true;
    alSourceQueueBuffers(source_, 1, &buffer);
    return StopOnAlError() ? StreamRefill::kStopped : StreamRefill::kGoesOn;
  }
  if (bytes == 0) {
    // The other buffer still holds the last chunk: let it play out. A source
    // found stopped here has played it already, unless it was queued while
    // the source stood still (the first pass skips the start).
    draining_ = true;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && queuedUnheard_) {
      alSourcePlay(source_);
      queuedUnheard_ = false;
    }
    return StopOnAlError() ? StreamRefill::kStopped : StreamRefill::kEnded;
  }
  // A decoding error leaves this buffer out of the queue; with none left
  // there is nothing more to hear.
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  if (StopOnAlError()) return StreamRefill::kStopped;
  if (queued == 0) {
    Stop();
    return StreamRefill::kStopped;
  }
  return StreamRefill::kGoesOn;
}

bool JCSound::RestartStarvedSource() {
  // A starved source (every queued buffer played before the refill) starts
  // again; not on the first pass, which has filled only one of the two buffers.
  if (!playing_ || playTime_ == 0.0f) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (StopOnAlError()) return false;
  if (state != AL_PLAYING) {
    alSourcePlay(source_);
    queuedUnheard_ = false;
    if (StopOnAlError()) return false;
  }
  return true;
}

void JCSound::UpdateWhole() {
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (StopOnAlError()) return;
  if (state == AL_PLAYING) return;
  // Finished by itself: release the source, and play again from the start when looping.
  Stop();
  if (loop_) Play();
}

bool JCSound::StopOnAlError() {
  if (alGetError() == AL_NO_ERROR) return false;
  Stop();
  return true;
}

void JCSound::RewindDecoder() {
  if (!decoder_) return;
  // The decoder is opened afresh on the same bytes rather than seeked: on a
  // damaged stream, libvorbisfile's seek can lead libogg to copy a negative
  // length (Debian's libogg 1.3.5, also from a plain C program). Opening again
  // reads only the headers. A stream that no longer opens plays no more.
  ov_clear(decoder_.get());
  *decoder_ = OggVorbis_File{};
  stream_.position = 0;
  if (ov_open_callbacks(&stream_, decoder_.get(), nullptr, 0, kMemoryCallbacks) != 0) decoder_.reset();
}

}  // namespace QOR
