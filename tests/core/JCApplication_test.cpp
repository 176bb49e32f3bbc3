#include "engine/core/JCApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCErrorReport.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCPlaceholderServices.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JCThread.h"
#include "engine/core/JIAppServices.h"
#include "engine/platform/JCFrameRepeatDevice.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "tests/core/ResourceFixture.h"

namespace QOR {
namespace {

struct RendererLog {
  int initAnswer = 1;
  int beginAnswer = 1;
  int begins = 0;
  int ends = 0;
  int modeCalls = 0;
  void* initHandle = nullptr;
  float nearPlane = -1.0f;
  float farPlane = -1.0f;
  int width = 0, height = 0;
  bool fullscreen = false, useDesktopSize = false;
};
RendererLog rendererLog;

class FakeRenderer final : public JIAppRenderer {
 public:
  int Init(void* handle, float nearPlane, float farPlane) override {
    rendererLog.initHandle = handle;
    rendererLog.nearPlane = nearPlane;
    rendererLog.farPlane = farPlane;
    if (rendererLog.initAnswer != 1) ReportError("Failed to create the graphics device: no GL");
    return rendererLog.initAnswer;
  }
  int SetDisplayMode(int width, int height, bool fullscreen, bool useDesktopSize) override {
    ++rendererLog.modeCalls;
    rendererLog.width = width;
    rendererLog.height = height;
    rendererLog.fullscreen = fullscreen;
    rendererLog.useDesktopSize = useDesktopSize;
    return 1;
  }
  int BeginFrame() override {
    ++rendererLog.begins;
    return rendererLog.beginAnswer;
  }
  int EndFrame() override {
    ++rendererLog.ends;
    return 1;
  }
};

int soundInitAnswer = 1;
std::atomic<int> soundUpdates{0};

class FakeSound final : public JIAppSound {
 public:
  int Init() override { return soundInitAnswer; }
  void UpdateStreams() override { ++soundUpdates; }
};

std::unique_ptr<JIAppRenderer> MakeRenderer() { return std::make_unique<FakeRenderer>(); }
std::unique_ptr<JIAppSound> MakeSound() { return std::make_unique<FakeSound>(); }

int updates = 0;
int draws = 0;
int runEnds = 0;
std::function<void()> onUpdate;
std::function<void()> onDraw;

int32_t CountUpdate(uint32_t) {
  ++updates;
  if (onUpdate) onUpdate();
  return 0;
}
int32_t CountDraw(uint32_t) {
  ++draws;
  if (onDraw) onDraw();
  return 0;
}
int32_t CountRunEnd(uint32_t) {
  ++runEnds;
  return 0;
}
int32_t InitAnswer(uint32_t) { return 77; }

constexpr uint32_t kStartMs = 1000;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rendererLog = RendererLog{};
    soundInitAnswer = 1;
    soundUpdates = 0;
    updates = draws = runEnds = 0;
    onUpdate = nullptr;
    onDraw = nullptr;
    app.SetMediaServices({MakeRenderer, MakeSound, nullptr});
    UpdateCallback = JCCallback::Create(CountUpdate, nullptr, 0);
    DrawCallback = JCCallback::Create(CountDraw, nullptr, 0);
    RunEndCallback = JCCallback::Create(CountRunEnd, nullptr, 0);
    InitCallback = JCCallback::Create(InitAnswer, nullptr, 0);
    app.settings = JCAppSettings{};
    platform.SetTimeMs(kStartMs);
  }

  void TearDown() override {
    app.Shutdown();
    app.SetMediaServices({});
    for (JCCallback** slot : {&UpdateCallback, &DrawCallback, &RunEndCallback, &InitCallback}) {
      delete *slot;
      *slot = nullptr;
    }
  }

  JCTestPlatform platform;
  JCApplication& app = JCApplication::Instance();
};

TEST_F(ApplicationTest, InitCreatesEverythingAndAnswersTheInitCallback) {
  EXPECT_EQ(app.Init("Title"), 77);
  EXPECT_EQ(app.settings.title, "Title");
  ASSERT_NE(Input, nullptr);
  ASSERT_NE(Window, nullptr);
  ASSERT_NE(Clock, nullptr);
  EXPECT_EQ(InputInstance, Input);
  EXPECT_EQ(app.settings.screenWidth, 1280);
  EXPECT_EQ(app.settings.screenHeight, 1024);
  ASSERT_NE(platform.LastWindow(), nullptr);
  EXPECT_EQ(platform.LastWindow()->title, "Title");
  EXPECT_EQ(platform.LastWindow()->mode.width, 1024);
  EXPECT_EQ(platform.LastWindow()->mode.height, 768);
  EXPECT_EQ(rendererLog.initHandle, Window->GetHandle());
  EXPECT_FLOAT_EQ(rendererLog.nearPlane, 0.1f);
  EXPECT_FLOAT_EQ(rendererLog.farPlane, 0.0f);
  EXPECT_EQ(rendererLog.modeCalls, 1);
  EXPECT_EQ(rendererLog.width, 1024);
  EXPECT_EQ(rendererLog.height, 768);
  EXPECT_NE(ReleaseResourceCallback, nullptr);
  EXPECT_NE(OneFrameCallback, nullptr);
  EXPECT_TRUE(platform.MessageBoxes().empty());

  EXPECT_EQ(app.Shutdown(), kStatusOk);
  EXPECT_EQ(Input, nullptr);
  EXPECT_EQ(InputInstance, nullptr);
  EXPECT_EQ(Window, nullptr);
  EXPECT_EQ(Clock, nullptr);
  EXPECT_EQ(CommandLine, nullptr);
  EXPECT_EQ(ReleaseResourceCallback, nullptr);
  EXPECT_EQ(OneFrameCallback, nullptr);
  EXPECT_EQ(app.GetRenderer(), nullptr);
  EXPECT_FALSE(platform.LastWindow()->alive);
}

TEST_F(ApplicationTest, ReleaseResourceHandlerReleasesByKind) {
  qor_test::ResourceFolder folder;
  app.Init("Title");
  ASSERT_NE(Repository, nullptr);
  ASSERT_EQ(Repository->AddRepository(""), kStatusOk);
  ASSERT_EQ(Repository->AddRepository("data/share/font"), kStatusOk);
  pugi::xml_document* document = Repository->AcquireXml("data/share/font fonts.xml");
  ASSERT_NE(document, nullptr);
  Repository->AcquireXml("data/share/font fonts.xml");
  const uint8_t* bytes = Repository->AcquireRaw("main.txt");
  ASSERT_NE(bytes, nullptr);
  const int unknown = 0;

  EXPECT_EQ(ReleaseResource(document), 0);
  EXPECT_EQ(Repository->FindEntry("data/share/font fonts.xml")->useCount, 1);
  EXPECT_EQ(ReleaseResource(bytes), 0);
  EXPECT_EQ(Repository->FindEntry("main.txt")->useCount, 0);
  EXPECT_EQ(ReleaseResource(&unknown), 0);
  EXPECT_EQ(ReleaseResource(nullptr), 0);
  EXPECT_EQ(Repository->FindEntry("data/share/font fonts.xml")->useCount, 1);
  EXPECT_EQ(JCCallback::Invoke(ReleaseResourceCallback, 0), 0);

  app.Shutdown();
  EXPECT_EQ(Repository, nullptr);
}

TEST_F(ApplicationTest, MissingSoundDeviceShowsTheWarningAndGoesOn) {
  soundInitAnswer = 0;
  EXPECT_EQ(app.Init("Title"), 77);
  const auto boxes = platform.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(boxes[0].text, "No sound device has been detected. The game will continue without audio.");
  EXPECT_NE(app.GetSound(), nullptr);
}

// A renderer that cannot be made ends the start with its reason, before the
// game's init callback, and the application shuts down cleanly afterwards.
TEST_F(ApplicationTest, RendererThatCannotBeMadeEndsTheStartWithItsReason) {
  rendererLog.initAnswer = -1;
  EXPECT_EQ(app.Init("Title"), -1);
  const auto boxes = platform.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text, "Failed to create the graphics device: no GL");
  EXPECT_EQ(rendererLog.modeCalls, 0);
  EXPECT_EQ(app.Shutdown(), 1);
}

TEST_F(ApplicationTest, PlaceholdersClearTheWindowAndReportASoundDevice) {
  app.SetMediaServices({});
  app.Init("Title");
  EXPECT_TRUE(platform.MessageBoxes().empty());
  app.settings.drawRate = 0;
  app.DrawTick();
  ASSERT_NE(platform.LastWindow(), nullptr);
  EXPECT_EQ(platform.LastWindow()->presents, 1);
  EXPECT_EQ(platform.LastWindow()->lastColor, JCPlaceholderRenderer::kClearColor);
  EXPECT_EQ(draws, 1);
}

// The logic limiter sleeps the rest of its period in one call, in whole ms
// rounded up (a fraction of a millisecond left is a sleep of 1, never of 0,
// which returns at once and makes the loop spin on the clock), and the tick it
// woke for runs in the same call.
TEST_F(ApplicationTest, LogicLimiterSleepsAwayTheRestOfItsPeriod) {
  app.Init("Title");
  app.settings.logicRate = 60;
  app.LogicTick();  // 0 ms counted, due at 16.67 ms: 17 ms slept, then the tick
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(platform.Sleeps(), (std::vector<uint32_t>{17}));
  EXPECT_EQ(app.GetUpdatesThisSecond(), 1);
  EXPECT_FLOAT_EQ(FrameTime, 0.017f);
  platform.AdvanceMs(16);
  app.LogicTick();  // 33 ms counted: the second tick is due at 33.33 ms, 0.33 ms left
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(platform.Sleeps(), (std::vector<uint32_t>{17, 1}));
  EXPECT_FLOAT_EQ(FrameTime, 0.017f);
  platform.AdvanceMs(17);
  app.LogicTick();  // 51 ms: due since 50 ms, no sleep
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(platform.Sleeps().size(), 2u);
}

// Whatever is left of the period, the limiter never asks for a sleep of 0 and
// never more than the whole milliseconds that cover what is left.
TEST_F(ApplicationTest, LogicLimiterNeverSleepsZero) {
  app.Init("Title");
  app.settings.logicRate = 60;
  for (uint32_t step = 1; step < 40; ++step) {
    platform.AdvanceMs(step % 7);
    app.LogicTick();
  }
  for (uint32_t ms : platform.Sleeps()) {
    EXPECT_GE(ms, 1u);
    EXPECT_LE(ms, 17u);
  }
}

struct LimiterCase {
  int32_t logicRate;
  int32_t drawRate;
  uint32_t advanceMsPerFrame;  // time that passes before each frame
  int frames;                  // RunOneFrame calls
  int expectedUpdates;
  int expectedDraws;
  std::vector<uint32_t> expectedSleeps;
};

class LimiterTest : public ApplicationTest, public ::testing::WithParamInterface<LimiterCase> {};

TEST_P(LimiterTest, CountsTicksAgainstTheClock) {
  const LimiterCase& c = GetParam();
  app.Init("Title");
  app.settings.logicRate = c.logicRate;
  app.settings.drawRate = c.drawRate;
  app.settings.running = 1;
  for (int i = 0; i < c.frames; ++i) {
    platform.AdvanceMs(c.advanceMsPerFrame);
    EXPECT_EQ(app.RunOneFrame(), kStatusOk);
  }
  EXPECT_EQ(updates, c.expectedUpdates);
  EXPECT_EQ(draws, c.expectedDraws);
  EXPECT_EQ(platform.Sleeps(), c.expectedSleeps);
}

INSTANTIATE_TEST_SUITE_P(Rates, LimiterTest,
                         ::testing::Values(
                             // rate 0 for both: every pass ticks and draws, nothing sleeps
                             LimiterCase{0, 0, 0, 3, 3, 3, {}},
                             // logic rate 0: every pass ticks; the draws follow the time
                             LimiterCase{0, 60, 17, 3, 3, 3, {}},
                             LimiterCase{0, 60, 8, 6, 6, 2, {}},
                             // draw rate 0: every pass draws; the logic follows the time
                             LimiterCase{60, 0, 0, 1, 1, 1, {17}},
                             LimiterCase{60, 0, 17, 3, 3, 3, {}},
                             LimiterCase{60, 0, 10, 3, 3, 3, {7, 7, 6}}));

// The loop at 60 logic and 60 draw ticks a second, on the fake clock, with an
// update and a draw that take time.
struct PacingCase {
  const char* name;
  uint32_t startMs;
  uint32_t updateMs;
  uint32_t drawMs;
};

class DrawPacingTest : public ApplicationTest, public ::testing::WithParamInterface<PacingCase> {
 protected:
  void StartLoop(const PacingCase& c) {
    platform.SetTimeMs(c.startMs);
    app.Init("Title");
    app.settings.logicRate = 60;
    app.settings.drawRate = 60;
    app.settings.running = 1;
    onUpdate = [this, c] { platform.AdvanceMs(c.updateMs); };
    onDraw = [this, c] {
      drawTimes.push_back(platform.NowMs());
      platform.AdvanceMs(c.drawMs);
    };
  }
  std::vector<uint32_t> drawTimes;  // when each draw callback began, ms
};

// Draws one period apart (16 or 17 ms on a millisecond clock), each in the
// pass of the logic tick before it, so what that tick took in is shown at
// once: every pass of the loop, sleeping or not, ticks once and draws once,
// over many windows of counting (whose start must not shift the slots).
TEST_P(DrawPacingTest, DrawsOnePeriodApartRightAfterTheLogicTick) {
  const PacingCase& c = GetParam();
  StartLoop(c);
  constexpr int kPasses = 20 * 60;
  for (int pass = 0; pass < kPasses; ++pass) {
    const size_t sleeps = platform.Sleeps().size();
    const int updatesBefore = updates;
    const int drawsBefore = draws;
    ASSERT_EQ(app.RunOneFrame(), kStatusOk);
    ASSERT_LE(platform.Sleeps().size(), sleeps + 1) << "pass " << pass;
    ASSERT_EQ(draws - drawsBefore, 1) << "pass " << pass << (platform.Sleeps().size() > sleeps ? ", which slept" : "");
    ASSERT_EQ(updates - updatesBefore, 1) << "pass " << pass;
  }
  for (size_t i = 1; i < drawTimes.size(); ++i) {
    const uint32_t interval = drawTimes[i] - drawTimes[i - 1];
    ASSERT_TRUE(interval == 16 || interval == 17) << "draw " << i << " came " << interval << " ms after the one before";
  }
}

INSTANTIATE_TEST_SUITE_P(Costs, DrawPacingTest,
                         ::testing::Values(PacingCase{"Free", 1000, 0, 0}, PacingCase{"UpdateAndDraw", 1000, 3, 5},
                                           PacingCase{"OddStart", 1234, 7, 2}, PacingCase{"LongUpdate", 5, 11, 3},
                                           PacingCase{"LongDraw", 999, 1, 12}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// A stall (one update that takes 110 ms) is caught up by the logic ticks, as
// after a pause, but not by frames: the first frame after it is drawn at once,
// the next at the next slot of the same grid as before, and none in between.
TEST_F(DrawPacingTest, AStallIsCaughtUpByTheLogicNotByFrames) {
  StartLoop(PacingCase{"Stall", 1000, 0, 0});
  for (int pass = 0; pass < 30; ++pass) ASSERT_EQ(app.RunOneFrame(), kStatusOk);
  const uint32_t grid = 1000;  // where the slots count from: the start
  const uint32_t stallAt = platform.NowMs();
  onUpdate = [this] {
    if (updates == 31) platform.AdvanceMs(110);
  };
  const size_t before = drawTimes.size();
  for (int pass = 0; pass < 30; ++pass) {
    const int drawsBefore = draws;
    ASSERT_EQ(app.RunOneFrame(), kStatusOk);
    ASSERT_LE(draws - drawsBefore, 1);
  }
  ASSERT_GT(drawTimes.size(), before + 3);
  // The slot of the stalled tick and the 6 after it (110 ms) are one frame.
  EXPECT_EQ(drawTimes[before], stallAt + 17 + 110);
  for (size_t i = before + 1; i < drawTimes.size(); ++i) {
    // On a slot of the grid: the first millisecond at or after k / 60 s.
    const uint32_t since = drawTimes[i] - grid;
    EXPECT_LT(since * 60 % 1000, 60u) << "draw " << i << " at " << since << " ms is off its slot";
    EXPECT_GE(drawTimes[i] - drawTimes[i - 1], 6u) << "draw " << i;
  }
  // The logic caught up: one tick for every slot since the start.
  EXPECT_EQ(updates, static_cast<int>((platform.NowMs() - grid) * 60 / 1000));
}

// Regression: the draw limiter once added the frame time on every pass of the
// loop, so with a loop that passes more often than it ticks logic (no vertical
// sync to block it) the game drew, and moved, twice as fast.
TEST_F(ApplicationTest, DrawLimiterCountsRealTimeNotLoopPasses) {
  app.Init("Title");
  app.settings.logicRate = 60;
  app.settings.drawRate = 60;
  platform.SetAutoAdvanceMs(1);  // every look at the clock costs 1 ms
  const uint32_t start = platform.NowMs();
  onUpdate = [&] {
    if (platform.NowMs() - start >= 1000) app.settings.running = 0;
  };
  app.Run();
  platform.SetAutoAdvanceMs(0);
  EXPECT_GE(draws, 58);
  EXPECT_LE(draws, 61);
  EXPECT_GE(updates, 58);
  EXPECT_LE(updates, 61);
}

class BeginFrameTest : public ApplicationTest, public ::testing::WithParamInterface<int> {};

TEST_P(BeginFrameTest, OnlyABegunFrameDrawsAndCounts) {
  const int answer = GetParam();
  app.Init("Title");
  app.settings.drawRate = 0;
  rendererLog.beginAnswer = answer;
  app.DrawTick();
  const int expected = answer == 1 ? 1 : 0;
  EXPECT_EQ(rendererLog.begins, 1);
  EXPECT_EQ(draws, expected);
  EXPECT_EQ(app.GetFramesThisSecond(), expected);
  EXPECT_EQ(rendererLog.ends, expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, BeginFrameTest, ::testing::Values(1, 0, -1, kStatusReset));

TEST_F(ApplicationTest, RunningSetToZeroInTheUpdateEndsTheLoopBeforeTheDrawTick) {
  app.Init("Title");
  app.settings.logicRate = 0;
  app.settings.drawRate = 0;
  onUpdate = [&] {
    if (updates == 3) app.settings.running = 0;
  };
  app.Run();
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(runEnds, 1);
  EXPECT_EQ(app.RunOneFrame(), kStatusNotRunning);
}

TEST_F(ApplicationTest, RunWithoutInitDoesNothing) {
  app.Run();
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(runEnds, 0);
  EXPECT_EQ(app.settings.running, 0);
}

TEST_F(ApplicationTest, SoundThreadRunsDuringTheLoopAndIsStoppedAndJoinedAtShutdown) {
  const size_t before = JCThread::Count();
  app.Init("Title");
  app.settings.logicRate = 0;
  size_t during = 0;
  onUpdate = [&] {
    during = JCThread::Count();
    app.settings.running = 0;
  };
  app.Run();
  EXPECT_EQ(during, before + 1);
  app.Shutdown();
  EXPECT_EQ(JCThread::Count(), before);
}

TEST_F(ApplicationTest, SetScreenModeWithUnchangedValuesCallsNothing) {
  app.Init("Title");
  const int windowChanges = platform.LastWindow()->modeChanges;
  const int rendererChanges = rendererLog.modeCalls;
  app.SetScreenMode(1024, 768, false, false);
  EXPECT_EQ(platform.LastWindow()->modeChanges, windowChanges);
  EXPECT_EQ(rendererLog.modeCalls, rendererChanges);

  app.SetScreenMode(1024, 768, true, true);
  EXPECT_EQ(platform.LastWindow()->modeChanges, windowChanges + 1);
  EXPECT_TRUE(platform.LastWindow()->mode.fullscreen);
  EXPECT_EQ(rendererLog.modeCalls, rendererChanges + 1);
  EXPECT_TRUE(rendererLog.useDesktopSize);
  EXPECT_EQ(app.settings.fullscreen, 1);
  EXPECT_EQ(app.settings.letterbox, 1);
  EXPECT_TRUE(Window->IsFullscreen());
}

TEST_F(ApplicationTest, TheCloseMessageReachesTheCloseCallback) {
  static int closes = 0;
  closes = 0;
  JCCallback* saved = CloseCallback;
  CloseCallback = JCCallback::Create(
      [](uint32_t) -> int32_t {
        ++closes;
        JCApplication::Instance().settings.running = 0;
        return 0;
      },
      nullptr, 0);
  app.Init("Title");
  app.settings.logicRate = 0;
  JS_PLATFORM_EVENT close;
  close.kind = JS_PLATFORM_EVENT::Kind::Close;
  platform.PushEvent(close);
  app.Run();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(platform.LastWindow()->alive);
  delete CloseCallback;
  CloseCallback = saved;
}

// A screen drawn through the device that leaves out frames repeating the one
// shown: one quad, whose colour a key press changes and whose place moves by a
// pixel each frame while it is set moving.
struct QuadScene {
  JCRecordingDevice* behind = nullptr;
  JCFrameRepeatDevice* device = nullptr;
  uint32_t color = 0xFF0000FFu;
  bool moving = false;
  float x = 0.0f;
};
QuadScene quadScene;

class QuadSceneRenderer final : public JIAppRenderer {
 public:
  QuadSceneRenderer() {
    device_ = std::make_unique<JCFrameRepeatDevice>(JCRecordingDevice::Make(quadScene.behind));
    quadScene.device = device_.get();
  }
  int Init(void*, float, float) override { return 1; }
  int SetDisplayMode(int, int, bool, bool) override { return 1; }
  int BeginFrame() override { return device_->BeginScene() && device_->Clear(0xFF000000u, 1.0f, 0) ? 1 : -1; }
  int EndFrame() override {
    device_->EndScene();
    device_->Present();
    return 1;
  }

 private:
  std::unique_ptr<JCFrameRepeatDevice> device_;
};

int32_t DrawQuadScene(uint32_t) {
  if (quadScene.moving) quadScene.x += 1.0f;
  JSDeviceVertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].x = quadScene.x + static_cast<float>(i % 2) * 8.0f;
    vertices[i].y = static_cast<float>(i / 2) * 8.0f;
    vertices[i].color = quadScene.color;
  }
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  quadScene.device->Draw(JEDevicePrimitive::Triangles, 2, vertices, 4, indices, 6);
  return 0;
}

int32_t TurnQuadGreen(uint32_t) {
  quadScene.color = 0xFF00FF00u;
  return 0;
}

class SceneAtRestTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    quadScene = QuadScene{};
    app.SetMediaServices({[]() -> std::unique_ptr<JIAppRenderer> { return std::make_unique<QuadSceneRenderer>(); },
                          MakeSound, nullptr});
    delete DrawCallback;
    DrawCallback = JCCallback::Create(DrawQuadScene, nullptr, 0);
    savedKeyDown = KeyDownCallback;
    KeyDownCallback = JCCallback::Create(TurnQuadGreen, nullptr, 0);
    app.Init("Title");
    app.settings.logicRate = 60;
    app.settings.drawRate = 60;
    app.settings.running = 1;
  }
  void TearDown() override {
    ApplicationTest::TearDown();  // deletes the draw callback
    delete KeyDownCallback;
    KeyDownCallback = savedKeyDown;
  }
  // One pass of the loop a sixtieth of a second later: a logic tick, then a draw tick.
  void NextFrame() {
    platform.AdvanceMs(17);
    ASSERT_EQ(app.RunOneFrame(), kStatusOk);
  }
  // Runs frames until one is left out as a repeat of the one shown.
  void ComeToRest() {
    const uint64_t repeated = quadScene.device->RepeatedFrames();
    for (int i = 0; i < 4 && quadScene.device->RepeatedFrames() == repeated; ++i) NextFrame();
    ASSERT_GT(quadScene.device->RepeatedFrames(), repeated);
  }
  JCCallback* savedKeyDown = nullptr;
};

// At rest nothing is drawn or presented, yet a key pressed then is answered in
// the very next frame: the logic tick hands the press to the game before the
// draw tick builds the frame, and that first frame after rest is drawn whole.
TEST_F(SceneAtRestTest, AKeyPressedAtRestIsShownInTheNextFrame) {
  ComeToRest();
  const int presents = quadScene.behind->presents;
  const size_t draws = quadScene.behind->draws.size();
  NextFrame();
  EXPECT_EQ(quadScene.behind->presents, presents);  // still at rest: left out
  JS_PLATFORM_EVENT press;
  press.kind = JS_PLATFORM_EVENT::Kind::KeyDown;
  press.key = 'A';
  platform.PushEvent(press);
  NextFrame();
  EXPECT_EQ(quadScene.behind->presents, presents + 1);
  ASSERT_EQ(quadScene.behind->draws.size(), draws + 1);
  EXPECT_EQ(quadScene.behind->draws.back().vertices[0].color, 0xFF00FF00u);
}

// Something that moves is shown at the full rate: every frame reaches the
// screen, also right after the screen was at rest.
TEST_F(SceneAtRestTest, WhatMovesIsShownEveryFrame) {
  ComeToRest();
  const int presents = quadScene.behind->presents;
  quadScene.moving = true;
  for (int frame = 1; frame <= 20; ++frame) {
    NextFrame();
    ASSERT_EQ(quadScene.behind->presents, presents + frame);
    EXPECT_EQ(quadScene.behind->draws.back().vertices[0].x, static_cast<float>(frame));
  }
}

struct StatusCase {
  int32_t result;
  int status;
};

class ProcessStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ProcessStatusTest, MapsTheStartResult) { EXPECT_EQ(ToProcessStatus(GetParam().result), GetParam().status); }

// Regression: a status keeps 8 bits here, so 100500 used to read as the failure 148.
INSTANTIATE_TEST_SUITE_P(Results, ProcessStatusTest,
                         ::testing::Values(StatusCase{100500, 0}, StatusCase{-100500, 108}, StatusCase{0, 1},
                                           StatusCase{256, 1}, StatusCase{1, 1}, StatusCase{-1, 255},
                                           StatusCase{-108, 148}));

TEST(ExitApplicationDeathTest, EndsTheProcessWithTheRefusedStatus) {
  EXPECT_EXIT(ExitApplication(0), ::testing::ExitedWithCode(ToProcessStatus(kExitRefused)), "");
  EXPECT_NE(ToProcessStatus(kExitRefused), 0);
}

TEST(ApplicationRegistrarTest, FillsTheStartAndCloseSlots) {
  JCCallback* savedStart = StartCallback;
  JCCallback* savedClose = CloseCallback;
  StartCallback = nullptr;
  CloseCallback = nullptr;
  {
    JCApplicationRegistrar registrar([](uint32_t argument) -> int32_t { return static_cast<int32_t>(argument) + 5; });
    ASSERT_NE(StartCallback, nullptr);
    ASSERT_NE(CloseCallback, nullptr);
    EXPECT_EQ(JCCallback::Invoke(StartCallback, 0), 5);
    EXPECT_EQ(CloseCallback->function, &ExitApplication);
    EXPECT_TRUE(StartCallback->name.empty());
    EXPECT_EQ(StartCallback->defaultArgument, 0u);
  }
  delete StartCallback;
  delete CloseCallback;
  StartCallback = savedStart;
  CloseCallback = savedClose;
}

}  // namespace
}  // namespace QOR
