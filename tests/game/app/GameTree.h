#pragma once

// The game's test tree (its files changed only through Edit and
// SetEditionKey; Pack01 and Pack02 are the hand-made ones of FixturePacks.h),
// a save folder under XDG_DATA_HOME, a renderer on the recording device and a
// repository with the game's roots, published as the engine's. LoadGame runs
// the start-up as the init callback and the loader do, on the test's own
// thread, without the loading screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/media/testing/JCRecordingRenderer.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "engine/services/JCInAppCatalogue.h"
#include "game/app/GameMain.h"
#include "game/app/gcGame.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestTree.h"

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

// The pointer and button state the widgets read, as the message pump gives it.
inline void SendPointer(JCInput& input, JS_PLATFORM_EVENT::Kind kind, int32_t x, int32_t y) {
  JS_PLATFORM_EVENT event;
  event.kind = kind;
  event.key = 1;
  event.x = x;
  event.y = y;
  input.HandleEvent(event, nullptr);
}

class GameTree {
 public:
  // `shippedPacks` keeps the shipped Pack01 and Pack02 in place of the hand-made ones.
  explicit GameTree(bool shippedPacks = false) : tree_("pair", !shippedPacks) {
    EXPECT_EQ(tree_.Error(), "");
  }
  ~GameTree() {
    gcGlobals::Instance().Shutdown();
    if (Repository) Repository->ReleaseUnused();
    Repository = nullptr;
    repository_.reset();
    renderer_.reset();
    JCInAppCatalogue::Instance().SetDelegate(nullptr);
  }

  std::string Resources(const std::string& rel = "") const { return tree_.Resources(rel).string(); }
  std::string SaveFolder() const { return (tree_.Home() / "Tarnisk/SolitairePairs/").string(); }

  // Replaces a text in a file of the tree (all occurrences).
  void Edit(const std::string& rel, const std::string& from, const std::string& to) {
    ASSERT_TRUE(tree_.Edit(rel, from, to)) << rel << ": " << from;
  }
  // Makes Resources/<rel> a file (or folder) of the tree's own, never the
  // shipped one, and answers its path.
  std::string Own(const std::string& rel, bool folder = false) { return tree_.Own(rel, folder).string(); }
  // Makes the tree play that edition ("pair", "chain", "bowling").
  void SetEdition(const std::string& edition) { ASSERT_TRUE(tree_.SetEdition(edition)) << tree_.Error(); }
  void SetEditionKey(const std::string& key, const std::string& valueXml) {
    // Only the "pair" edition (the shipped settings select it).
    const std::string editions = "data/share/main/other/editions.plist";
    std::string text = tree_.Read(editions);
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
    tree_.Write(editions, text);
  }

  // The engine as JCApplication::Init leaves it, then the init callback's
  // work up to the loading screen: roots, globals, resource list.
  void StartEngine() {
    JCFileSystem::Instance().Init(tree_.Root().string());
    renderer_ = std::make_unique<JCRecordingRenderer>();
    ASSERT_TRUE(renderer_->Ok());
    device_ = renderer_->Device();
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
      renderer_->Renderer().BeginFrame();
      game->Draw();
      renderer_->Renderer().EndFrame();
    }
    FrameTime = 0.0f;
  }

  gcGameplayLinkFactory gameplayFactory;
  // Empty: the tutorial has no adapter (a skip happens at once).
  gcFactory<gcITutorialObject> tutorialObjectFactory;
  JCTestPlatform platform;
  JCRecordingDevice* device_ = nullptr;

 private:
  gcTestTree tree_;
  std::unique_ptr<JCRecordingRenderer> renderer_;
  std::unique_ptr<JCResourceRepository> repository_;
};

}  // namespace QOR::test
