#include "engine/platform/JCInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace QOR {
namespace {

namespace fs = std::filesystem;
using Result = JCInstanceLock::Result;

// The real user id of this process, as the kernel reports it.
std::string UserId() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Uid:", 0) == 0) {
      std::istringstream fields(line.substr(4));
      std::string real;
      fields >> real;
      return real;
    }
  }
  return "";
}

// Sets an environment variable for one scope (unset when value is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Every test gets its own runtime folder and its own stand-in for the shared
// temporary folder.
class InstanceLockTest : public ::testing::Test {
 protected:
  InstanceLockTest()
      : root_(fs::temp_directory_path() /
              ("qor-lock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        runtime_(root_ / "runtime"),
        shared_(root_ / "shared"),
        runtimeEnv_("XDG_RUNTIME_DIR", runtime_.c_str()),
        tmpEnv_("TMPDIR", shared_.c_str()) {
    fs::remove_all(root_);
    fs::create_directories(runtime_);
    fs::create_directories(shared_);
    fs::permissions(runtime_, fs::perms::owner_all);
    // Like /tmp: everybody may write, only the owner may remove.
    fs::permissions(shared_, fs::perms::all | fs::perms::sticky_bit);
  }
  ~InstanceLockTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root_;
  fs::path runtime_;
  fs::path shared_;
  ScopedEnv runtimeEnv_;
  ScopedEnv tmpEnv_;
};

TEST_F(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  JCInstanceLock first;
  JCInstanceLock second;
  EXPECT_EQ(first.Acquire("TarniskSolitaire"), Result::kAcquired);
  EXPECT_EQ(first.Acquire("TarniskSolitaire"), Result::kAcquired);  // held already
  EXPECT_EQ(second.Acquire("TarniskSolitaire"), Result::kHeldElsewhere);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(second.GetPath(), "");
  EXPECT_EQ(fs::path(first.GetPath()), runtime_ / "TarniskSolitaire.lock");
  EXPECT_TRUE(fs::is_regular_file(runtime_ / "TarniskSolitaire.lock"));
  first.Release();
  EXPECT_EQ(second.Acquire("TarniskSolitaire"), Result::kAcquired);
}

// Regression: the check was "open, then create", two steps another instance
// could slip between, and a stale lock could survive its holder. Now it is one
// atomic try whose lock dies with the holder's descriptor.
TEST_F(InstanceLockTest, TheLockGoesWithItsHolder) {
  JCInstanceLock other;
  {
    JCInstanceLock holder;
    ASSERT_EQ(holder.Acquire("game"), Result::kAcquired);
    EXPECT_EQ(other.Acquire("game"), Result::kHeldElsewhere);
  }
  EXPECT_EQ(other.Acquire("game"), Result::kAcquired);
}

TEST_F(InstanceLockTest, NamesThatAreNotPlainFileNamesAreRefused) {
  JCInstanceLock lock;
  for (const char* name : {"", ".", "..", "a/b", "../escape"}) {
    EXPECT_EQ(lock.Acquire(name), Result::kUnavailable) << name;
    EXPECT_FALSE(lock.IsHeld()) << name;
  }
}

// Regression: a lock file that could not be made (a runtime folder named but
// missing, another user's file in the shared temporary folder) answered the
// same as a lock held by another instance, so the game refused to start though
// nobody ran it. Now the lock file lives only in a folder of the user's own,
// and only a lock somebody holds refuses.
TEST_F(InstanceLockTest, OnlyALockSomebodyHoldsRefuses) {
  struct Case {
    const char* what;
    bool runtimeSet;
    bool runtimeMissing;
    bool runtimeWritableByOthers;
    bool strangerFileAtSharedName;  // another user's file in the shared folder
  };
  const Case cases[] = {
      {"runtime folder set but missing", true, true, false, false},
      {"runtime folder unset", false, false, false, false},
      {"runtime folder writable by others", true, false, true, false},
      {"another user's file in the shared temporary folder", false, false, false, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(shared_);
    fs::permissions(shared_, fs::perms::all | fs::perms::sticky_bit);
    if (!c.runtimeMissing) {
      fs::create_directories(runtime_);
      fs::permissions(runtime_, c.runtimeWritableByOthers ? fs::perms::all : fs::perms::owner_all);
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeSet ? runtime_.c_str() : nullptr);
    if (c.strangerFileAtSharedName) {
      // Files another user made there first under the names a lock file had in
      // the shared folder; this user cannot open them (folders stand in for
      // such files, as tests may run with every permission).
      fs::create_directory(shared_ / "game.lock");
      fs::create_directory(shared_ / ("game-" + UserId() + ".lock"));
    }

    JCInstanceLock first;
    JCInstanceLock second;
    EXPECT_EQ(first.Acquire("game"), Result::kAcquired) << c.what;
    EXPECT_TRUE(first.IsHeld()) << c.what;
    EXPECT_TRUE(fs::is_regular_file(first.GetPath())) << c.what;
    const bool inRuntime = fs::path(first.GetPath()).parent_path() == runtime_;
    EXPECT_EQ(inRuntime, c.runtimeSet && !c.runtimeMissing && !c.runtimeWritableByOthers) << c.what;
    if (!inRuntime) {
      // The user's own folder in the shared one, which nobody else may write.
      const fs::path own = fs::path(first.GetPath()).parent_path();
      EXPECT_EQ(own.parent_path(), shared_) << c.what;
      EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all) << c.what;
    }
    // The fallback still keeps a second instance out.
    EXPECT_EQ(second.Acquire("game"), Result::kHeldElsewhere) << c.what;
  }
}

// A folder of the user's name in the shared temporary folder that others may
// write is not the user's own: a lock held in it refuses nobody, and no lock
// file is made there.
TEST_F(InstanceLockTest, AStrangersFolderIsNeverUsed) {
  ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
  JCInstanceLock stranger;
  ASSERT_EQ(stranger.Acquire("game"), Result::kAcquired);
  const fs::path own = fs::path(stranger.GetPath()).parent_path();
  // Now anybody may write there, so anybody could have made and locked the file.
  fs::permissions(own, fs::perms::all);

  JCInstanceLock lock;
  EXPECT_EQ(lock.Acquire("game"), Result::kUnavailable);
  EXPECT_FALSE(lock.IsHeld());
  stranger.Release();
  EXPECT_EQ(lock.Acquire("game"), Result::kUnavailable);
}

}  // namespace
}  // namespace QOR
