/*
 * Serves reads and seeks over bytes the caller owns, with one position that never leaves [0,
 * size]: Read copies from it and advances, and Seek moves it with clamping. The static callbacks
 * turn the decoder's opaque stream pointer back into the stream and forward each call; closing
 * releases nothing.
 */
#include "engine/media/sound/JCMemoryStream.h"

#include <cstring>
#include <limits>

namespace QOR {

size_t JCMemoryStream::Read(void* buffer, size_t itemSize, size_t count) {
  const size_t left = size - position;
  size_t wanted = 0;
  // itemSize × count may overflow size_t; such a request counts as unbounded, and the bytes left
  // then bound it. Example: 8 items of 4 bytes with 10 left gives wanted 32, copied 10, part of an
  // item.
  if (itemSize != 0 && count > std::numeric_limits<size_t>::max() / itemSize) {
    wanted = std::numeric_limits<size_t>::max();
  } else {
    wanted = itemSize * count;
  }
  const size_t copied = wanted < left ? wanted : left;
  if (copied > 0) std::memcpy(buffer, data + position, copied);
  position += copied;
  return copied;
}

int JCMemoryStream::Seek(int64_t offset, int origin) {
  int64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = static_cast<int64_t>(position); break;
    case 2: base = static_cast<int64_t>(size); break;
    default: return -1;
  }
  // Clamped to [0, size]; the comparisons are arranged so that no sum can overflow.
  const int64_t limit = static_cast<int64_t>(size);
  int64_t target = 0;
  if (offset >= 0) {
    // Example: size 100, base 90, offset 20: 20 > 100 − 90, so target is 100.
    target = offset > limit - base ? limit : base + offset;
  } else {
    target = offset < -base ? 0 : base + offset;  // -base cannot overflow: base >= 0
  }
  position = static_cast<size_t>(target);
  return 0;
}

long JCMemoryStream::Tell() const { return static_cast<long>(position); }

size_t JCMemoryStream::ReadCallback(void* buffer, size_t size, size_t count, void* stream) {
  return static_cast<JCMemoryStream*>(stream)->Read(buffer, size, count);
}

int JCMemoryStream::SeekCallback(void* stream, int64_t offset, int origin) {
  return static_cast<JCMemoryStream*>(stream)->Seek(offset, origin);
}

// The bytes belong to the caller, so there is nothing to free.
int JCMemoryStream::CloseCallback(void*) { return 0; }

long JCMemoryStream::TellCallback(void* stream) {
  return static_cast<const JCMemoryStream*>(stream)->Tell();
}

}  // namespace QOR
