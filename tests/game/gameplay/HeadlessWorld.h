#pragma once

// The game's globals over the shipped data tree for one edition, with no
// window and no sound: a working folder whose Resources/ links to the shipped
// data and packs beside a game.plist naming the edition (Pack01 and Pack02 are
// the hand-made packs of tests/game/fixtures/packs, see FixturePacks.h), the string table and
// the pack list loaded, a fresh player, and a renderer on the recording
// device. Used by the gameplay tests and the gameplay benchmark (no gtest here).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/particles/JCParticles.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace qor_test {

class HeadlessWorld {
 public:
  // False from Ok() when any part of the set-up failed; Error() says which.
  // `sourceDir` holds the shipped Resources/.
  // `beforeInit` may install factories on the globals before they start.
  // Without `recording`, the renderer published already (a real device) is used.
  // Without `fixturePacks`, Pack01 and Pack02 are the shipped ones as well.
  HeadlessWorld(const std::string& edition, const std::string& sourceDir,
                const std::function<void(QOR::gcGlobals&)>& beforeInit = {}, bool recording = true,
                bool fixturePacks = true) {
    namespace fs = std::filesystem;
    static int serial = 0;
    root_ = fs::temp_directory_path() /
            ("qor_gameplay_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Resources");
    fs::create_directories(root_ / "home");
    const fs::path shipped = fs::path(sourceDir) / "Resources";
    const fs::path fixtures = fs::path(sourceDir) / "tests/game/fixtures/packs";
    for (const auto& entry : fs::directory_iterator(shipped)) {
      const fs::path name = entry.path().filename();
      if (name == "game.plist") continue;
      const bool fixture = fixturePacks && fs::is_directory(fixtures / name);
      fs::create_directory_symlink(fixture ? fixtures / name : entry.path(), root_ / "Resources" / name);
    }
    {
      std::ifstream in(shipped / "game.plist", std::ios::binary);
      std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string from = "<key>edition</key>\n\t<string>";
      const size_t at = settings.find(from);
      if (at == std::string::npos) {
        error_ = "game.plist names no edition";
        return;
      }
      const size_t end = settings.find("</string>", at + from.size());
      settings.replace(at + from.size(), end - at - from.size(), edition);
      std::ofstream out(root_ / "Resources" / "game.plist", std::ios::binary | std::ios::trunc);
      out << settings;
    }
    setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);

    if (recording) {
      renderer_ = std::make_unique<QOR::JCRenderer>([this](void*, std::string&) {
        auto made = std::make_unique<QOR::JCRecordingDevice>();
        device_ = made.get();
        return std::unique_ptr<QOR::JIGraphicsDevice>(std::move(made));
      });
      if (renderer_->Init(nullptr, 0.1f, 0.0f) != 1) {
        error_ = "no recording renderer";
        return;
      }
      QOR::PublishRenderer(renderer_.get());
    }
    QOR::JCFileSystem::Instance().Init(root_.string());
    repository_ = std::make_unique<QOR::JCResourceRepository>();
    QOR::Repository = repository_.get();
    repository_->AddMainRepository();
    for (const char* group : {"data/share/main/other", "data/share/image/gui", "data/share/image/cards",
                              "data/share/image/title", "data/share/font", "data/share/fx", "data/en"})
      repository_->AddGroup(group);
    QOR::RegisterGuiTypes();
    QOR::RegisterWindowTypes();
    QOR::RegisterParticleTypes();

    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    globals.SetDesktopSize([](int32_t& w, int32_t& h) {
      w = 1024;
      h = 768;
    });
    if (beforeInit) beforeInit(globals);
    if (!globals.Init("game.plist")) {
      error_ = "globals refused edition " + edition;
      return;
    }
    if (pugi::xml_document* strings = repository_->AcquireXml("data/en strings.xml")) {
      globals.GetStringTable()->LoadWorkbook(*strings, 0, 0);
      repository_->ReleaseByData(strings);
    }
    globals.GetPackList()->Load(QOR::JCFileSystem::Instance().GetResourcesFolder());
    globals.SetPlayer(&player_);
    // As the game controller does: every change of a counter is event 18.
    player_.SetCounterListener(&player_, [](void* owner, const char* key) {
      if (QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus())
        bus->SendWithTwoArgs(18, key, &static_cast<QOR::gPlayer_Solitaire*>(owner)->GetPlist());
    });
    player_.LoadCardFaces();
    sheet_.SetTexture(player_.GetCardFaces());
  }

  ~HeadlessWorld() {
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    player_.SetCounterListener(nullptr, nullptr);
    globals.SetPlayer(nullptr);
    globals.Shutdown();
    globals.SetTutorialFactory({});
    globals.SetGameFactory({});
    QOR::Repository = nullptr;
    repository_.reset();
    if (renderer_) {
      QOR::PublishRenderer(nullptr);
      renderer_.reset();
    }
    QOR::FrameTime = 0.0f;
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  QOR::gPlayer_Solitaire& Player() { return player_; }
  QOR::gcCardSheet& Sheet() { return sheet_; }
  QOR::JCRecordingDevice* Device() const { return device_; }
  QOR::JCRenderer& Renderer() { return *renderer_; }

 private:
  std::filesystem::path root_;
  std::string error_;
  std::unique_ptr<QOR::JCRenderer> renderer_;
  QOR::JCRecordingDevice* device_ = nullptr;
  std::unique_ptr<QOR::JCResourceRepository> repository_;
  QOR::gPlayer_Solitaire player_;
  QOR::gcCardSheet sheet_;
};

}  // namespace qor_test
