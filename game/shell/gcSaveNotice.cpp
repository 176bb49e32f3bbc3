#include "game/shell/gcSaveNotice.h"

#include <cstdio>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/platform/JIPlatform.h"

namespace QOR {

namespace {

// `file` is the name of the file the write was for; `throughLink` says that a
// symbolic link led the write into that file's folder, which the game never
// makes (it makes only its own save folder).
std::string Reason(const std::string& file, FileFault fault, bool throughLink) {
  switch (fault) {
    case PlatformFiles::kFaultNoSpace:
      return "the disk is full";
    case PlatformFiles::kFaultNotAllowed:
      return "the game is not allowed to write in this folder";
    case PlatformFiles::kFaultReadOnly:
      return "the disk can only be read, not written";
    case PlatformFiles::kFaultTooLarge:
      return "the file would be larger than this system lets the game write\n(a file-size limit)";
    case PlatformFiles::kFaultNoFolder:
      return throughLink ? "the folder does not exist" : "the folder does not exist and could not be made";
    case PlatformFiles::kFaultNotAFolder:
      return "a file stands where a folder of this path should be";
    case PlatformFiles::kFaultIsAFolder:
      return "a folder (or something else that is not a file)\nstands where \"" + file + "\" should be";
    case PlatformFiles::kFaultLinkLoop:
      return "\"" + file + "\" is a symbolic link that leads round in a loop\nand never reaches a file";
    case PlatformFiles::kFaultNone:
    case PlatformFiles::kFaultOther:
    default:
      return "the system refused to write \"" + file + "\"";
  }
}

}  // namespace

gcSaveNotice::gcSaveNotice() {
  shower_ = [](const std::string& caption, const std::string& text) {
    if (Window) {
      Window->ShowMessage(caption, text);
    } else {
      PlatformBackend().ShowMessageBox(nullptr, caption, text);
    }
  };
}

void gcSaveNotice::SetShower(Shower shower) {
  std::lock_guard<std::mutex> guard(mutex_);
  shower_ = std::move(shower);
}

std::string gcSaveNotice::Text(const std::string& folder, const std::string& file, FileFault fault) {
  // A save file that is a symbolic link is written where the link leads: that
  // is the folder to name, and the file there, not the save folder.
  std::string place = folder;
  std::string name = file;
  std::string link;
  const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + file;
  FileFault linkFault = PlatformFiles::kFaultNone;
  const std::string target = folder.empty() ? path : ResolveLinks(path, &linkFault);
  if (target.empty()) {
    if (linkFault == PlatformFiles::kFaultLinkLoop && fault == PlatformFiles::kFaultOther) fault = linkFault;
  } else if (target != path) {
    const size_t slash = target.rfind('/');
    place = target.substr(0, slash + 1);
    name = target.substr(slash + 1);
    link = "(\"" + path + "\"\nis a link to \"" + target + "\".)\n";
  }
  // Short lines: a message box does not wrap them, and the folder must be read whole.
  return "Your progress could not be saved in the folder \"" + place + "\":\n" + Reason(name, fault, !link.empty()) +
         ".\n" + link +
         "\nThe game goes on, and the files saved before are kept as they were,\n"
         "but what you do from now on is not kept until the game can save again.";
}

void gcSaveNotice::Saved() {
  std::lock_guard<std::mutex> guard(mutex_);
  told_ = false;
  toldText_.clear();
}

void gcSaveNotice::Failed(const std::string& folder, const std::string& file, FileFault fault) {
  const std::string text = Text(folder, file, fault);
  Shower shower;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (told_ && text == toldText_) return;
    told_ = true;
    toldText_ = text;
    ++timesShown_;
    shower = shower_;
  }
  // The box waits for the player: shown outside the lock.
  if (shower) shower(kCaption, text);
}

int gcSaveNotice::GetTimesShown() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return timesShown_;
}

}  // namespace QOR
