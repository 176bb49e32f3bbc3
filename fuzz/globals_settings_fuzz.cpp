// The files the game globals read at start, from bytes: the first byte picks
// which one the rest replaces (the shipped settings "game.plist", the editions,
// the player's own settings in the save folder, the resource list, the card
// face list or the letterbox sprites), the others stay as shipped. Then the
// start runs as the game runs it: the settings, the edition, the letterbox,
// the user's settings, the screen mode, the card faces, the resource list and
// its language folder, a save of the settings (which must read back as it
// was), a frame of the bars, and the shutdown.
//
// The harness keeps a data root of its own (copies, not the shipped tree
// itself, since the inputs are written over its files).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "fuzz/FuzzSupport.h"
#include "game/shell/gcGlobals.h"

namespace {

namespace fs = std::filesystem;

// The files, below Resources/ of the root ("home/" is the save folder's base).
constexpr const char* kTargets[] = {
    "game.plist",
    "data/share/main/other/editions.plist",
    "../home/Tarnisk/SolitairePairs/game.plist",
    "data/share/main/other/resource_list.xml",
    "data/share/main/other/cards_faces.xml",
    "data/share/main/other/ears.xml",
};
// The card faces and the letterbox, as the game asks the repository for them:
// configuration files whose loss ends the game.
constexpr struct {
  size_t target;
  const char* key;
} kGuarded[] = {{4, "data/share/main/other cards_faces.xml"}, {5, "data/share/main/other ears.xml"}};
constexpr const char* kCopied[] = {
    "game.plist",
    "data/share/main/other/editions.plist",
    "data/share/main/other/resource_list.xml",
    "data/share/main/other/cards_faces.xml",
    "data/share/main/other/ears.xml",
    "data/share/image/gui/ear_tile.png",
    "data/share/image/gui/ear_line.png",
    "data/en/strings.xml",
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const char* data, size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

class GlobalsRoot {
 public:
  static GlobalsRoot& Get() {
    static GlobalsRoot root;
    return root;
  }
  const fs::path& Resources() const { return resources_; }
  // Every file back as shipped; the save folder empty.
  void Restore() {
    std::error_code ignored;
    fs::remove_all(root_.Path() / "home", ignored);
    for (const auto& [rel, bytes] : shipped_) WriteFile(resources_ / rel, bytes.data(), bytes.size());
    fs::current_path(resources_, ignored);
  }

 private:
  GlobalsRoot() {
    qorfuzz::QuietEnvironment();
    resources_ = root_.Path() / "Resources";
    for (const char* rel : kCopied) shipped_[rel] = ReadFile(qorfuzz::SourceFile(std::string("Resources/") + rel));
    Restore();
    setenv("XDG_DATA_HOME", (root_.Path() / "home").c_str(), 1);
    QOR::JCFileSystem::Instance().Init(root_.Path().string());
  }

  qorfuzz::ProcessFolder root_;
  fs::path resources_;
  std::map<std::string, std::string> shipped_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t target = data[0] % std::size(kTargets);
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;
  qorfuzz::Recording();
  GlobalsRoot& root = GlobalsRoot::Get();
  root.Restore();
  WriteFile(root.Resources() / kTargets[target], bytes, length);

  QOR::JCResourceRepository repository;
  repository.AddMainRepository();
  for (const char* group : {"data", "data/share/main/other", "data/share/image/gui"}) repository.AddGroup(group);
  QOR::Repository = &repository;
  for (const auto& guarded : kGuarded) {
    if (target != guarded.target) continue;
    // A card-face list or letterbox file the repository cannot read as XML
    // (not XML, bytes no XML text may hold, or a packed file that does not
    // unpack) ends the game through the XML guard. Asked of the repository
    // itself, since a text may read as XML and still begin with the
    // packed-file mark.
    if (!repository.AcquireXml(guarded.key)) {
      QOR::Repository = nullptr;
      return 0;
    }
    repository.ReleaseByKey(guarded.key);
  }
  {
    QOR::gcGlobals globals;
    globals.SetDesktopSize([](int32_t& w, int32_t& h) {
      w = 1280;
      h = 1024;
    });
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    if (globals.Init("game.plist")) {
      globals.LoadResourceList("data/share/main/other resource_list.xml");
      globals.GetSaveFolder();
      globals.GetCardFacesFile(0);
      globals.GetCardFacesFile(1);
      globals.SetFullscreenSetting(true);
      // What the settings file holds reads back as it was saved.
      const std::string hash = globals.GetPlayerHash();
      if (globals.SaveSettings()) {
        globals.SetPlayerHash(hash + "?");
        globals.SetFullscreenSetting(false);
        globals.LoadSettingsFile("game.plist");
        if (globals.GetPlayerHash() != hash || !globals.IsFullscreen()) __builtin_trap();
      }
      qorfuzz::Recording().Frame([&] { globals.DrawLetterbox(); });
      globals.RemoveResourceList();
    }
    globals.Shutdown();
  }
  repository.ReleaseUnused();
  QOR::Repository = nullptr;
  return 0;
}
