#pragma once

// The leak checker's options for every test program and every program a test
// starts (the game's binary).
//
// The checker's record of each thread's dynamic thread-local blocks, which it
// scans at exit, comes from watching __tls_get_addr. For a block of a library
// loaded later (the software GL driver's compiler library, on the first
// shader it builds) the runtime guesses the block's bounds from the 16 bytes
// before it; when malloc happens to hand the block out 16 bytes into a page,
// those bytes are the allocator's own chunk header, the guessed range is
// garbage (from address 0x11ea, 96 GiB long) and the checker crashes reading
// it at exit, failing a test that passed. The blocks need no such record: the
// dynamic linker allocates them, and the checker already counts what it
// allocates as reachable and scans it.
#define QOR_LSAN_TLS_OPTIONS "intercept_tls_get_addr=0"

// D-Bus connections that SDL's video start-up opens and keeps for the process
// are suppressed by this file (test programs carry the same built in).
#define QOR_LSAN_OPTIONS \
  "suppressions=" QOR_TEST_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0:" QOR_LSAN_TLS_OPTIONS
