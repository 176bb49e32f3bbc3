#include "game/gameplay/JCCommandStack.h"

#include <algorithm>
#include <cstring>

namespace QOR {

bool JCCommandStack::Execute(JICommandBase* command) {
  if (!command) return false;
  if (!command->Execute()) {
    delete command;
    return false;
  }
  commands_.push_back(command);
  if (delegate_) delegate_->OnCommandDone(command);
  return true;
}

bool JCCommandStack::Undo() {
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    JICommandBase* command = *it;
    if (!command->IsUndoable()) continue;
    // Out of the list before anything runs, so that a delegate that clears
    // the stack cannot delete it a second time.
    commands_.erase(std::next(it).base());
    command->Undo();
    if (delegate_) delegate_->OnCommandUndone(command);
    delete command;
    return true;
  }
  return false;
}

void JCCommandStack::Clear() {
  // Detached first: a command's destructor never sees a half-emptied stack.
  std::vector<JICommandBase*> doomed;
  doomed.swap(commands_);
  for (JICommandBase* command : doomed) delete command;
}

std::size_t JCCommandStack::CountNamed(const char* name) const {
  if (!name) return 0;
  return static_cast<std::size_t>(std::count_if(commands_.begin(), commands_.end(), [name](const JICommandBase* c) {
    return std::strcmp(c->GetName().c_str(), name) == 0;
  }));
}

}  // namespace QOR
