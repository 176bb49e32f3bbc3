#include "game/app/GameMain.h"

#include <cstdio>
#include <memory>

#include <pugixml.hpp>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCPropertyMap.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCSystem.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/platform/JCInstanceLock.h"
#include "engine/platform/JIPlatform.h"
#include "game/app/gcGame.h"
#include "game/screens/gcGameWindows.h"
#include "game/screens/gcTutorialObject.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gcGlobals.h"
#include "game/shell/gcLoadingScreen.h"

namespace QOR {

namespace {

constexpr int32_t kRatePerSecond = 60;
constexpr uint32_t kClearColor = 0xFF000000u;
constexpr const char* kSettingsFile = "game.plist";
constexpr const char* kResourceListKey = "data/share/main/other resource_list.xml";
constexpr const char* kArchivePasswordKey = "archive_password";
// The repository roots, in the order they are added (removed in reverse).
constexpr const char* kRoots[] = {"", "data", "data/share/main/other", "data/share/image/gui", "data/share/image/title"};
constexpr int32_t kProgressStarted = 10;
constexpr int32_t kProgressDone = 100;
constexpr int32_t kThreadRunning = 259;
constexpr float kFocusVolume = 0.8f;

int32_t GameState = 0;
// The loading screen; its destructor stops and joins a loader still running.
std::unique_ptr<gcLoadingScreen> LoadingScreen;
bool LoadingFailed = false;
JCInstanceLock InstanceLock;

int32_t UpdateNothing(uint32_t) { return 1; }
int32_t PressCallback(uint32_t code) { return OnAppPress(code); }
int32_t ReleaseCallback(uint32_t code) { return OnAppRelease(code); }

void ShowBox(const std::string& caption, const std::string& text) {
  if (Window) {
    Window->ShowMessage(caption, text);
  } else {
    PlatformBackend().ShowMessageBox(nullptr, caption, text);
  }
}

void StoreCallback(JCCallback*& slot, JCCallback::Function function) {
  delete slot;
  slot = JCCallback::Create(function, nullptr, 0);
}

void DeleteCallback(JCCallback*& slot) {
  delete slot;
  slot = nullptr;
}

// Opens an edition's companion file at exit, below the game's folder only.
void OpenCompanionFile(const char* key) {
  const std::string file = gcGlobals::Instance().GetEdition().GetString(key);
  if (file.empty()) return;
  if (!IsCompanionPathSafe(file)) {
    std::fprintf(stderr, "exit: the edition's \"%s\" (\"%s\") is not a file below the game's folder; not opened\n", key,
                 file.c_str());
    return;
  }
  OpenUrl(std::string(JCFileSystem::Instance().GetBaseFolder()) + file);
}

void SetVolumes(float music, float sounds) {
  if (JCSoundBankSet* banks = gcGlobals::Instance().GetSoundBanks()) {
    banks->SetVolume("music", music);
    banks->SetVolume("sounds", sounds);
  }
}

// The end of the resources: unreferenced entries, the resource list, the roots.
void RemoveRoots() {
  if (!Repository) return;
  Repository->ReleaseUnused();
  gcGlobals::Instance().RemoveResourceList();
  for (int i = static_cast<int>(std::size(kRoots)) - 1; i >= 0; --i) Repository->RemoveRepository(kRoots[i]);
  Repository->ReleaseUnused();
}

// The loading failed: the player is told why, and the run ends.
void EndAfterFailedLoading() {
  LoadingFailed = true;
  std::string reason;
  if (gcGame* game = GetGameController()) reason = game->GetLoadError();
  if (reason.empty()) reason = "the game's data could not be read";
  ShowBox("Error", "The game could not start: " + reason + ".");
  JCApplication::Instance().settings.running = 0;
}

}  // namespace

bool IsCompanionPathSafe(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '~' || path.find('\\') != std::string::npos) return false;
  if (path.find(':') != std::string::npos) return false;  // no address or scheme either
  // No piece may climb out of the folder.
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    const std::string piece = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (piece == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

int32_t GetGameState() { return GameState; }
void SetGameState(int32_t state) { GameState = state; }
gcLoadingScreen* GetLoadingScreen() { return LoadingScreen.get(); }
gcGame* GetGameController() { return dynamic_cast<gcGame*>(gcGlobals::Instance().GetGame()); }
bool HasLoadingFailed() { return LoadingFailed; }

void ResetGameStart() {
  LoadingScreen.reset();
  GameState = 0;
  LoadingFailed = false;
}

void InstallGame() {
  RegisterMediaFactories();
  RegisterGuiTypes();
  RegisterGameWindowTypes();
  gcGlobals& globals = gcGlobals::Instance();
  globals.SetDefaultWindowCreator(&CreateGameWindow);
  // The globals make the tutorial themselves; the controller owns its adapter
  // and the link to the card sheet and the gameplay.
  globals.SetGameFactory([] {
    const gcGameplayLinkFactory gameplay = &MakeGameplayLink;
    const gcFactory<gcITutorialObject> tutorialObject = [] {
      return std::unique_ptr<gcITutorialObject>(std::make_unique<gcTutorialObject>());
    };
    return std::unique_ptr<gcIGame>(std::make_unique<gcGame>(gameplay, tutorialObject));
  });
}

void InstallGameCallbacks() {
  StoreCallback(UpdateCallback, &UpdateNothing);
  StoreCallback(DrawCallback, &OnAppFrame);
  StoreCallback(InitCallback, &InitGame);
  StoreCallback(KeyDownCallback, &PressCallback);
  StoreCallback(KeyUpCallback, &ReleaseCallback);
  StoreCallback(PointerMoveCallback, &OnAppPointerMove);
  StoreCallback(RunEndCallback, &OnAppExit);
  // The registrar's close callback ends the process at once; the game's ends the loop.
  StoreCallback(CloseCallback, &OnAppClose);
  StoreCallback(ActivateCallback, &OnAppActivate);
  StoreCallback(DeactivateCallback, &OnAppDeactivate);
}

void RemoveGameCallbacks() {
  for (JCCallback** slot : {&UpdateCallback, &DrawCallback, &InitCallback, &KeyDownCallback, &KeyUpCallback,
                            &PointerMoveCallback, &RunEndCallback, &CloseCallback, &ActivateCallback,
                            &DeactivateCallback, &StartCallback}) {
    DeleteCallback(*slot);
  }
}

int32_t GameMain(uint32_t) {
  // One atomic try: two copies started at the same moment never both run.
  if (InstanceLock.Acquire(kInstanceLockName) == JCInstanceLock::Result::kHeldElsewhere) {
    PlatformBackend().ShowMessageBox(nullptr, "Error", kAlreadyRunningText);
    return kExitRefused;
  }
  JCApplication& application = JCApplication::Instance();
  Application = &application;
  ResetGameStart();
  InstallGame();
  InstallGameCallbacks();

  if (application.Init(std::string()) < 0) {
    // The start failed after telling why; what was made goes again.
    gcGlobals::Instance().Shutdown();
    RemoveRoots();
    application.Shutdown();
    RemoveGameCallbacks();
    InstanceLock.Release();
    return kExitRefused;
  }
  application.Run();
  InstanceLock.Release();
  return LoadingFailed ? kExitRefused : kExitNormal;
}

int32_t InitGame(uint32_t) {
  JCApplication& application = JCApplication::Instance();
  application.settings.logicRate = kRatePerSecond;
  application.settings.drawRate = kRatePerSecond;
  if (Renderer) Renderer->SetClearColor(kClearColor);
  if (!Repository) return kStatusLoadFailed;
  for (const char* root : kRoots) Repository->AddRepository(root);

  gcGlobals& globals = gcGlobals::Instance();
  if (!globals.Init(kSettingsFile)) return kStatusLoadFailed;
  // The archives' password is a setting of the shipped data, not of the code.
  Repository->SetArchivePassword(globals.GetSettings().GetString(kArchivePasswordKey));
  if (!globals.LoadResourceList(kResourceListKey)) return kStatusLoadFailed;

  LoadingScreen = std::make_unique<gcLoadingScreen>(&LoadingStep);
  LoadingScreen->LoadResources();
  LoadingScreen->Start();
  return kStatusOk;
}

int32_t LoadingStep(void* loader) {
  auto* screen = static_cast<gcLoadingScreen*>(loader);
  screen->SetProgress(kProgressStarted);
  gcGame* game = GetGameController();
  if (!game) return kStatusLoadFailed;
  if (!game->LoadData()) return kStatusLoadFailed;
  if (!game->PrepareStartWindows()) return kStatusLoadFailed;
  game->PrepareGameResources();
  if (JCWindowManager* windows = gcGlobals::Instance().GetWindowManager()) windows->RefreshAll();
  if (CommandLine && CommandLine->Has("level")) {
    const std::string level = CommandLine->Get("level").GetText();
    // A level that cannot be played leaves the player at the title, not at an empty screen.
    if (!game->StartLevelFile(level)) {
      std::fprintf(stderr, "level: \"%s\" could not be started; the title is shown\n", level.c_str());
      game->ShowTitle(true);
    }
  } else {
    game->ShowTitle(true);
  }
  screen->SetProgress(kProgressDone);
  return 1;
}

int32_t OnAppFrame(uint32_t) {
  gcGlobals& globals = gcGlobals::Instance();
  if (GameState == 0) {
    if (LoadingScreen) LoadingScreen->Update();
  } else if (gcGame* game = GetGameController()) {
    game->Update();
    if (JCSoundBankSet* banks = globals.GetSoundBanks()) banks->Update();
  }

  if (GameState == 0) {
    if (!LoadingScreen) return 1;
    LoadingScreen->Draw();
    const int32_t exitCode = LoadingScreen->GetThreadExitCode();
    if (exitCode < 0 && exitCode != kThreadRunning) {
      // Loading failed: the progress never reaches 100, so the screen would
      // wait for ever. The player is told and the run ends.
      if (!LoadingFailed) EndAfterFailedLoading();
      return 1;
    }
    if (LoadingScreen->IsFinished()) {
      FinishStartup();
      GameState = 1;
      LoadingScreen->ReleaseResources();
      LoadingScreen.reset();
      // Its pictures, and what the loading read and let go, are not seen again.
      if (Repository) Repository->ReleaseUnused();
    }
  } else {
    if (gcGame* game = GetGameController()) game->Draw();
    globals.DrawLetterbox();
  }
  return 1;
}

void FinishStartup() {
  gcGlobals& globals = gcGlobals::Instance();
  gcGame* game = GetGameController();
  JCPlayerManager* players = globals.GetPlayerManager();
  if (game) game->SetCurrentPlayer(players ? dynamic_cast<gPlayer_Solitaire*>(players->GetCurrentPlayer()) : nullptr);
  const std::string titleKey = globals.GetEdition().GetString("window_title");
  if (Window && globals.GetStringTable() && !titleKey.empty()) {
    Window->SetTitle(pugi::as_utf8(globals.GetStringTable()->GetWide(titleKey)));
  }
}

int32_t OnAppPress(uint32_t code) {
  if (GameState == 0) {
    if (LoadingScreen) LoadingScreen->SkipSplash();
  } else if (gcGame* game = GetGameController()) {
    game->OnPress(static_cast<int32_t>(code));
  }
  return 1;
}

int32_t OnAppRelease(uint32_t code) {
  if (GameState == 1) {
    if (gcGame* game = GetGameController()) game->OnRelease(static_cast<int32_t>(code));
  }
  return 1;
}

int32_t OnAppPointerMove(uint32_t) {
  if (GameState == 1) {
    if (gcGame* game = GetGameController()) game->OnPointerMove();
  }
  return 1;
}

int32_t OnAppClose(uint32_t) {
  JCApplication::Instance().settings.running = 0;
  return 1;
}

int32_t OnAppActivate(uint32_t) {
  gcGame* game = GetGameController();
  if (!game || GameState == 0) return 0;
  gcGlobals& globals = gcGlobals::Instance();
  if (globals.GetPlatform() == gcGame::kPlatformWithOwnFocus) game->ShowInterstitial("FocusLost");
  float music = kFocusVolume;
  float sounds = kFocusVolume;
  if (const gPlayer_Solitaire* player = globals.GetPlayer()) {
    music = player->GetMusicVolume();
    sounds = player->GetSoundVolume();
  }
  SetVolumes(music, sounds);
  return 0;
}

int32_t OnAppDeactivate(uint32_t) {
  if (!GetGameController() || GameState == 0) return 0;
  SetVolumes(0.0f, 0.0f);
  return 0;
}

int32_t OnAppExit(uint32_t) {
  OpenCompanionFile("url_file");
  OpenCompanionFile("exe_file");
  gcGlobals& globals = gcGlobals::Instance();
  if (LoadingScreen && !LoadingScreen->IsFinished()) {
    // Closed while loading, or loading failed: the loader is stopped and
    // joined first. Nothing is saved: the players may not have been read,
    // and a save now would write over them.
    LoadingScreen->ReleaseResources();
    LoadingScreen.reset();
    globals.Shutdown();
  } else {
    if (gcGame* game = GetGameController()) {
      game->ReleaseGameResources();
      game->Shutdown();
    }
    globals.Shutdown();
  }
  RemoveRoots();
  JCApplication::Instance().Shutdown();
  RemoveGameCallbacks();
  return 0;
}

}  // namespace QOR
