/*
 * Tests the command stack with a command and a delegate that both append to one shared string
 * vector, so each test can compare the exact order of runs, notices, undos and deletions. The
 * tests expect that a command the stack accepts is run, reported done to the delegate and kept.
 * They expect that a null or refused command is not kept, and that an undo takes the newest
 * undoable command, reports it and deletes it. Clearing the stack, destroying it, or a delegate
 * clearing it from inside an undo must delete each command exactly once.
 */
#include "game/gameplay/JCCommandStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using QOR::JCCommandStack;
using QOR::JICommandBase;

// A command that writes what happens to it into a shared log.
class LoggedCommand : public JICommandBase {
 public:
  // accept is what Execute returns, so false makes the stack refuse the command; undoable is what
  // IsUndoable reports.
  LoggedCommand(const char* name, std::vector<std::string>& log, bool accept = true, bool undoable = true)
      : JICommandBase(name), log_(log), accept_(accept), undoable_(undoable) {}
  // Logging in the destructor lets the tests see when the stack deletes a command and how many
  // times.
  ~LoggedCommand() override { log_.push_back("delete " + name_); }
  bool Execute() override {
    log_.push_back("do " + name_);
    return accept_;
  }
  void Undo() override { log_.push_back("undo " + name_); }
  bool IsUndoable() override { return undoable_; }

 private:
  // Held by reference, so the vector must outlive every command; in the clear test it is declared
  // outside the block so that the stack's destructor can still write to it.
  std::vector<std::string>& log_;
  bool accept_;
  bool undoable_;
};

class Delegate : public QOR::JICommandDelegate {
 public:
  explicit Delegate(std::vector<std::string>& log) : log_(log) {}
  void OnCommandDone(JICommandBase* command) override { log_.push_back("done " + command->GetName()); }
  void OnCommandUndone(JICommandBase* command) override { log_.push_back("undone " + command->GetName()); }

 private:
  std::vector<std::string>& log_;
};

TEST(JCCommandStack, ThreeRunsAndTwoUndosLeaveTheOldest) {
  std::vector<std::string> log;
  Delegate delegate(log);
  JCCommandStack stack;
  stack.SetDelegate(&delegate);
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(stack.Execute(new LoggedCommand(name, log)));
  EXPECT_TRUE(stack.Undo());
  EXPECT_TRUE(stack.Undo());
  ASSERT_EQ(stack.Size(), 1u);
  EXPECT_EQ(stack.GetCommands()[0]->GetName(), "a");
  // Each undo logs the command's own undo, then the delegate's notice, then the deletion, newest
  // command first: c before b.
  EXPECT_EQ(log, (std::vector<std::string>{"do a", "done a", "do b", "done b", "do c", "done c", "undo c", "undone c",
                                           "delete c", "undo b", "undone b", "delete b"}));
}

TEST(JCCommandStack, RefusedAndNullCommandsLeaveNoTrace) {
  std::vector<std::string> log;
  Delegate delegate(log);
  JCCommandStack stack;
  stack.SetDelegate(&delegate);
  EXPECT_FALSE(stack.Execute(nullptr));
  // A refused command is run once and deleted at once, and the delegate hears nothing, as the log
  // below shows.
  EXPECT_FALSE(stack.Execute(new LoggedCommand("no", log, false)));
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(log, (std::vector<std::string>{"do no", "delete no"}));
  EXPECT_FALSE(stack.Undo()) << "an empty stack undoes nothing";
}

TEST(JCCommandStack, UndoSkipsCommandsThatCannotBeUndone) {
  std::vector<std::string> log;
  JCCommandStack stack;  // no delegate
  EXPECT_TRUE(stack.Execute(new LoggedCommand("a", log)));
  // The non-undoable command is on top; the undo below passes over it and undoes "a" beneath it.
  EXPECT_TRUE(stack.Execute(new LoggedCommand("fixed", log, true, false)));
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(log.back(), "delete a");
  // Only the non-undoable command is left, so there is nothing to undo and it stays.
  EXPECT_FALSE(stack.Undo());
  EXPECT_EQ(stack.Size(), 1u);
}

TEST(JCCommandStack, ClearAndDestructionDeleteEveryCommandAndCountByName) {
  std::vector<std::string> log;
  {
    JCCommandStack stack;
    for (const char* name : {"joker_use", "shuffle_use", "joker_use"}) stack.Execute(new LoggedCommand(name, log));
    EXPECT_EQ(stack.CountNamed("joker_use"), 2u);
    EXPECT_EQ(stack.CountNamed("shuffle_use"), 1u);
    // A null name matches no command rather than failing.
    EXPECT_EQ(stack.CountNamed(nullptr), 0u);
    stack.Clear();
    EXPECT_TRUE(stack.IsEmpty());
    stack.Execute(new LoggedCommand("last", log));
  }
  // Both joker_use commands are deleted by Clear, and "last", run after the Clear, is deleted when
  // the stack leaves the block.
  EXPECT_EQ(std::count(log.begin(), log.end(), "delete joker_use"), 2);
  EXPECT_EQ(log.back(), "delete last");
}

// A delegate that clears the stack when told of an undo: the undone command
// is deleted once.
TEST(JCCommandStack, DelegateClearingTheStackDuringAnUndoIsSafe) {
  std::vector<std::string> log;
  JCCommandStack stack;
  class Clearing : public QOR::JICommandDelegate {
   public:
    explicit Clearing(JCCommandStack& s) : stack_(s) {}
    void OnCommandDone(JICommandBase*) override {}
    // Clears the stack while the stack is still handling the undo of the same command.
    void OnCommandUndone(JICommandBase*) override { stack_.Clear(); }

   private:
    JCCommandStack& stack_;
  } clearing(stack);
  stack.SetDelegate(&clearing);
  stack.Execute(new LoggedCommand("a", log));
  stack.Execute(new LoggedCommand("b", log));
  EXPECT_TRUE(stack.Undo());
  EXPECT_TRUE(stack.IsEmpty());
  // Deleted once, even though both the undo and the Clear would remove it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "delete b"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "delete a"), 1);
}

}  // namespace
