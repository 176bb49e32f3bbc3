// Compiled into every test program: the environment the tests run in, so a
// program behaves the same under ctest, under the test command and when run by
// hand. Values already set by the caller win.
#include <cstdlib>

// The sanitizers ask for these before main runs.
extern "C" const char* __lsan_default_suppressions() {
  // D-Bus connections that SDL's video start-up opens and keeps for the process.
  return "leak:libdbus-1.so\n";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("ALSOFT_DRIVERS", "null", 0);        // no audio hardware: OpenAL's null device
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QOR_MESSAGE_BOX", "print", 0);      // message boxes go to stderr, nothing waits for a click
    setenv("QOR_TEST_SOURCE_DIR", QOR_TEST_SOURCE_DIR, 0);
    // The software GL driver draws on the calling thread alone: its worker
    // threads, still winding down while the leak checker stops every thread at
    // exit, now and then made the checker itself crash.
    setenv("LP_NUM_THREADS", "0", 0);
    // Its shader cache on disk runs a thread of its own that lives until the
    // process ends: the same crash of the checker, seen with that thread alone
    // left beside the main one.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // Programs a test starts (the game's binary) inherit the suppressions.
    setenv("LSAN_OPTIONS", "suppressions=" QOR_TEST_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 0);
  }
};

const TestEnvironment environment;

}  // namespace
