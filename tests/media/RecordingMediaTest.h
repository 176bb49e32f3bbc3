#pragma once

// A renderer on the recording device and a repository, both published as the
// engine's for each test; for the media tests the repository holds one
// resource group of copies of fixture files, in a temporary data root per test
// suite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/testing/JCRecordingRenderer.h"

namespace QOR {

// The renderer on the recording device and an empty repository; a test adds
// the groups it reads.
class RecordingRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recording.Ok());
    repository = std::make_unique<JCResourceRepository>();
    Repository = repository.get();
  }
  void TearDown() override {
    Repository = nullptr;
    repository.reset();
    FrameTime = 0.0f;
  }

  // Draws through `draw` inside one frame; answers the device's draws of it.
  template <typename F>
  std::vector<struct JCRecordingDevice::Draw> Frame(F draw) {
    EXPECT_TRUE(recording.Frame(draw));
    return device->draws;
  }

  JCRecordingRenderer recording;
  JCRenderer* renderer = &recording.Renderer();
  JCRecordingDevice* device = recording.Device();
  std::unique_ptr<JCResourceRepository> repository;
};

class RecordingMediaTest : public RecordingRendererTest {
 protected:
  // For a suite's SetUpTestSuite: makes the data root with Resources/<group>
  // holding `files` from tests/media/fixtures/<fixtureDir> (every file there when
  // `files` is empty) and points the file system at it.
  static void StageGroup(const std::string& group, const std::string& fixtureDir,
                         std::initializer_list<const char*> files = {}) {
    namespace fs = std::filesystem;
    // CTest runs each case in its own process, several at once: the folder is
    // the process's own, so one case's teardown cannot remove another's files.
    root() = fs::temp_directory_path() /
             ("qor_media_test_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_suite()->name());
    stagedGroup() = group;
    const fs::path target = root() / "Resources" / group;
    fs::create_directories(target);
    const fs::path fixtures = fs::path(QOR_TEST_SOURCE_DIR) / "tests/media/fixtures" / fixtureDir;
    std::vector<fs::path> names(files.begin(), files.end());
    if (names.empty()) {
      for (const auto& entry : fs::directory_iterator(fixtures)) names.push_back(entry.path().filename());
    }
    for (const fs::path& name : names) {
      fs::copy_file(fixtures / name, target / name, fs::copy_options::overwrite_existing);
    }
    JCFileSystem::Instance().Init(root().string());
  }
  static void TearDownTestSuite() {
    std::error_code error;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
    std::filesystem::remove_all(root(), error);
  }
  static std::filesystem::path& root() {
    static std::filesystem::path path;
    return path;
  }
  static std::string& stagedGroup() {
    static std::string group;
    return group;
  }

  void SetUp() override {
    RecordingRendererTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(repository->AddGroup(stagedGroup()), 1);
  }
};

// The "fonts" group over every font fixture, for the font, cursor and particle tests.
class FontMediaTest : public RecordingMediaTest {
 protected:
  static void SetUpTestSuite() { StageGroup("fonts", "fonts"); }
};

}  // namespace QOR
