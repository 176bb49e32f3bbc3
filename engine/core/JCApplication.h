#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/JCClock.h"
#include "engine/core/JIAppServices.h"

namespace QOR {

class JCAppWindow;
class JCInput;
class JCPropertyMap;
class JCResourceRepository;
class JCThread;

// The application's settings. The game writes the rates and the running flag
// directly and reads the sizes.
struct JCAppSettings {
  uint8_t fullscreen = 0;  // the window covers the screen
  uint8_t letterbox = 0;   // fullscreen: back buffer of the desktop's size, picture scaled with bars
  uint8_t running = 0;     // the run loop goes on while it is 1; anyone may set it to 0
  std::string title = "BrisQOR Game";
  int32_t screenWidth = 0;  // filled by Init
  int32_t screenHeight = 0;
  int32_t width = 1024;  // client size of the window and the back buffer
  int32_t height = 768;
  int32_t drawRate = 60;  // draw ticks per second; 0: every pass of the loop
  int32_t logicRate = 0;  // logic ticks per second; 0: unlimited
};

// The one application object: creates the platform and media subsystems in a
// fixed order, runs the logic and draw ticks at their rates on the main thread,
// runs the sound thread, and deletes everything at shutdown.
class JCApplication {
 public:
  // The static application object, constructed on the first call.
  static JCApplication& Instance();

  // Runs at process exit and frees only the application's own texts; what the
  // game did not shut down is left to the system.
  ~JCApplication();
  JCApplication(const JCApplication&) = delete;
  JCApplication& operator=(const JCApplication&) = delete;

  // Creates input, window, renderer, game clock, sound system and repository in
  // this order, then answers the result of QOR::InitCallback. When the renderer
  // cannot be made it shows why and answers -1 without going on.
  int32_t Init(const std::string& title);

  // Starts the sound thread, then ticks logic and draw until running is 0.
  // Does nothing without input and renderer.
  void Run();

  // One logic tick: waits for its slot, ticks the game clock, runs the update
  // callback, ages the input and pumps the window messages. When a draw slot
  // comes before the logic's, it waits only for that one and does nothing
  // more, so the draw tick after it is on time. First, when an
  // engine thread died of an exception, tells the player as for a malformed
  // data file (a box naming the file) and ends the process with -1.
  void LogicTick();
  // One draw tick when its slot is due: begins a frame, runs the draw callback, ends it.
  void DrawTick();
  // -109 when not running; otherwise one logic tick, then -109 when running became 0,
  // else one draw tick and 1.
  int32_t RunOneFrame();

  // Stores and applies a new mode to the window, then to the renderer; nothing
  // when all four equal the stored values.
  void SetScreenMode(int32_t width, int32_t height, bool fullscreen, bool letterbox);

  // Stops and joins the sound thread and stops every other engine thread (a
  // loader still running), then deletes input, renderer, window, clock, sound
  // system, repository and command line, in this order. Answers 1.
  int32_t Shutdown();

  // How to make and publish the renderer and the sound system (the media layer
  // registers them); used by the next Init. Empty: the placeholders.
  void SetMediaServices(const JSMediaServices& services) { media_ = services; }

  // The command line built by main; the application owns it from here on.
  void AdoptCommandLine(std::unique_ptr<JCPropertyMap> commandLine);

  JIAppRenderer* GetRenderer() const { return renderer_.get(); }
  JIAppSound* GetSound() const { return sound_.get(); }

  // Counters of the limiters (read by tests and diagnostics).
  int32_t GetFramesThisSecond() const { return framesThisSecond_; }
  int32_t GetUpdatesThisSecond() const { return updatesThisSecond_; }
  float GetDrawAccumulator() const { return drawAccumulator_; }
  float GetLogicAccumulator() const { return logicAccumulator_; }

  JCAppSettings settings;

 private:
  JCApplication();

  // True when the logic tick is due. Otherwise sleeps until the earlier of its
  // slot and the draw's next slot: woken for its own slot, the tick is due;
  // woken for a draw slot that comes first, it is not (the pass only draws).
  bool WaitForLogicSlot();
  // Seconds until the draw's next slot, 0 when it is due, counting the real
  // time since the last look.
  float SecondsToDrawSlot();
  // True when the draw tick is due.
  bool DrawSlotDue();

  float drawAccumulator_ = 0.0f;   // seconds counted by the draw limiter in the current second
  float logicAccumulator_ = 0.0f;  // seconds counted by the logic limiter in the current second
  JCClock logicClock_;             // the logic limiter's time source; publishes nothing
  JCClock drawClock_;              // the draw limiter's time source; publishes nothing
  int32_t framesThisSecond_ = 0;
  int32_t updatesThisSecond_ = 0;
  JCThread* soundThread_ = nullptr;  // record kept by JCThread's list until stopped

  JSMediaServices media_;
  // The publish function that made the renderer and sound system the engine's;
  // null while they are not published.
  void (*publishedWith_)(JIAppRenderer*, JIAppSound*) = nullptr;

  std::unique_ptr<JCInput> input_;
  std::unique_ptr<JCAppWindow> window_;
  std::unique_ptr<JIAppRenderer> renderer_;
  std::unique_ptr<JCClock> clock_;
  std::unique_ptr<JIAppSound> sound_;
  std::unique_ptr<JCResourceRepository> repository_;
  std::unique_ptr<JCPropertyMap> commandLine_;
};

// Fills QOR::StartCallback with the game's start function and QOR::CloseCallback
// with QOR::ExitApplication. Meant as a static object, so it runs before main.
class JCApplicationRegistrar {
 public:
  explicit JCApplicationRegistrar(int32_t (*startFunction)(uint32_t));
};

// The process exit code after a normal run, and after a refused or failed start.
inline constexpr int32_t kExitNormal = 100500;
inline constexpr int32_t kExitRefused = -100500;

// Stops every engine thread, then ends the process with the status of -100500;
// never returns. Called on the main thread (it is the default close callback).
[[noreturn]] int32_t ExitApplication(uint32_t unused);

// The body of the sound thread: refills the streaming sources every 10 ms until
// the thread is asked to stop. Answers 0.
int32_t SoundThreadProc(void* unused);

// Releases the repository entry that holds the data: a texture through
// ReleaseTexture, an XML document or raw bytes through ReleaseByData; any other
// kind, or no entry, nothing. Always answers 0.
int32_t ReleaseResource(const void* data);

// The function behind QOR::ReleaseResourceCallback: ReleaseResource on the
// argument read as an address. A callback argument has 32 bits, so this reaches
// only data below 4 GiB; hosts call ReleaseResource with the pointer itself.
int32_t ReleaseResourceHandler(uint32_t dataOrHandle);

// The engine's part of main: builds QOR::CommandLine from the arguments, then
// invokes QOR::StartCallback with 0 and answers its result, after stopping
// every engine thread still running (and telling a failure one ended with).
int32_t RunMain(int argc, const char* const* argv);

// The process status for a start function's result: 100500 gives 0, any other
// result a non-zero status (a status keeps only 8 bits here).
int ToProcessStatus(int32_t result);

}  // namespace QOR
