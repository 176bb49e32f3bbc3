#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCResourceRepository.h"
#include "engine/media/testing/JCRecordingRenderer.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/testing/gcRecordingGame.h"
#include "game/testing/gcTestTree.h"

namespace QOR {

class gcGlobals;
class gcTestWorld;

// What a test world holds; every part is the game's real one.
struct gcTestWorldOptions {
  std::string edition = "pair";
  // The folder that holds the shipped Resources/; empty: this source tree.
  std::string sourceDir;
  // Pack01 and Pack02 are the hand-made packs of tests/game/fixtures/packs
  // (the scores and deals tests check by hand rest on them); false keeps the
  // shipped ones.
  bool fixturePacks = true;
  // A renderer on the recording device; false uses the renderer the caller
  // published (a real GL one).
  bool recording = true;
  // Changes the tree before anything reads it.
  std::function<void(gcTestTree&)> editTree;
  // The caller's repository, published as the engine's already; null: one of
  // the world's own.
  JCResourceRepository* repository = nullptr;
  // The repository's groups besides the main one.
  std::vector<std::string> groups = {"data/share/main/other", "data/share/image/gui", "data/share/image/cards",
                                     "data/share/image/title", "data/share/font",     "data/share/fx",
                                     "data/en"};
  int32_t desktopWidth = 1024;
  int32_t desktopHeight = 768;
  // A gcRecordingGame as the game controller; false leaves the factory to
  // `beforeInit` (or none).
  bool recordingGame = true;
  // Runs just before the globals start: factories and setters of the test.
  std::function<void(gcGlobals&)> beforeInit;
  bool strings = true;   // the shipped string table
  bool fonts = false;    // the shipped fonts
  bool effects = false;  // the shipped effects (before the screens, as the loader reads them)
  bool packs = true;     // the pack list over the tree
  // The game's screens: their window types, the game's window creator, and the
  // screens list (`scenes`, or the edition's "scenes") loaded into the globals'
  // window manager.
  bool screens = false;
  std::string scenes;
  // A player of the world's own made current, every counter change announced
  // (event 18) as the game controller does, its card faces on the sheet.
  bool player = true;
  // Runs once the globals have started and read the parts above, before the
  // screens list is loaded: what the screens read when they are made.
  std::function<void(gcTestWorld&)> beforeScreens;
};

// The game's globals started over a data tree of the test's own (gcTestTree),
// with no window and no sound: a repository published as the engine's, the
// globals with their managers, and the parts the options name. Everything is
// shut down and removed with the world. Ok() is false when a part failed;
// Error() says which.
class gcTestWorld {
 public:
  explicit gcTestWorld(const gcTestWorldOptions& options);
  // The options the function chooses over the defaults:
  //   gcTestWorld world([](gcTestWorldOptions& o) { o.edition = "chain"; o.fonts = true; });
  explicit gcTestWorld(const std::function<void(gcTestWorldOptions&)>& choose);
  ~gcTestWorld();
  gcTestWorld(const gcTestWorld&) = delete;
  gcTestWorld& operator=(const gcTestWorld&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  gcTestTree& Tree() { return *tree_; }
  JCResourceRepository& Repository() { return *repository_; }
  // The recording renderer and its device; null without `recording`.
  JCRenderer* Renderer() { return renderer_ ? &renderer_->Renderer() : nullptr; }
  JCRecordingDevice* Device() const { return renderer_ ? renderer_->Device() : nullptr; }
  // The recording game controller; null without `recordingGame`.
  gcRecordingGame* Game() const { return game_; }
  gPlayer_Solitaire& Player() { return player_; }
  gcCardSheet& Sheet() { return sheet_; }
  // A new player added to the player manager, made current when asked.
  gPlayer_Solitaire* AddPlayer(const std::wstring& name, bool current = true);
  // Each screen mode the globals set: its "fullscreen".
  const std::vector<bool>& ScreenModes() const { return screenModes_; }

 private:
  void Start(const gcTestWorldOptions& options);

  std::unique_ptr<gcTestTree> tree_;
  std::string error_;
  std::unique_ptr<JCRecordingRenderer> renderer_;
  std::unique_ptr<JCResourceRepository> ownRepository_;
  JCResourceRepository* repository_ = nullptr;
  std::vector<bool> screenModes_;
  gcRecordingGame* game_ = nullptr;  // owned by the globals
  gPlayer_Solitaire player_;
  bool ownPlayer_ = false;
  bool screens_ = false;
  gcCardSheet sheet_;
};

}  // namespace QOR
