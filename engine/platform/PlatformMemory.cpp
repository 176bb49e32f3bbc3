#include "engine/platform/PlatformMemory.h"

#include <malloc.h>

namespace QOR {

namespace {

// The C library's own starting threshold; fixing it stops the threshold from rising.
constexpr int kMapThresholdBytes = 128 * 1024;
constexpr int kHeapCount = 2;

}  // namespace

void PlatformMemory::ReturnLargeBlocksWhenFreed() {
  mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
  mallopt(M_ARENA_MAX, kHeapCount);
}

void PlatformMemory::ReturnFreePages() { malloc_trim(0); }

}  // namespace QOR
