#pragma once

#include <cstdint>
#include <string>

namespace QOR {

class gcGame;
class gcLoadingScreen;

// The game's start and its lifecycle callbacks. The start function keeps the
// game to one running copy, hands the ten callbacks to the application, runs
// it, and answers the process's result: 100500 after a normal run, -100500
// when another copy runs, the start failed, or the game's data could not be
// loaded.
int32_t GameMain(uint32_t unused = 0);

// The name of the single-instance lock.
inline constexpr const char* kInstanceLockName = "TarniskSolitaire";
// The message of a second copy.
inline constexpr const char* kAlreadyRunningText = "Failed to start game (app already running).";

// Installs the game's parts into the globals and the registries: the game
// controller with its gameplay link, the game's window creator, and the GUI,
// window, and media types. Called by GameMain before the application's Init;
// calling it again changes nothing.
void InstallGame();

// Makes the ten callback objects and stores them in the application's slots
// (the close slot's old callback is deleted first).
void InstallGameCallbacks();
// Deletes the callback objects of the ten slots and of the start slot.
void RemoveGameCallbacks();

// The callbacks.
int32_t InitGame(uint32_t unused = 0);
int32_t OnAppFrame(uint32_t unused = 0);
int32_t OnAppPress(uint32_t code);
int32_t OnAppRelease(uint32_t code);
int32_t OnAppPointerMove(uint32_t unused = 0);
int32_t OnAppClose(uint32_t unused = 0);
int32_t OnAppActivate(uint32_t unused = 0);
int32_t OnAppDeactivate(uint32_t unused = 0);
int32_t OnAppExit(uint32_t unused = 0);
// The loader thread's work: the game's data, the first windows, then the title
// or the command line's level. 1, or -112 when the data could not be loaded.
int32_t LoadingStep(void* loader);
// The hand-over from loading to the game: the current player and the window title.
void FinishStartup();

// 0 while loading, 1 once the game runs.
int32_t GetGameState();
// The loading screen while it exists, else null.
gcLoadingScreen* GetLoadingScreen();
// The globals' game controller, or null.
gcGame* GetGameController();
// True once loading failed (the run ends with -100500).
bool HasLoadingFailed();
// Sets the state (tests that drive the callbacks without a loader).
void SetGameState(int32_t state);
// Back to the state before a start (tests run several starts in one process).
void ResetGameStart();

// A companion file of the edition ("url_file", "exe_file") is opened only when
// it is a relative path that stays below the game's folder.
bool IsCompanionPathSafe(const std::string& path);

}  // namespace QOR
