// The leak checker of a sanitized test program, and of a program started with
// the options tests give the game's binary, runs without its record of dynamic
// thread-local blocks (see tests/support/LeakCheckOptions.h): the sanitizer
// prints the value it runs with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/ChildProcess.h"
#include "tests/support/LeakCheckOptions.h"

namespace QOR::test {
namespace {

// The "Current Value" the sanitizer's flag list shows for `flag`, or "" when absent.
std::string FlagValue(const std::string& help, const std::string& flag) {
  const size_t at = help.find("\t" + flag + "\n");
  if (at == std::string::npos) return "";
  const std::string marker = "(Current Value: ";
  const size_t value = help.find(marker, at);
  if (value == std::string::npos) return "";
  const size_t begin = value + marker.size();
  return help.substr(begin, help.find(')', begin) - begin);
}

TEST(LeakCheckOptions, DynamicThreadLocalBlocksAreNotGuessedAt) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "not a sanitized build";
#endif
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const struct {
    const char* what;
    const char* asanOptions;
    const char* lsanOptions;
  } kCases[] = {
      // A test program with no options from its caller.
      {"test program", "help=1", ""},
      // The game's binary's options win over a caller's asking for the record.
      {"game's options", "help=1:intercept_tls_get_addr=1", QOR_LSAN_OPTIONS},
  };
  // The sanitizer lists its flags on standard error.
  const std::string errors = (std::filesystem::temp_directory_path() / "leak_check_options.txt").string();
  for (const auto& c : kCases) {
    ChildProcess child;
    child.SetErrorFile(errors);
    ASSERT_TRUE(child.Start({self, "--gtest_list_tests"},
                            ChildProcess::Environment({{"ASAN_OPTIONS", c.asanOptions}, {"LSAN_OPTIONS", c.lsanOptions}})))
        << c.what;
    const std::optional<int> status = child.Wait();
    ASSERT_TRUE(status.has_value()) << c.what;
    EXPECT_EQ(*status, 0) << c.what;
    std::ifstream in(errors);
    const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(FlagValue(help, "intercept_tls_get_addr"), "false") << c.what << "\n" << help.substr(0, 2000);
  }
}

}  // namespace
}  // namespace QOR::test
