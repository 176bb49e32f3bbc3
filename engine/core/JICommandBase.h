#pragma once

#include <string>

namespace QOR {

// An undoable command. The command stack keeps a command whose Execute answers
// true and deletes one that answers false.
class JICommandBase {
 public:
  explicit JICommandBase(const char* name) : name_(name ? name : "") {}
  virtual ~JICommandBase() = default;

  virtual bool Execute() = 0;
  virtual void Undo() = 0;
  virtual bool IsUndoable() = 0;

  const std::string& GetName() const { return name_; }

 protected:
  std::string name_;
};

}  // namespace QOR
