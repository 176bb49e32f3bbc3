#pragma once

// The folder and environment of one run of the game's binary in a test: a
// copy of the shipped tree, a save folder and a run-time folder of its own
// (the game is single-instance per run-time folder), its own X display, no
// sound device, message boxes on standard error and the leak suppressions.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/ChildProcess.h"
#include "tests/support/LeakCheckOptions.h"

#include "game/testing/gcTestEdition.h"

namespace QOR::test {

// A file's whole content; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes `root` hold a copy of Resources/ and a run-time folder that only its
// owner may enter, as the run-time folder must be.
inline void PrepareGameFolder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
}

// A new folder below the temporary one, prepared as above.
inline std::filesystem::path MakeGameFolder(const std::string& prefix) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device{}()));
  PrepareGameFolder(root);
  return root;
}

// The game's environment for a folder made above, on `display`; `extra`
// adds variables or replaces these.
inline std::vector<std::string> GameEnvironment(const std::filesystem::path& root, const std::string& display,
                                                const std::map<std::string, std::string>& extra = {}) {
  std::map<std::string, std::string> changes = {
      {"DISPLAY", display},
      {"XAUTHORITY", ""},
      {"XDG_DATA_HOME", (root / "home").string()},
      {"XDG_RUNTIME_DIR", (root / "run").string()},
      {"ALSOFT_DRIVERS", "null"},
      {"SDL_AUDIODRIVER", "dummy"},
      {"QOR_MESSAGE_BOX", "print"},
      // The software GL driver without its worker and shader-cache threads:
      // the leak checker stops every thread at exit and now and then crashed
      // on them.
      {"LP_NUM_THREADS", "0"},
      {"MESA_SHADER_CACHE_DISABLE", "true"},
      {"LSAN_OPTIONS", QOR_LSAN_OPTIONS}};
  for (const auto& [name, value] : extra) changes[name] = value;
  return ChildProcess::Environment(changes);
}

// Makes the copied tree the given edition ("pair", "chain", "bowling"); false
// when its game.plist names none.
inline bool SetGameEdition(const std::filesystem::path& root, const std::string& edition) {
  return SetTestEdition(root / "Resources", edition);
}

}  // namespace QOR::test
