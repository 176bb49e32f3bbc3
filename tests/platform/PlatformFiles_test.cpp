#include "engine/platform/PlatformFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using QOR::PlatformFiles;

namespace {

class PlatformFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qor_platform_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub" / "deeper");
    fs::create_directories(root_ / "other.dir");
    fs::create_directories(root_ / ".cache");
    for (const char* name : {"a.txt", "b.xml", "noext", "c.txt", ".hidden.txt"}) std::ofstream(root_ / name) << name;
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Path(const std::string& rel = "") const { return (root_ / rel).string(); }

  fs::path root_;
};

TEST_F(PlatformFilesTest, KindsOfPaths) {
  EXPECT_EQ(PlatformFiles::GetKind(Path("a.txt")), PlatformFiles::kFile);
  EXPECT_EQ(PlatformFiles::GetKind(Path("sub")), PlatformFiles::kFolder);
  EXPECT_EQ(PlatformFiles::GetKind(Path("missing")), PlatformFiles::kMissing);
  EXPECT_EQ(PlatformFiles::GetKind(""), PlatformFiles::kMissing);
}

TEST_F(PlatformFilesTest, MakesOneFolderAtATime) {
  EXPECT_TRUE(PlatformFiles::MakeFolder(Path("new")));
  EXPECT_EQ(PlatformFiles::GetKind(Path("new")), PlatformFiles::kFolder);
  EXPECT_TRUE(PlatformFiles::MakeFolder(Path("new")));  // already there
  EXPECT_FALSE(PlatformFiles::MakeFolder(Path("x/y")));  // parent missing
  EXPECT_FALSE(PlatformFiles::MakeFolder(Path("a.txt")));  // a file is in the way
}

// Regression: names beginning with "." were hidden from every listing, so such
// a data file or folder could never be found; only "." and ".." are left out.
TEST_F(PlatformFilesTest, ListsByPatternAndMode) {
  struct Case {
    const char* pattern;
    int mode;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"*.*", PlatformFiles::kFilesOnly, {".hidden.txt", "a.txt", "b.xml", "c.txt", "noext"}},
      {"*", PlatformFiles::kFilesOnly, {".hidden.txt", "a.txt", "b.xml", "c.txt", "noext"}},
      {"*.txt", PlatformFiles::kFilesOnly, {".hidden.txt", "a.txt", "c.txt"}},
      {"*.*", PlatformFiles::kFoldersOnly, {".cache", "other.dir", "sub"}},
      {"*.dir", PlatformFiles::kFoldersOnly, {"other.dir"}},
      {"*.*", 7, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    EXPECT_TRUE(PlatformFiles::ListFolder(Path(), c.pattern, c.mode, names)) << c.pattern;
    EXPECT_EQ(names, c.expected) << c.pattern << " mode " << c.mode;
  }
  std::vector<std::string> names{"kept"};
  EXPECT_FALSE(PlatformFiles::ListFolder(Path("missing"), "*", PlatformFiles::kFilesOnly, names));
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST_F(PlatformFilesTest, CurrentFolderRoundTrip) {
  const std::string before = PlatformFiles::GetCurrentFolder();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(PlatformFiles::SetCurrentFolder(Path("sub")));
  EXPECT_EQ(fs::path(PlatformFiles::GetCurrentFolder()), fs::canonical(root_ / "sub"));
  EXPECT_FALSE(PlatformFiles::SetCurrentFolder(Path("missing")));
  ASSERT_TRUE(PlatformFiles::SetCurrentFolder(before));
}

TEST_F(PlatformFilesTest, AppDataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(PlatformFiles::GetAppDataFolder(), "/tmp/xdg-data");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/someone/", 1);
  EXPECT_EQ(PlatformFiles::GetAppDataFolder(), "/home/someone/.local/share");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/other", 1);
  EXPECT_EQ(PlatformFiles::GetAppDataFolder(), "/home/other/.local/share");

  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(PlatformFilesTest, WriteFileReplacingSwapsInTheWholeFileOrNothing) {
  const std::string bytes("new\0bytes", 9);
  EXPECT_TRUE(PlatformFiles::WriteFileReplacing(Path("a.txt"), bytes.data(), bytes.size()));
  EXPECT_EQ(ReadAll(Path("a.txt")), bytes);
  EXPECT_TRUE(PlatformFiles::WriteFileReplacing(Path("fresh"), "x", 1));
  EXPECT_EQ(ReadAll(Path("fresh")), "x");
  // A leftover of a killed save is cleared by the next save of that file.
  std::ofstream(root_ / "fresh.tmp-AbC123") << "half";
  EXPECT_TRUE(PlatformFiles::WriteFileReplacing(Path("fresh"), "y", 1));
  EXPECT_FALSE(fs::exists(root_ / "fresh.tmp-AbC123"));
  // Failures keep what was there and leave no temporary file.
  EXPECT_FALSE(PlatformFiles::WriteFileReplacing(Path("missing/file"), "x", 1));
  EXPECT_FALSE(PlatformFiles::WriteFileReplacing(Path("sub"), "x", 1));
  EXPECT_TRUE(fs::is_directory(root_ / "sub" / "deeper"));
  EXPECT_FALSE(PlatformFiles::WriteFileReplacing("", "x", 1));
  for (const auto& entry : fs::directory_iterator(root_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(PlatformFilesTest, MoveFileNoReplaceNeverReplaces) {
  EXPECT_FALSE(PlatformFiles::MoveFileNoReplace(Path("a.txt"), Path("c.txt")));
  EXPECT_EQ(ReadAll(Path("a.txt")), "a.txt");
  EXPECT_EQ(ReadAll(Path("c.txt")), "c.txt");
  EXPECT_TRUE(PlatformFiles::MoveFileNoReplace(Path("a.txt"), Path("a.txt.aside")));
  EXPECT_FALSE(fs::exists(root_ / "a.txt"));
  EXPECT_EQ(ReadAll(Path("a.txt.aside")), "a.txt");
  EXPECT_FALSE(PlatformFiles::MoveFileNoReplace(Path("missing"), Path("other")));
}

}  // namespace
