#pragma once

namespace QOR {

// How the process's heap gives memory back to the operating system, kept here
// so that no layer above sees the C library's allocator header.
class PlatformMemory {
 public:
  // Once, at the start of the process, before other threads run. Large blocks
  // (a decoded picture, a sound's samples, a file read whole) are mapped apart
  // and returned the moment they are freed: by default the allocator learns
  // from the first such block freed to keep every later one of that size in
  // its heap, where the pages stay with the process after the free. Threads
  // share two heaps instead of one each, so pages freed by one thread do not
  // lie idle in a heap that no other thread allocates from.
  static void ReturnLargeBlocksWhenFreed();

  // Hands the free pages inside the heaps back to the operating system (what
  // a screen that has gone or a finished load left behind). Takes about a
  // millisecond; call it where the game already pauses to release resources.
  static void ReturnFreePages();
};

}  // namespace QOR
