#pragma once

#include <cstddef>
#include <cstdint>

namespace QOR {

// A read-only stream over bytes the caller keeps alive (the repository's copy of
// an Ogg file); the decoder reads it through the callbacks below.
struct JCMemoryStream {
  const unsigned char* data = nullptr;  // not owned
  size_t size = 0;                      // bytes
  size_t position = 0;                  // always within [0, size]

  // Copies min(size x count, bytes left) into buffer and advances; answers the bytes copied.
  size_t Read(void* buffer, size_t size, size_t count);
  // origin 0: from the start, 1: from the position, 2: from the end. The new
  // position is clamped to the bytes, so no later read can run past them.
  // Answers 0, or -1 for any other origin (the position is then unchanged).
  int Seek(int64_t offset, int origin);
  long Tell() const;

  // The same, with the signatures the Ogg decoder expects of its callbacks.
  static size_t ReadCallback(void* buffer, size_t size, size_t count, void* stream);
  static int SeekCallback(void* stream, int64_t offset, int origin);
  static int CloseCallback(void* stream);
  static long TellCallback(void* stream);
};

}  // namespace QOR
