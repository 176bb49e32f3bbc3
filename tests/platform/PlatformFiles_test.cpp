#include "engine/platform/PlatformFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

// A players file kept behind a link (on another disk, in a synchronised
// folder): the save replaces the file the link points to and the link stays.
TEST_F(PlatformFilesTest, WriteFileReplacingThroughALinkKeepsTheLink) {
  struct Case {
    const char* link;     // the path the game writes
    const char* points;   // what the link holds
    const char* target;   // the file that must receive the bytes
  };
  const Case cases[] = {
      {"abs.xml", nullptr, "sub/abs_target.xml"},  // null: the target's absolute path
      {"rel.xml", "sub/rel_target.xml", "sub/rel_target.xml"},
      {"sub/up.xml", "../up_target.xml", "up_target.xml"},
      {"chain.xml", "rel.xml", "sub/rel_target.xml"},   // a link to a link
      {"dangling.xml", "sub/deeper/new.xml", "sub/deeper/new.xml"},  // its file is not there yet
  };
  for (const Case& c : cases) {
    const std::string points = c.points ? std::string(c.points) : Path(c.target);
    if (std::string(c.link) != "dangling.xml" && !fs::exists(root_ / c.target)) {
      std::ofstream(root_ / c.target) << "old";
    }
    fs::create_symlink(points, root_ / c.link);
  }
  for (const Case& c : cases) {
    const std::string bytes = std::string("new for ") + c.link;
    PlatformFiles::Fault fault = PlatformFiles::kFaultOther;
    ASSERT_TRUE(PlatformFiles::WriteFileReplacing(Path(c.link), bytes.data(), bytes.size(), &fault)) << c.link;
    EXPECT_EQ(fault, PlatformFiles::kFaultNone) << c.link;
    EXPECT_TRUE(fs::is_symlink(root_ / c.link)) << c.link << ": the link was replaced by a file";
    EXPECT_EQ(ReadAll(Path(c.target)), bytes) << c.link;
    EXPECT_EQ(ReadAll(Path(c.link)), bytes) << c.link;
  }
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  // A loop of links names no file: refused, nothing written.
  fs::create_symlink("loop_b", root_ / "loop_a");
  fs::create_symlink("loop_a", root_ / "loop_b");
  PlatformFiles::Fault fault = PlatformFiles::kFaultNone;
  EXPECT_FALSE(PlatformFiles::WriteFileReplacing(Path("loop_a"), "x", 1, &fault));
  EXPECT_EQ(fault, PlatformFiles::kFaultLinkLoop);
  EXPECT_TRUE(fs::is_symlink(root_ / "loop_a"));
}

// Where a write goes, as a player is told: the file at the end of the links,
// in its folder as the system finds it (no "..", no links in it).
TEST_F(PlatformFilesTest, ResolveLinksNamesWhereAWriteGoes) {
  fs::create_directories(root_ / "save");
  fs::create_directories(root_ / "elsewhere");
  fs::create_symlink("../elsewhere/players.xml", root_ / "save" / "relative.xml");
  fs::create_symlink(root_ / "gone" / "players.xml", root_ / "save" / "dangling.xml");
  fs::create_symlink("loop_b", root_ / "save" / "loop_a");
  fs::create_symlink("loop_a", root_ / "save" / "loop_b");
  const std::string real = fs::canonical(root_).string();
  const struct {
    const char* path;
    std::string resolved;
    PlatformFiles::Fault fault;
  } cases[] = {
      {"save/plain.xml", Path("save/plain.xml"), PlatformFiles::kFaultNone},  // no link: the path as given
      {"save/relative.xml", real + "/elsewhere/players.xml", PlatformFiles::kFaultNone},
      {"save/dangling.xml", (root_ / "gone" / "players.xml").string(), PlatformFiles::kFaultNone},
      {"save/loop_a", "", PlatformFiles::kFaultLinkLoop},
  };
  for (const auto& c : cases) {
    PlatformFiles::Fault fault = PlatformFiles::kFaultOther;
    EXPECT_EQ(PlatformFiles::ResolveLinks(Path(c.path), &fault), c.resolved) << c.path;
    EXPECT_EQ(fault, c.fault) << c.path;
  }
}

// Why a write failed, as the game tells the player.
TEST_F(PlatformFilesTest, WriteFileReplacingSaysWhyItFailed) {
  struct Case {
    const char* path;
    PlatformFiles::Fault fault;
  };
  const Case cases[] = {
      {"missing/file", PlatformFiles::kFaultNoFolder},
      {"a.txt/file", PlatformFiles::kFaultNotAFolder},  // a file where the folder should be
      {"sub", PlatformFiles::kFaultIsAFolder},           // a folder where the file should be
  };
  for (const Case& c : cases) {
    PlatformFiles::Fault fault = PlatformFiles::kFaultNone;
    EXPECT_FALSE(PlatformFiles::WriteFileReplacing(Path(c.path), "x", 1, &fault)) << c.path;
    EXPECT_EQ(fault, c.fault) << c.path;
  }
  PlatformFiles::Fault fault = PlatformFiles::kFaultNone;
  EXPECT_FALSE(PlatformFiles::MakeFolder(Path("a.txt"), &fault));
  EXPECT_EQ(fault, PlatformFiles::kFaultNotAFolder);
  EXPECT_FALSE(PlatformFiles::MakeFolder(Path("x/y"), &fault));
  EXPECT_EQ(fault, PlatformFiles::kFaultNoFolder);
}

// Under a file-size limit a write past it fails like a full disk: the process
// goes on, the old file stays whole and no temporary file is left.
TEST_F(PlatformFilesTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  PlatformFiles::TreatFileSizeLimitAsWriteError();
  rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string big(4096, 'n');
  PlatformFiles::Fault fault = PlatformFiles::kFaultNone;
  const bool written = PlatformFiles::WriteFileReplacing(Path("a.txt"), big.data(), big.size(), &fault);
  const bool small = PlatformFiles::WriteFileReplacing(Path("b.xml"), "small", 5);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_FALSE(written);
  EXPECT_EQ(fault, PlatformFiles::kFaultTooLarge);
  EXPECT_EQ(ReadAll(Path("a.txt")), "a.txt");
  EXPECT_TRUE(small);
  EXPECT_EQ(ReadAll(Path("b.xml")), "small");
  for (const auto& entry : fs::directory_iterator(root_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// Only a regular file is read: a folder or a pipe in its place is refused at
// once (a folder's reported size is no length to allocate, a pipe would wait).
TEST_F(PlatformFilesTest, ReadRegularFileRefusesWhatIsNoFile) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_symlink("a.txt", root_ / "link.txt");
  struct Case {
    const char* path;
    bool read;
    const char* bytes;
    PlatformFiles::Fault fault;
  };
  const Case cases[] = {
      {"a.txt", true, "a.txt", PlatformFiles::kFaultNone},
      {"link.txt", true, "a.txt", PlatformFiles::kFaultNone},
      {"sub", false, "", PlatformFiles::kFaultIsAFolder},
      {"pipe", false, "", PlatformFiles::kFaultIsAFolder},
      {"missing", false, "", PlatformFiles::kFaultNoFolder},
  };
  for (const Case& c : cases) {
    std::string bytes = "stale";
    PlatformFiles::Fault fault = PlatformFiles::kFaultOther;
    EXPECT_EQ(PlatformFiles::ReadRegularFile(Path(c.path), bytes, &fault), c.read) << c.path;
    EXPECT_EQ(bytes, c.bytes) << c.path;
    EXPECT_EQ(fault, c.fault) << c.path;
  }
}

// An unreadable players file may be a folder or a link: it is moved aside as
// it is, never replacing anything.
TEST_F(PlatformFilesTest, MoveFileNoReplaceMovesFoldersAndLinks) {
  EXPECT_TRUE(PlatformFiles::MoveFileNoReplace(Path("sub"), Path("sub.aside")));
  EXPECT_TRUE(fs::is_directory(root_ / "sub.aside" / "deeper"));
  EXPECT_FALSE(fs::exists(root_ / "sub"));
  EXPECT_FALSE(PlatformFiles::MoveFileNoReplace(Path("sub.aside"), Path("other.dir")));
  EXPECT_TRUE(fs::is_directory(root_ / "sub.aside"));
  fs::create_symlink("a.txt", root_ / "link.txt");
  EXPECT_TRUE(PlatformFiles::MoveFileNoReplace(Path("link.txt"), Path("link.txt.aside")));
  EXPECT_TRUE(fs::is_symlink(root_ / "link.txt.aside"));
  EXPECT_EQ(ReadAll(Path("a.txt")), "a.txt");
}

}  // namespace
