#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/JICommandBase.h"

namespace QOR {

// Hears the command stack: after each successful run and after each undo.
class JICommandDelegate {
 public:
  virtual ~JICommandDelegate() = default;
  // Never sent by the stack; kept for the delegate's slot order.
  virtual void OnCommandWillRun(JICommandBase* command) { (void)command; }
  virtual void OnCommandDone(JICommandBase* command) = 0;
  // Never sent by the stack; kept for the delegate's slot order.
  virtual void OnCommandWillUndo(JICommandBase* command) { (void)command; }
  virtual void OnCommandUndone(JICommandBase* command) = 0;
};

// The undo stack: runs a command, keeps it when it succeeded (owning it from
// then on), and takes back the newest undoable one.
class JCCommandStack {
 public:
  JCCommandStack() = default;
  JCCommandStack(const JCCommandStack&) = delete;
  JCCommandStack& operator=(const JCCommandStack&) = delete;
  ~JCCommandStack() { Clear(); }

  void SetDelegate(JICommandDelegate* delegate) { delegate_ = delegate; }
  JICommandDelegate* GetDelegate() const { return delegate_; }

  // Takes ownership. A refused (or null) command is deleted at once: false.
  bool Execute(JICommandBase* command);
  // The newest undoable command is undone, told to the delegate and deleted.
  // False when there is none.
  bool Undo();
  // Deletes every command.
  void Clear();

  std::size_t Size() const { return commands_.size(); }
  bool IsEmpty() const { return commands_.empty(); }
  // Oldest first; owned by the stack.
  const std::vector<JICommandBase*>& GetCommands() const { return commands_; }
  // The number of held commands with this name.
  std::size_t CountNamed(const char* name) const;

 private:
  std::vector<JICommandBase*> commands_;  // owned, oldest first
  JICommandDelegate* delegate_ = nullptr;  // not owned
};

}  // namespace QOR
