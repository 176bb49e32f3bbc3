#pragma once

// What the harnesses share: a data root in a temporary folder (readers that
// take a path or a repository key get their input as a file there), a renderer
// on the recording device, and a fresh repository per input.
//
// The file system makes Resources/ of the data root the process's current
// folder, so fuzz.sh hands libFuzzer absolute paths only.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/testing/JCRecordingRenderer.h"

namespace qorfuzz {

namespace fs = std::filesystem;

// Sound and message boxes stay quiet and never wait: the same settings as the tests.
inline void QuietEnvironment() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QOR_MESSAGE_BOX", "print", 0);
}

inline fs::path SourceFile(const std::string& relative) { return fs::path(QOR_SOURCE_DIR) / relative; }

// <temp>/qor_fuzz_<pid>, the folder of this process's files (fuzz.sh removes
// the one of a crashed process by that name): emptied when made, removed with
// the object. A static one is removed at a normal exit by its destructor, while
// its path lives (an exit handler registered while it was being made would run
// after it is destroyed).
class ProcessFolder {
 public:
  ProcessFolder() : path_(fs::temp_directory_path() / ("qor_fuzz_" + std::to_string(getpid()))) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);  // left by an earlier process of this id that crashed
  }
  ~ProcessFolder() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);  // the file system made a folder of it current
    fs::remove_all(path_, ignored);
  }
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The data root of this process: <temp>/qor_fuzz_<pid>/Resources, made on the
// first call and removed at a normal exit.
class DataRoot {
 public:
  static DataRoot& Get() {
    static DataRoot root;
    return root;
  }

  // Resources/<relative>; the folder it lies in is made when missing.
  fs::path Write(const std::string& relative, const uint8_t* data, size_t size) {
    const fs::path path = resources_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
  }

  const fs::path& Resources() const { return resources_; }

 private:
  DataRoot() {
    QuietEnvironment();
    resources_ = root_.Path() / "Resources";
    fs::create_directories(resources_);
    // The shipped data tree, so that keys in the inputs ("data/share/font
    // font_small.png") name real textures, fonts and sounds.
    fs::create_directory_symlink(SourceFile("Resources/data"), resources_ / "data");
    QOR::JCFileSystem::Instance().Init(root_.Path().string());
  }

  ProcessFolder root_;
  fs::path resources_;
};

// The renderer on the recording device, made once per process (the renderer
// is the repository's texture store and QOR::Renderer). A harness draws through
// its Frame, which keeps one frame's draws at the most.
inline QOR::JCRecordingRenderer& Recording() {
  static QOR::JCRecordingRenderer recording;
  if (!recording.Ok()) std::abort();
  return recording;
}

// Frames of a window manager, a twentieth of a second each: the pointer moved
// (and, with `click`, pressed and released) where it stands, the windows
// updated, then drawn in a frame of the recording renderer.
inline void WindowFrames(QOR::JCWindowManager& manager, int count, bool click = true) {
  QOR::FrameTime = 0.05f;
  for (int i = 0; i < count; ++i) {
    manager.OnPointerMove();
    if (click) {
      manager.OnPointerDown(1);
      manager.OnPointerUp(1);
    }
    manager.Update();
    Recording().Frame([&] { manager.Draw(); });
  }
}

// Every folder of the shipped tree that holds files, as group names ("data/share/font").
inline const std::vector<std::string>& ShippedGroups() {
  static const std::vector<std::string> groups = [] {
    std::vector<std::string> found;
    const fs::path resources = SourceFile("Resources");
    for (const auto& entry : fs::recursive_directory_iterator(resources / "data")) {
      if (!entry.is_directory()) continue;
      for (const auto& inner : fs::directory_iterator(entry.path())) {
        if (inner.is_regular_file()) {
          found.push_back(fs::relative(entry.path(), resources).generic_string());
          break;
        }
      }
    }
    return found;
  }();
  return groups;
}

// A repository over the group folders named, published as QOR::Repository for
// the life of the object: a new one per input, or, with the shipped tree, one
// per process (see ShippedRepository) from which the named groups are removed
// again, and everything unused released, at the end of the input.
class ScopedRepository {
 public:
  explicit ScopedRepository(std::initializer_list<const char*> groups, bool withShippedTree = false)
      : groups_(groups.begin(), groups.end()) {
    DataRoot::Get();
    if (withShippedTree) {
      repository_ = &ShippedRepository();
    } else {
      own_ = std::make_unique<QOR::JCResourceRepository>();
      repository_ = own_.get();
    }
    for (const std::string& group : groups_) repository_->AddGroup(group);
    QOR::Repository = repository_;
  }
  ~ScopedRepository() {
    for (const std::string& group : groups_) repository_->RemoveGroup(group);
    repository_->ReleaseUnused();
    QOR::Repository = nullptr;
  }
  ScopedRepository(const ScopedRepository&) = delete;
  ScopedRepository& operator=(const ScopedRepository&) = delete;

  QOR::JCResourceRepository* operator->() { return repository_; }
  QOR::JCResourceRepository& Get() { return *repository_; }

 private:
  // Every group of the shipped tree, with each of its pictures held as a
  // texture for the whole run (as after the game's loading screen), so that an
  // input naming one does not decode it again.
  static QOR::JCResourceRepository& ShippedRepository() {
    static std::unique_ptr<QOR::JCResourceRepository> shipped = [] {
      Recording();
      auto made = std::make_unique<QOR::JCResourceRepository>();
      for (const std::string& group : ShippedGroups()) {
        made->AddGroup(group);
        for (const auto& entry : fs::directory_iterator(SourceFile("Resources") / group)) {
          if (entry.path().extension() == ".png") made->AcquireTexture(group + " " + entry.path().filename().string());
        }
      }
      return made;
    }();
    return *shipped;
  }

  std::vector<std::string> groups_;
  std::unique_ptr<QOR::JCResourceRepository> own_;
  QOR::JCResourceRepository* repository_ = nullptr;
};

// The input as text: pugixml and the text readers want a terminating zero.
inline std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Wide texts the drawing code meets: plain, new lines, characters outside the
// glyphs, the largest code points, and an empty one.
inline const std::vector<std::wstring>& SampleTexts() {
  static const std::vector<std::wstring> texts = {L"Score: 12345",
                                                  L"two\nlines\n",
                                                  L"\x00e9\x4e2d\x263a?",
                                                  std::wstring(1, static_cast<wchar_t>(0x10FFFF)),
                                                  L"",
                                                  std::wstring(700, L'W')};
  return texts;
}

}  // namespace qorfuzz
