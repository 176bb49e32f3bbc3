#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "engine/core/JCFileSystem.h"

namespace QOR {

// Tells the player when the game's saves cannot be written, without nagging:
// one message at the first failed save, and again only at the first failure
// after a save that worked (or when the cause of the failure changes). A save
// that fails never stops the game; the files saved before stay as they were.
class gcSaveNotice {
 public:
  // Shows the message (by default a "Warning" message box over the window).
  using Shower = std::function<void(const std::string& caption, const std::string& text)>;

  gcSaveNotice();
  void SetShower(Shower shower);

  // The outcome of one save of the game's files. On a failure, `file` names
  // the file that could not be written below `folder`, and `fault` why.
  void Saved();
  void Failed(const std::string& folder, const std::string& file, FileFault fault);

  // How many times the player has been told in this run.
  int GetTimesShown() const;

  // The text the player reads: the folder where the write failed and why.
  // When folder + file is a symbolic link, that is the folder the link leads
  // into (the link is named too); a loop of links is named as such.
  static std::string Text(const std::string& folder, const std::string& file, FileFault fault);
  static constexpr const char* kCaption = "Warning";

 private:
  mutable std::mutex mutex_;
  Shower shower_;
  bool told_ = false;  // the present run of failures has been told
  std::string toldText_;
  int timesShown_ = 0;
};

}  // namespace QOR
