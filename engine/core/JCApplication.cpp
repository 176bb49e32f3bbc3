#include "engine/core/JCApplication.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/core/EnsureXmlLoaded.h"
#include "engine/core/JCAppWindow.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCErrorReport.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCPlaceholderServices.h"
#include "engine/core/JCPropertyMap.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JCSystem.h"
#include "engine/core/JCThread.h"
#include "engine/core/JIAppServices.h"
#include "engine/platform/JIPlatform.h"
#include "engine/platform/PlatformFiles.h"
#include "engine/platform/PlatformMemory.h"

namespace QOR {
namespace {

constexpr float kNearPlane = 0.1f;
constexpr float kFarPlaneComputed = 0.0f;  // the renderer computes it
constexpr uint32_t kSoundPeriodMs = 10;

int32_t RunOneFrameProc(uint32_t) { return JCApplication::Instance().RunOneFrame(); }

// The limiters count whole milliseconds in float seconds; a slot they reach to
// within this is reached, so the two limiters agree on a slot they share.
constexpr float kSlotSlackSeconds = 1e-5f;

// Seconds from the time counted to the slot of the next tick (the ticks done
// in the counted window, at the rate); 0 or less when it is due.
float SecondsToSlot(int32_t done, int32_t rate, float counted) {
  const float left = static_cast<float>(done + 1) / static_cast<float>(rate) - counted;
  return left > kSlotSlackSeconds ? left : 0.0f;
}

// A sleep that covers the seconds left (more than the slack): whole
// milliseconds, rounded up, never 0.
uint32_t SleepMsFor(float seconds) {
  return static_cast<uint32_t>(std::ceil((seconds - kSlotSlackSeconds) * 1000.0f));
}

// Where a window of counting starts again: the time since the slot of the tick
// just done, less the whole periods in it. The slots then keep their place
// from window to window (both limiters on one grid), while a long pause is
// still forgotten at the end of its window, not caught up.
float PhaseInPeriod(int32_t done, int32_t rate, float counted) {
  const float period = 1.0f / static_cast<float>(rate);
  const float late = std::max(0.0f, counted - static_cast<float>(done) * period);
  return late - std::floor(late / period) * period;
}

// A thread that died of an exception ends the run as a malformed data file does:
// a box that names the file (or, when no file is known, gives the error), then
// the status of -1 at once. Called on the main thread, which owns the window.
void EndOnThreadFailure() {
  JCThread::Failure failure;
  if (!JCThread::TakeFailure(failure)) return;
  if (!failure.file.empty()) EnsureXmlLoaded(nullptr, failure.file);  // does not return
  if (Window) {
    Window->ShowMessage("Error", failure.text);
  } else {
    PlatformBackend().ShowMessageBox(nullptr, "Error", failure.text);
  }
  std::fflush(nullptr);
  // As for a malformed file: other threads may still run, so no destructors.
  std::_Exit(-1);
}

// What the game left standing when the process ends: handed to the system,
// which reclaims a process's memory as it ends. Never destroyed, and reachable,
// so leak checkers do not count it.
struct LeftAtExit {
  std::unique_ptr<JCInput> input;
  std::unique_ptr<JCAppWindow> window;
  std::unique_ptr<JIAppRenderer> renderer;
  std::unique_ptr<JCClock> clock;
  std::unique_ptr<JIAppSound> sound;
  std::unique_ptr<JCResourceRepository> repository;
  std::unique_ptr<JCPropertyMap> commandLine;
};

}  // namespace

JCApplication& JCApplication::Instance() {
  static JCApplication instance;
  return instance;
}

JCApplication::JCApplication() = default;

JCApplication::~JCApplication() {
  // Reached at process exit, among the other static objects in no set order, so
  // it frees only the application's own texts. Whatever the game did not shut
  // down (a window closed while loading) is not torn down here: the platform
  // and the locks it needs may be gone already. Every engine thread has been
  // stopped before the process got here (RunMain, ExitApplication).
  static auto* left = new LeftAtExit;
  left->input = std::move(input_);
  left->window = std::move(window_);
  left->renderer = std::move(renderer_);
  left->clock = std::move(clock_);
  left->sound = std::move(sound_);
  left->repository = std::move(repository_);
  left->commandLine = std::move(commandLine_);
}

int32_t JCApplication::Init(const std::string& title) {
  settings.title = title;

  // The limiters start counting now, on the platform in use.
  // One start for both, so that at equal rates each draw slot is a logic slot.
  logicClock_ = JCClock();
  drawClock_ = logicClock_;
  drawAccumulator_ = 0.0f;
  logicAccumulator_ = 0.0f;
  framesThisSecond_ = 0;
  updatesThisSecond_ = 0;

  input_ = std::make_unique<JCInput>();
  Input = input_.get();

  window_ = std::make_unique<JCAppWindow>();
  Window = window_.get();
  window_->SetSize(settings.width, settings.height);
  window_->Create(title);
  GetScreenSize(settings.screenWidth, settings.screenHeight);

  if (publishedWith_) {  // a second Init without Shutdown: the old ones go now
    publishedWith_(nullptr, nullptr);
    publishedWith_ = nullptr;
  }
  renderer_ = media_.makeRenderer ? media_.makeRenderer() : nullptr;
  if (!renderer_) renderer_ = std::make_unique<JCPlaceholderRenderer>();
  if (renderer_->Init(window_->GetHandle(), kNearPlane, kFarPlaneComputed) != kStatusOk) {
    // Without a graphics device nothing can be shown: the start ends here with
    // the reason, instead of a loop whose every frame fails.
    window_->ShowMessage("Error", LastError);
    return kStatusFailed;
  }
  renderer_->SetDisplayMode(settings.width, settings.height, settings.fullscreen != 0, settings.letterbox != 0);

  clock_ = std::make_unique<JCClock>();
  clock_->SetOutput(&FrameTime);
  Clock = clock_.get();

  sound_ = media_.makeSound ? media_.makeSound() : nullptr;
  if (!sound_) sound_ = std::make_unique<JCPlaceholderSound>();
  if (sound_->Init() != kStatusOk) {
    window_->ShowMessage("Warning", "No sound device has been detected. The game will continue without audio.");
  }

  repository_ = std::make_unique<JCResourceRepository>();
  Repository = repository_.get();

  // From here on the engine finds them (the game's init callback loads data).
  if (media_.publish) {
    media_.publish(renderer_.get(), sound_.get());
    publishedWith_ = media_.publish;
  }

  delete ReleaseResourceCallback;
  ReleaseResourceCallback = JCCallback::Create(ReleaseResourceHandler, nullptr, 0);
  delete OneFrameCallback;
  OneFrameCallback = JCCallback::Create(RunOneFrameProc, nullptr, 0);

  return JCCallback::Invoke(InitCallback, 0);
}

void JCApplication::Run() {
  if (!input_ || !renderer_) return;
  if (GetPlatform() != 3 && !soundThread_) soundThread_ = JCThread::Start(SoundThreadProc, sound_.get());
  settings.running = 1;
  JCCallback::Invoke(RunBeginCallback, 0);
  if (!IsHostDriven() && GetPlatform() != 1) {
    for (;;) {
      if (!settings.running) break;
      LogicTick();
      if (!settings.running) break;
      DrawTick();
    }
  }
  JCCallback::Invoke(RunEndCallback, 0);
}

bool JCApplication::WaitForLogicSlot() {
  logicAccumulator_ += logicClock_.Tick();
  if (settings.logicRate == 0) return true;
  const float logicLeft = SecondsToSlot(updatesThisSecond_, settings.logicRate, logicAccumulator_);
  if (logicLeft <= 0.0f) return true;
  // The rest of the period is slept away in one call, in whole milliseconds,
  // rounded up: truncated, the last fraction of a millisecond would become a
  // sleep of 0 that returns at once, and the loop would spin on the clock.
  const uint32_t logicSleepMs = SleepMsFor(logicLeft);
  // A draw slot that comes before the logic's is not held back until the
  // logic slot (it would wait most of a period, then the next frame would
  // follow at once): the loop sleeps only until it, and this pass draws.
  const float drawLeft = SecondsToDrawSlot();
  if (drawLeft > 0.0f) {
    const uint32_t drawSleepMs = SleepMsFor(drawLeft);
    if (drawSleepMs < logicSleepMs) {
      SleepMs(drawSleepMs);
      return false;
    }
  }
  // Woken at its slot, the logic tick runs in this pass, so the input it
  // takes is drawn by the draw tick that follows it at once.
  SleepMs(logicSleepMs);
  logicAccumulator_ += logicClock_.Tick();
  return SecondsToSlot(updatesThisSecond_, settings.logicRate, logicAccumulator_) <= 0.0f;
}

void JCApplication::LogicTick() {
  EndOnThreadFailure();
  if (!WaitForLogicSlot()) return;
  ++updatesThisSecond_;
  if (logicAccumulator_ >= 1.0f) {
    logicAccumulator_ =
        settings.logicRate > 0 ? PhaseInPeriod(updatesThisSecond_, settings.logicRate, logicAccumulator_) : 0.0f;
    updatesThisSecond_ = 0;
  }
  if (clock_) clock_->Tick();
  JCCallback::Invoke(UpdateCallback, 0);
  if (input_) {
    input_->Update();
    input_->PumpMessages(window_.get());
  }
}

float JCApplication::SecondsToDrawSlot() {
  // The real time since the last look, so the count of frames follows the
  // clock whatever the number of loop passes (a display that does not block on
  // vertical sync makes many more passes than frames).
  drawAccumulator_ += drawClock_.Tick();
  if (settings.drawRate == 0) return 0.0f;
  return SecondsToSlot(framesThisSecond_, settings.drawRate, drawAccumulator_);
}

bool JCApplication::DrawSlotDue() { return SecondsToDrawSlot() <= 0.0f; }

void JCApplication::DrawTick() {
  if (!DrawSlotDue() || !renderer_) return;
  // A lost or just reset device skips the frame; it does not count.
  if (renderer_->BeginFrame() != kStatusOk) return;
  ++framesThisSecond_;
  if (settings.drawRate > 0) {
    // Slots missed whole (a long update, a stalled process) are let go, not
    // drawn afterwards one right after the other: the time they held leaves the
    // count, whole periods of it, so the next slot keeps its place.
    const float period = 1.0f / static_cast<float>(settings.drawRate);
    const float late = drawAccumulator_ - static_cast<float>(framesThisSecond_) * period;
    if (late >= period) drawAccumulator_ -= std::floor(late / period) * period;
  }
  if (drawAccumulator_ >= 1.0f) {
    drawAccumulator_ =
        settings.drawRate > 0 ? PhaseInPeriod(framesThisSecond_, settings.drawRate, drawAccumulator_) : 0.0f;
    framesThisSecond_ = 0;
  }
  JCCallback::Invoke(DrawCallback, 0);
  renderer_->EndFrame();
}

int32_t JCApplication::RunOneFrame() {
  if (!settings.running) return kStatusNotRunning;
  LogicTick();
  if (!settings.running) return kStatusNotRunning;
  DrawTick();
  return kStatusOk;
}

void JCApplication::SetScreenMode(int32_t width, int32_t height, bool fullscreen, bool letterbox) {
  if (width == settings.width && height == settings.height && fullscreen == (settings.fullscreen != 0) &&
      letterbox == (settings.letterbox != 0)) {
    return;
  }
  settings.width = width;
  settings.height = height;
  settings.fullscreen = fullscreen ? 1 : 0;
  settings.letterbox = letterbox ? 1 : 0;
  if (window_) window_->SetMode(width, height, fullscreen, letterbox);
  if (renderer_) renderer_->SetDisplayMode(width, height, fullscreen, letterbox);
}

int32_t JCApplication::Shutdown() {
  if (soundThread_) {
    JCThread::StopAndJoin(soundThread_);
    soundThread_ = nullptr;
  }
  // A loader may still read the repository, make textures or sounds: every
  // engine thread ends before anything it uses is deleted.
  JCThread::StopAll();
  if (publishedWith_) {
    publishedWith_(nullptr, nullptr);
    publishedWith_ = nullptr;
  }
  JCInput::ClearInstance();
  input_.reset();
  Input = nullptr;
  renderer_.reset();
  window_.reset();
  Window = nullptr;
  clock_.reset();
  Clock = nullptr;
  sound_.reset();
  repository_.reset();
  Repository = nullptr;
  commandLine_.reset();
  CommandLine = nullptr;
  delete ReleaseResourceCallback;
  ReleaseResourceCallback = nullptr;
  delete OneFrameCallback;
  OneFrameCallback = nullptr;
  return kStatusOk;
}

void JCApplication::AdoptCommandLine(std::unique_ptr<JCPropertyMap> commandLine) {
  commandLine_ = std::move(commandLine);
  CommandLine = commandLine_.get();
}

JCApplicationRegistrar::JCApplicationRegistrar(int32_t (*startFunction)(uint32_t)) {
  delete StartCallback;
  StartCallback = JCCallback::Create(startFunction, nullptr, 0);
  delete CloseCallback;
  CloseCallback = JCCallback::Create(ExitApplication, nullptr, 0);
}

int32_t ExitApplication(uint32_t) {
  // The process ends from inside the loop, perhaps while the loader runs: every
  // engine thread ends before static objects are destroyed.
  JCThread::StopAll();
  std::exit(ToProcessStatus(kExitRefused));
}

int32_t SoundThreadProc(void* sound) {
  auto* soundSystem = static_cast<JIAppSound*>(sound);
  while (!JCThread::StopRequested()) {
    if (soundSystem) soundSystem->UpdateStreams();
    if (JCThread::SleepUnlessStopped(kSoundPeriodMs)) break;
  }
  return 0;
}

int32_t ReleaseResource(const void* data) {
  if (!Repository || !data) return 0;
  const JCResourceEntry* entry = Repository->FindEntryByData(data);
  if (!entry) return 0;
  switch (entry->kind) {
    case kResourceTexture:
      Repository->ReleaseTexture(static_cast<JCTexture*>(const_cast<void*>(data)));
      break;
    case kResourceXml:
    case kResourceRaw:
      Repository->ReleaseByData(data);
      break;
    default:
      break;
  }
  return 0;
}

int32_t ReleaseResourceHandler(uint32_t dataOrHandle) {
  return ReleaseResource(reinterpret_cast<const void*>(static_cast<uintptr_t>(dataOrHandle)));
}

int32_t RunMain(int argc, const char* const* argv) {
  // A save that meets the user's file-size limit must fail like one on a full
  // disk (the old file kept, the player told), not end the game mid-write.
  PlatformFiles::TreatFileSizeLimitAsWriteError();
  PlatformMemory::ReturnLargeBlocksWhenFreed();
  auto commandLine = std::make_unique<JCPropertyMap>();
  // "-key value" stores the text; a key followed by another key, or ending the
  // line, is a flag; a value with no key before it is ignored.
  std::optional<std::string> openKey;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (!argument) continue;
    if (argument[0] == '-') {
      if (openKey) commandLine->SetBool(*openKey, true);
      openKey = std::string(argument + 1);
    } else if (openKey) {
      commandLine->SetText(*openKey, argument);
      openKey.reset();
    }
  }
  if (openKey) commandLine->SetBool(*openKey, true);
  JCApplication::Instance().AdoptCommandLine(std::move(commandLine));
  const int32_t result = JCCallback::Invoke(StartCallback, 0);
  // The game may return with its loader still running (the window closed while
  // loading leaves the engine standing): it ends here, before main returns and
  // static objects go. A failure it ended with is still told.
  JCThread::StopAll();
  EndOnThreadFailure();
  return result;
}

int ToProcessStatus(int32_t result) {
  if (result == kExitNormal) return 0;
  const int status = static_cast<int>(static_cast<uint32_t>(result) & 0xFFu);
  return status != 0 ? status : 1;
}

}  // namespace QOR
