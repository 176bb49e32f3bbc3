// Compiled into every test program: the environment the tests run in, so a
// program behaves the same under ctest, under the test command and when run by
// hand. Values already set by the caller win, except the folders below.
//
// Each test process gets folders of its own for HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and TMPDIR, whatever the
// caller's are: made only for its owner and removed when the process ends.
// No test, nor a game it starts, can then reach a player's saves, single-copy
// lock or run-time folder, even one that forgets to give its own. Tests whose
// processes must share those folders (a second copy of the game refused)
// pass the same ones to both explicitly.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/LeakCheckOptions.h"

// The sanitizers ask for these before main runs.
extern "C" const char* __lsan_default_suppressions() {
  // D-Bus connections that SDL's video start-up opens and keeps for the process.
  return "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() { return QOR_LSAN_TLS_OPTIONS; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

class PrivateFolders {
 public:
  PrivateFolders() : owner_(getpid()) {
    const char* caller = std::getenv("TMPDIR");
    std::string pattern = std::string(caller && *caller ? caller : "/tmp") + "/qor_testenv_XXXXXX";
    if (!mkdtemp(pattern.data())) {
      pattern = "/tmp/qor_testenv_XXXXXX";
      if (!mkdtemp(pattern.data())) {
        std::perror("test environment: no private folder");
        std::abort();
      }
    }
    root_ = pattern;  // mkdtemp makes it 0700
    const struct {
      const char* variable;
      const char* folder;
    } kFolders[] = {{"HOME", "home"},         {"XDG_DATA_HOME", "home/.local/share"},
                    {"XDG_CONFIG_HOME", "home/.config"}, {"XDG_CACHE_HOME", "home/.cache"},
                    {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"}};
    for (const auto& entry : kFolders) {
      const std::string path = root_ + "/" + entry.folder;
      std::error_code error;
      std::filesystem::create_directories(path, error);
      if (error || chmod(path.c_str(), 0700) != 0) {
        std::fprintf(stderr, "test environment: %s cannot be made\n", path.c_str());
        std::abort();
      }
      setenv(entry.variable, path.c_str(), 1);
    }
  }
  // Only the process that made them removes them: a child forked by a test
  // that returns through exit() leaves them to its parent.
  ~PrivateFolders() {
    if (getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  pid_t owner_;
  std::string root_;
};

// Before any test's own static objects, which may read the folders.
__attribute__((init_priority(200))) const PrivateFolders folders;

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
    // Programs a test starts (the game's binary) inherit the leak checker's options.
    setenv("LSAN_OPTIONS", QOR_LSAN_OPTIONS, 0);
  }
};

const TestEnvironment environment;

}  // namespace
