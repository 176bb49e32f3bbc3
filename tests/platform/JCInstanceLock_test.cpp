#include "engine/platform/JCInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace QOR {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("qor-lock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    hadPrevious_ = previous != nullptr;
    if (previous) previous_ = previous;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (hadPrevious_) {
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::string previous_;
  bool hadPrevious_ = false;
};

TEST_F(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  JCInstanceLock first;
  JCInstanceLock second;
  EXPECT_TRUE(first.Acquire("TarniskSolitaire"));
  EXPECT_TRUE(first.Acquire("TarniskSolitaire"));  // held already
  EXPECT_FALSE(second.Acquire("TarniskSolitaire"));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_TRUE(std::filesystem::exists(folder_ / "TarniskSolitaire.lock"));
  first.Release();
  EXPECT_TRUE(second.Acquire("TarniskSolitaire"));
}

// Regression: the check was "open, then create", two steps another instance
// could slip between, and a stale lock could survive its holder. Now it is one
// atomic try whose lock dies with the holder's descriptor.
TEST_F(InstanceLockTest, TheLockGoesWithItsHolder) {
  JCInstanceLock other;
  {
    JCInstanceLock holder;
    ASSERT_TRUE(holder.Acquire("game"));
    EXPECT_FALSE(other.Acquire("game"));
  }
  EXPECT_TRUE(other.Acquire("game"));
}

TEST_F(InstanceLockTest, NamesThatAreNotPlainFileNamesAreRefused) {
  JCInstanceLock lock;
  for (const char* name : {"", ".", "..", "a/b", "../escape"}) EXPECT_FALSE(lock.Acquire(name)) << name;
  EXPECT_EQ(JCInstanceLock::LockFilePath("x"), (folder_ / "x.lock").string());
}

// Regression: without a runtime folder the lock file lay in the temporary
// folder under the same name for every user, so one user's file (mode 0600,
// left behind) kept everyone else from ever starting the game.
TEST_F(InstanceLockTest, TheSharedTemporaryFolderHoldsOneLockFilePerUser) {
  const char* previousTmp = std::getenv("TMPDIR");
  const std::string savedTmp = previousTmp ? previousTmp : "";
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", folder_.c_str(), 1);
  // Another user's lock file that this user cannot open (a folder stands in for
  // it, as tests may run with every permission).
  std::filesystem::create_directory(folder_ / "game.lock");

  const std::filesystem::path path = JCInstanceLock::LockFilePath("game");
  JCInstanceLock lock;
  EXPECT_TRUE(lock.Acquire("game"));
  EXPECT_EQ(path.parent_path(), folder_);
  EXPECT_NE(path.filename(), "game.lock");
  EXPECT_EQ(path.extension(), ".lock");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));

  if (previousTmp) {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace QOR
