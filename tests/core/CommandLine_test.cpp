/*
 * Checks that RunMain turns the arguments into the CommandLine map before it calls the start
 * callback, and that an empty start slot makes RunMain answer -108, which maps to a nonzero
 * process status. Each case swaps in its own callback, puts the saved one back, and shuts the
 * application down, which must clear CommandLine.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCPropertyMap.h"

namespace QOR {
namespace {

// A key with no value after it reads as "1" in expected and is also listed in flags, to be read
// back as true.
struct CommandLineCase {
  std::vector<const char*> arguments;
  std::map<std::string, std::string> expected;  // key -> text form
  std::vector<std::string> flags;               // keys stored as bools
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, BuildsTheMapThenRunsTheStartCallback) {
  const CommandLineCase& c = GetParam();
  JCCallback* saved = StartCallback;
  // The callback's lambda captures nothing, so its count lives in a static, reset for each case.
  static int starts = 0;
  starts = 0;
  StartCallback = JCCallback::Create(
      [](uint32_t argument) -> int32_t {
        ++starts;
        // 100500 comes back only when CommandLine exists by the time the callback runs; the
        // expected 100500 also shows that RunMain passes it the argument 0.
        return CommandLine ? 100500 + static_cast<int32_t>(argument) : -1;
      },
      nullptr, 0);

  const int32_t result = RunMain(static_cast<int>(c.arguments.size()), c.arguments.data());
  EXPECT_EQ(result, 100500);
  EXPECT_EQ(starts, 1);
  ASSERT_NE(CommandLine, nullptr);
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : CommandLine->Entries()) texts[key] = value.GetText();
  EXPECT_EQ(texts, c.expected);
  for (const std::string& flag : c.flags) EXPECT_TRUE(CommandLine->Get(flag).GetBool()) << flag;

  delete StartCallback;
  StartCallback = saved;
  JCApplication::Instance().Shutdown();
  EXPECT_EQ(CommandLine, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{"/bin/game", "-level", "levels/one.xml"}, {{"level", "levels/one.xml"}}, {}},
        CommandLineCase{{"/bin/game", "-a", "1", "-b", "2"}, {{"a", "1"}, {"b", "2"}}, {}},
        CommandLineCase{{"/bin/game", "-a", "-b", "x"}, {{"a", "1"}, {"b", "x"}}, {"a"}},
        CommandLineCase{{"/bin/game", "-a", "1", "-b", "-c", "2"}, {{"a", "1"}, {"b", "1"}, {"c", "2"}}, {"b"}},
        // a value without an open key before it is ignored, the program's path included
        CommandLineCase{{"/bin/game", "stray", "-a", "1", "loose"}, {{"a", "1"}}, {}},
        // a key that ends the line is kept as a flag
        CommandLineCase{{"/bin/game", "-windowed"}, {{"windowed", "1"}}, {"windowed"}},
        CommandLineCase{{"/bin/game"}, {}, {}}));

TEST(CommandLineStartTest, AnEmptyStartSlotAnswersNoCallback) {
  JCCallback* saved = StartCallback;
  StartCallback = nullptr;
  const char* arguments[] = {"/bin/game"};
  EXPECT_EQ(RunMain(1, arguments), -108);
  EXPECT_NE(ToProcessStatus(-108), 0);
  StartCallback = saved;
  JCApplication::Instance().Shutdown();
}

}  // namespace
}  // namespace QOR
