// What the benchmarks that start programs share: the desktop's solitaire game
// they compare the game with, and folders of their own for each program.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace QOR {

// The desktop's solitaire game ("sol"), or empty when it is not installed.
inline std::string DesktopGamePath() {
  for (const char* folder : {"/usr/games/", "/usr/bin/"}) {
    const std::string path = std::string(folder) + "sol";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// Folders of their own for a program a benchmark starts: the game's save and
// run-time folders (a new player), and for a desktop program also its home,
// settings and cache folders, so nothing of the user's is read or written.
// The environment is set while the object lives and put back after, so a
// program started later (the bare window) sees the benchmark's own.
class FreshFolders {
 public:
  enum class Kind { Game, Desktop };

  explicit FreshFolders(Kind kind = Kind::Game) {
    char pattern[] = "/tmp/qor_bench.XXXXXX";
    if (!mkdtemp(pattern)) return;
    root_ = pattern;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(root_ / "data", error);
    fs::create_directories(root_ / "run", error);
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace, error);
    Set("XDG_DATA_HOME", root_ / "data");
    Set("XDG_RUNTIME_DIR", root_ / "run");
    if (kind == Kind::Desktop) {
      // The shader cache stays the one every other side uses, so the sides
      // start in the same cache state.
      if (!getenv("MESA_SHADER_CACHE_DIR")) Set("MESA_SHADER_CACHE_DIR", ShaderCache());
      fs::create_directories(root_ / "config", error);
      fs::create_directories(root_ / "cache", error);
      Set("HOME", root_);
      Set("XDG_CONFIG_HOME", root_ / "config");
      Set("XDG_CACHE_HOME", root_ / "cache");
    }
  }
  ~FreshFolders() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code error;
    if (!root_.empty()) std::filesystem::remove_all(root_, error);
  }
  FreshFolders(const FreshFolders&) = delete;
  FreshFolders& operator=(const FreshFolders&) = delete;

  bool Made() const { return !root_.empty(); }

 private:
  void Set(const std::string& name, const std::filesystem::path& value) {
    if (!saved_.count(name)) {
      const char* old = getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name.c_str(), value.c_str(), 1);
  }
  // Where Mesa keeps its shader cache for a program of this environment.
  static std::filesystem::path ShaderCache() {
    if (const char* cache = getenv("XDG_CACHE_HOME"); cache && *cache) {
      return std::filesystem::path(cache) / "mesa_shader_cache";
    }
    const char* home = getenv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".cache" / "mesa_shader_cache";
  }

  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace QOR
