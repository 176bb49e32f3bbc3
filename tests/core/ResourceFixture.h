/*
 * Gives each test a private, writable copy of the fixture Resources tree. The constructor builds a
 * temp folder name from the running suite, the test and a random number, clears and fills that
 * folder, then initialises the engine's file system on it; the destructor removes it. Path and
 * Write reach files in the copy, while FixturePath points into the untouched source tree.
 */
#pragma once

// A working folder for file-layer and repository tests: a fresh temporary copy
// of tests/core/fixtures/Resources (made by fixtures/make_fixtures.sh), with the
// engine's path set pointed at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/core/JCFileSystem.h"

namespace qor_test {

class ResourceFolder {
 public:
  ResourceFolder() {
    namespace fs = std::filesystem;
    // current_test_info is null outside a running test, so the name falls back to "suite" and
    // "test".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    working_ = fs::temp_directory_path() /
               ("qor_res_" + std::string(info ? info->test_suite_name() : "suite") + "_" +
                std::string(info ? info->name() : "test") + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(working_);
    fs::create_directories(working_);
    fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "tests/core/fixtures/Resources", working_ / "Resources",
             fs::copy_options::recursive);
    QOR::JCFileSystem::Instance().Init(working_.string());
  }
  ~ResourceFolder() {
    std::error_code ignored;
    // Moves the current directory out first, in case it lies inside the folder being removed;
    // error codes keep the destructor from throwing.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(working_, ignored);
  }

  // A path below the copied resources folder.
  std::string Path(const std::string& relative) const { return (working_ / "Resources" / relative).string(); }
  std::string Working() const { return working_.string(); }

  void Write(const std::string& relative, const std::string& content) const {
    // Binary mode keeps the bytes exact; the stream truncates any existing file, and the parent
    // folder must already exist.
    std::ofstream(Path(relative), std::ios::binary) << content;
  }

 private:
  std::filesystem::path working_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string FixturePath(const std::string& relative) {
  return std::string(QOR_TEST_SOURCE_DIR) + "/tests/core/fixtures/Resources/" + relative;
}

}  // namespace qor_test
