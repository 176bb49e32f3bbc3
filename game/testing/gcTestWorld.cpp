/*
 * Starts the game's globals over a fresh test tree in a fixed order. The order is: the tree and
 * its edits, an optional recording renderer, the file system and repository, the type
 * registrations, the globals' hooks and game factory, Init, and then strings, fonts, effects,
 * packs, screens and a player as the options ask. A failure records a reason in error_ and skips
 * the remaining steps. The destructor undoes the global state roughly in reverse, so the next test
 * can set the globals up again.
 */
#include "game/testing/gcTestWorld.h"

#include <pugixml.hpp>
#include <system_error>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/particles/JCParticles.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestEdition.h"

namespace QOR {

namespace fs = std::filesystem;

gcTestWorld::gcTestWorld(const gcTestWorldOptions& options)
    : tree_(std::make_unique<gcTestTree>(options.edition, options.fixturePacks, options.sourceDir)) {
  error_ = tree_->Error();
  // editTree runs before anything reads the tree, and Start is skipped once the tree has failed.
  if (Ok() && options.editTree) options.editTree(*tree_);
  if (Ok()) Start(options);
}

namespace {

gcTestWorldOptions Chosen(const std::function<void(gcTestWorldOptions&)>& choose) {
  gcTestWorldOptions options;
  if (choose) choose(options);
  return options;
}

}  // namespace

// Chosen applies the caller's changes to a default-built options object, and this constructor then
// delegates to the one that takes options.
gcTestWorld::gcTestWorld(const std::function<void(gcTestWorldOptions&)>& choose) : gcTestWorld(Chosen(choose)) {}

void gcTestWorld::Start(const gcTestWorldOptions& options) {
  if (options.recording) {
    renderer_ = std::make_unique<JCRecordingRenderer>();
    if (!renderer_->Ok()) {
      error_ = "no recording renderer";
      return;
    }
  }
  JCFileSystem::Instance().Init(tree_->Root().string());
  repository_ = options.repository;
  // Only a repository the world makes itself is published as QOR::Repository; a repository the
  // caller passes is used as it is.
  if (!repository_) {
    ownRepository_ = std::make_unique<JCResourceRepository>();
    repository_ = ownRepository_.get();
    QOR::Repository = repository_;
  }
  repository_->AddMainRepository();
  // A folder that holds only folders ("data") is no group of files: adding it
  // does nothing, as in the game.
  for (const std::string& group : options.groups) repository_->AddGroup(group);
  RegisterGuiTypes();
  RegisterWindowTypes();
  RegisterParticleTypes();
  gcGlobals& globals = gcGlobals::Instance();
  screens_ = options.screens;
  if (screens_) {
    RegisterGameWindowTypes();
    globals.SetDefaultWindowCreator(&CreateGameWindow);
  }
  globals.SetScreenModeSetter([this](int32_t, int32_t, bool fullscreen, bool) { screenModes_.push_back(fullscreen); });
  globals.SetDesktopSize([w = options.desktopWidth, h = options.desktopHeight](int32_t& width, int32_t& height) {
    width = w;
    height = h;
  });
  // Install and beforeInit must run before Init, so their factories and setters are in place when
  // the globals start.
  if (options.recordingGame) gcRecordingGame::Install(globals, &game_);
  if (options.beforeInit) options.beforeInit(globals);
  if (!globals.Init("game.plist")) {
    error_ = "globals refused edition " + options.edition;
    return;
  }
  if (options.strings) {
    pugi::xml_document* strings = repository_->AcquireXml("data/en strings.xml");
    if (!strings || !globals.GetStringTable()->LoadWorkbook(*strings, 0, 0)) error_ = "no string table";
    // The XML is released whether or not loading succeeded; only after that does a failure stop
    // Start.
    if (strings) repository_->ReleaseByData(strings);
    if (!Ok()) return;
  }
  if (options.fonts && !globals.GetFontSet()->Load("data/share/font fonts.xml")) {
    error_ = "no fonts";
    return;
  }
  if (options.effects) {
    if (pugi::xml_document* effects = repository_->AcquireXml("data/share/fx fx.xml")) {
      globals.GetFxLibrary()->Load(effects);
      repository_->ReleaseByData(effects);
    }
  }
  if (options.packs) globals.GetPackList()->Load(JCFileSystem::Instance().GetResourcesFolder());
  if (options.beforeScreens) options.beforeScreens(*this);
  // An empty `scenes` option falls back to the edition's "scenes" string.
  const std::string scenes = options.scenes.empty() ? globals.GetEdition().GetString("scenes") : options.scenes;
  if (screens_ && !globals.GetWindowManager()->LoadWindows(scenes)) {
    error_ = "no scenes list";
    return;
  }
  if (options.player) {
    ownPlayer_ = true;
    // The game's own player switch: faces read, every counter change event 18.
    globals.SwitchProfile(&player_);
    sheet_.SetTexture(player_.GetCardFaces());
  }
}

gcTestWorld::~gcTestWorld() {
  gcGlobals& globals = gcGlobals::Instance();
  // The player is a member of the world, so it is detached from its counter listener and from the
  // globals before Shutdown. This way the globals keep no pointer to it after the world is gone.
  if (ownPlayer_) {
    player_.SetCounterListener(nullptr, nullptr);
    globals.SetPlayer(nullptr);
    player_.ReleaseCardFaces();
  }
  if (globals.GetFontSet()) globals.GetFontSet()->ReleaseTextures();
  globals.Shutdown();
  globals.SetTutorialFactory({});
  globals.SetGameFactory({});
  globals.SetScreenModeSetter(nullptr);
  globals.SetDesktopSize(nullptr);
  if (screens_) globals.SetDefaultWindowCreator(nullptr);
  globals.SetCardAnimating(false);
  game_ = nullptr;
  if (ownRepository_) {
    QOR::Repository = nullptr;
    ownRepository_.reset();
  }
  // The renderer is destroyed after Shutdown, and the tree last, after everything that may have
  // read files from it.
  renderer_.reset();
  FrameTime = 0.0f;
  tree_.reset();
}

gPlayer_Solitaire* gcTestWorld::AddPlayer(const std::wstring& name, bool current) {
  JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
  if (!players) return nullptr;
  auto* player = new gPlayer_Solitaire();
  player->SetName(name);
  if (!players->AddPlayer(player)) return nullptr;  // the manager deletes a refused one
  if (current) players->SetCurrentPlayer(player);
  return player;
}

}  // namespace QOR
