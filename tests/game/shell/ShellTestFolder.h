/*
 * Gives each test its own empty folder under the system temporary directory, plus whole-file
 * binary Read and Write helpers for files in it.
 */
#pragma once

// A fresh temporary folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace qor_test {

class TempFolder {
 public:
  TempFolder() {
    // Outside a running test current_test_info() is null, so the name falls back to "test"; the
    // random suffix keeps folders of the same test name apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("qor_shell_" + std::string(info ? info->name() : "test") + "_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // Owner permissions are restored first so a folder a test made unreadable or unwritable can
    // still be removed; the error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Path(const std::string& relative = "") const { return (path_ / relative).string(); }
  std::string Folder() const { return path_.string() + "/"; }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qor_test
