#pragma once

// A copy of the shipped data tree in a temporary folder (so a test may change
// the editions; Pack01 and Pack02 are the hand-made ones of FixturePacks.h), a save folder under XDG_DATA_HOME, a renderer on the
// recording device and a repository with the game's roots, published as the
// engine's. LoadGame runs the start-up as the init callback and the loader do,
// on the test's own thread, without the loading screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "engine/services/JCInAppCatalogue.h"
#include "game/app/GameMain.h"
#include "game/app/gcGame.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/FixturePacks.h"

namespace QOR::test {

namespace fs = std::filesystem;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class GameTree {
 public:
  // `shippedPacks` keeps the shipped Pack01 and Pack02 in place of the hand-made ones.
  explicit GameTree(bool shippedPacks = false) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("qor_app_" + std::string(info ? info->name() : "test") + "_" +
                                         std::to_string(getpid()) + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(QOR_TEST_SOURCE_DIR) / "Resources", root_ / "Resources", fs::copy_options::recursive);
    for (const char* pack : {"Pack01", "Pack02"}) {
      if (shippedPacks) break;
      fs::remove_all(root_ / "Resources" / pack);
      fs::copy(qor_test::FixturePacks() / pack, root_ / "Resources" / pack, fs::copy_options::recursive);
    }
    setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
  }
  ~GameTree() {
    gcGlobals::Instance().Shutdown();
    if (Repository) Repository->ReleaseUnused();
    Repository = nullptr;
    repository_.reset();
    PublishRenderer(nullptr);
    renderer_.reset();
    JCInAppCatalogue::Instance().SetDelegate(nullptr);
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(root_, ignored);
  }

  std::string Resources(const std::string& rel = "") const { return (root_ / "Resources" / rel).string(); }
  std::string SaveFolder() const { return (root_ / "home/Tarnisk/SolitairePairs/").string(); }

  // Replaces a text in a file of the copied tree (all occurrences).
  void Edit(const std::string& rel, const std::string& from, const std::string& to) {
    std::string text = ReadFile(Resources(rel));
    ASSERT_NE(text.find(from), std::string::npos) << rel << ": " << from;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    WriteFile(Resources(rel), text);
  }
  // Makes the copied tree play that edition ("pair", "chain", "bowling").
  void SetEdition(const std::string& edition) {
    std::string text = ReadFile(Resources("game.plist"));
    const size_t key = text.find("<key>edition</key>");
    ASSERT_NE(key, std::string::npos);
    const size_t at = text.find("<string>", key) + 8;
    text.replace(at, text.find("</string>", at) - at, edition);
    WriteFile(Resources("game.plist"), text);
  }
  void SetEditionKey(const std::string& key, const std::string& valueXml) {
    // Only the "pair" edition (the shipped settings select it).
    std::string text = ReadFile(Resources("data/share/main/other/editions.plist"));
    const size_t pair = text.find("<key>pair</key>");
    ASSERT_NE(pair, std::string::npos);
    const size_t keyAt = text.find("<key>" + key + "</key>", pair);
    if (keyAt != std::string::npos) {
      const size_t valueStart = text.find('<', keyAt + key.size() + 11);
      const size_t valueEnd = text.find('\n', valueStart);
      text.replace(valueStart, valueEnd - valueStart, valueXml);
    } else {
      const size_t dict = text.find("<dict>", pair) + 6;
      text.insert(dict, "\n\t\t<key>" + key + "</key>\n\t\t" + valueXml);
    }
    WriteFile(Resources("data/share/main/other/editions.plist"), text);
  }

  // The engine as JCApplication::Init leaves it, then the init callback's
  // work up to the loading screen: roots, globals, resource list.
  void StartEngine() {
    JCFileSystem::Instance().Init(root_.string());
    renderer_ = std::make_unique<JCRenderer>([this](void*, std::string&) {
      auto made = std::make_unique<JCRecordingDevice>();
      device_ = made.get();
      return std::unique_ptr<JIGraphicsDevice>(std::move(made));
    });
    ASSERT_EQ(renderer_->Init(nullptr, 0.1f, 0.0f), 1);
    PublishRenderer(renderer_.get());
    repository_ = std::make_unique<JCResourceRepository>();
    Repository = repository_.get();
    for (const char* rootPath : {"", "data", "data/share/main/other", "data/share/image/gui", "data/share/image/title"}) {
      Repository->AddRepository(rootPath);
    }
    RegisterGuiTypes();
    RegisterGameWindowTypes();
    gcGlobals& globals = gcGlobals::Instance();
    globals.SetDefaultWindowCreator(&CreateGameWindow);
    globals.SetGameFactory([this] {
      return std::unique_ptr<gcIGame>(std::make_unique<gcGame>(gameplayFactory, tutorialObjectFactory));
    });
    globals.SetDesktopSize([](int32_t& w, int32_t& h) {
      w = 1280;
      h = 1024;
    });
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    ASSERT_TRUE(globals.Init("game.plist"));
    ASSERT_TRUE(globals.LoadResourceList("data/share/main/other resource_list.xml"));
  }

  // The loader's work on this thread.
  gcGame* LoadGame(bool showTitle = true) {
    StartEngine();
    gcGame* game = GetGameController();
    EXPECT_NE(game, nullptr);
    if (!game) return nullptr;
    EXPECT_TRUE(game->LoadData()) << game->GetLoadError();
    EXPECT_TRUE(game->PrepareStartWindows());
    game->PrepareGameResources();
    if (showTitle) game->ShowTitle(true);
    return game;
  }

  // Frames as the game state runs them, a sixtieth of a second each.
  void RunFrames(gcGame* game, int count) {
    FrameTime = 1.0f / 60.0f;
    for (int i = 0; i < count; ++i) {
      game->Update();
      renderer_->BeginFrame();
      game->Draw();
      renderer_->EndFrame();
    }
    FrameTime = 0.0f;
  }

  gcGameplayLinkFactory gameplayFactory;
  // Empty: the tutorial has no adapter (a skip happens at once).
  gcFactory<gcITutorialObject> tutorialObjectFactory;
  JCTestPlatform platform;
  JCRecordingDevice* device_ = nullptr;

 private:
  fs::path root_;
  std::unique_ptr<JCRenderer> renderer_;
  std::unique_ptr<JCResourceRepository> repository_;
};

}  // namespace QOR::test
