// The loading screen: its description, the splash sequence against the frame
// time, skipping a splash, the finished latch, and the screen window manager
// that it leaves alone while the loader thread still fills it.
#include "game/shell/gcLoadingScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Simple.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "engine/media/testing/JCRecordingRenderer.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace QOR {
namespace {

namespace fs = std::filesystem;
using qor_test::TempFolder;

constexpr const char* kKey = "loading.xml";

// A window that counts the frames in which its manager updated and drew it.
class CountingWindow : public JCWindow_Simple {
 public:
  void OnUpdate() override { ++updates; }
  void OnDraw() override { ++draws; }
  int updates = 0;
  int draws = 0;
};

std::unique_ptr<JCWindow> CountingCreator(const pugi::xml_document& description) {
  auto window = std::make_unique<CountingWindow>();
  window->LoadDescription(description.document_element());
  return window;
}

// A working folder whose Resources/ holds a splash picture and the
// descriptions the tests write, on a renderer with the recording device.
class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path res = folder.Path("Resources");
    fs::create_directories(res / "pics");
    fs::copy_file(fs::path(QOR_TEST_SOURCE_DIR) / "Resources/data/share/image/title/splash_studio.png",
                  res / "pics/splash.png");
    JCFileSystem::Instance().Init(folder.Path());
    recording = std::make_unique<JCRecordingRenderer>();
    ASSERT_TRUE(recording->Ok());
    renderer = &recording->Renderer();
    device = recording->Device();
    Reindex();
    gcLoadingScreen::SetFirstUpdatePending(true);
    FrameTime = 0.0f;
  }
  void TearDown() override {
    Repository = nullptr;
    repository.reset();
    renderer = nullptr;
    recording.reset();
    FrameTime = 0.0f;
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
  }

  // The repository lists its folders when they are added: a new one sees the
  // files written since.
  void Reindex() {
    Repository = nullptr;
    repository = std::make_unique<JCResourceRepository>();
    Repository = repository.get();
    ASSERT_EQ(repository->AddMainRepository(), 1);
  }
  // A description with these "splashes" attributes and one child per file,
  // after the elements in `beneath` (background, logo, animation).
  std::unique_ptr<gcLoadingScreen> Make(const std::string& attributes, const std::vector<std::string>& files,
                                        JCThread::Function work = nullptr, const std::string& beneath = "") {
    std::string xml = "<screen_loading>" + beneath + "<splashes " + attributes + ">";
    for (const std::string& file : files) xml += "<splash><FILE>" + file + "</FILE><POS>0 0</POS></splash>";
    xml += "</splashes></screen_loading>";
    TempFolder::Write(folder.Path(std::string("Resources/") + kKey), xml);
    Reindex();
    return std::make_unique<gcLoadingScreen>(work, kKey);
  }
  static uint32_t Alpha(const gcLoadingScreen& screen, size_t splash) { return screen.GetSplashColor(splash) >> 24; }
  // One frame of the loading state.
  static void Frame(gcLoadingScreen& screen, float seconds) {
    FrameTime = seconds;
    screen.Update();
  }

  TempFolder folder;
  JCTestPlatform platform;
  std::unique_ptr<JCRecordingRenderer> recording;
  JCRenderer* renderer = nullptr;  // the recording one's
  std::unique_ptr<JCResourceRepository> repository;
  JCRecordingDevice* device = nullptr;
};

TEST_F(LoadingScreenTest, ReadsTimesBackColourAndTheSplashesThatExist) {
  struct Row {
    const char* attributes;
    std::vector<std::string> files;
    float perSplash;
    float fade;
    size_t splashes;
    bool back;
  };
  const std::vector<Row> rows = {
      {"", {}, 2.0f, 0.2f, 0, false},
      {"time_per_splash=\"1.5\" time_fade=\"0.5\"", {"pics/splash.png"}, 1.5f, 0.5f, 1, false},
      {"back_color=\"255 10 20 30\"", {"pics/splash.png", "pics/missing.png", "pics/splash.png"}, 2.0f, 0.2f, 2, true},
      {"time_fade=\"0.3\"", {"pics/missing.png", "", "pics"}, 2.0f, 0.3f, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attributes);
    const std::unique_ptr<gcLoadingScreen> screen = Make(row.attributes, row.files);
    EXPECT_FLOAT_EQ(screen->GetTimePerSplash(), row.perSplash);
    EXPECT_FLOAT_EQ(screen->GetTimeFade(), row.fade);
    EXPECT_EQ(screen->GetSplashCount(), row.splashes);
    EXPECT_EQ(screen->GetBackSprite().HoldsTexture(), row.back);
    for (size_t i = 0; i < screen->GetSplashCount(); ++i) EXPECT_EQ(screen->GetSplashColor(i), 0xFFFFFFFFu);
    if (row.back) {
      // A full-screen rectangle of the colour, centred.
      EXPECT_FLOAT_EQ(screen->GetBackSprite().GetWidth(), 1024.0f);
      EXPECT_FLOAT_EQ(screen->GetBackSprite().GetHeight(), 768.0f);
      EXPECT_FLOAT_EQ(screen->GetBackSprite().GetTransform()->GetPosition().x, 512.0f);
      EXPECT_FLOAT_EQ(screen->GetBackSprite().GetTransform()->GetPosition().y, 384.0f);
    }
  }
}

TEST_F(LoadingScreenTest, BackColourTextureHoldsTheColourAndIsFreedWithTheScreen) {
  const size_t before = renderer->GetTextureCount();
  {
    const std::unique_ptr<gcLoadingScreen> screen = Make("back_color=\"255 10 20 30\"", {"pics/splash.png"});
    JCTexture* back = screen->GetBackSprite().GetTexture();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 2);
    EXPECT_EQ(back->GetHeight(), 2);
    JSDeviceTextureState state;
    ASSERT_TRUE(device->QueryTexture(back->GetHandle(), state));
    EXPECT_EQ(renderer->GetTextureCount(), before + 2);  // the colour and the splash picture
  }
  EXPECT_EQ(renderer->GetTextureCount(), before);
}

TEST_F(LoadingScreenTest, ThreeSplashesFadeOneAfterAnotherAndTheScreenWaitsForTheLast) {
  const std::unique_ptr<gcLoadingScreen> screen =
      Make("", {"pics/splash.png", "pics/splash.png", "pics/splash.png"});
  screen->SetProgress(100);  // loading is done at once: the splashes still run their time
  // The first frame holds the start-up's time and counts for nothing.
  Frame(*screen, 5.0f);
  EXPECT_FLOAT_EQ(screen->GetSplashTimer(), 0.0f);
  EXPECT_EQ(screen->GetSplashIndex(), 0);

  const float step = 1.0f / 64.0f;  // seconds; sums without rounding
  std::vector<float> fadeStarted(3, -1.0f);
  std::vector<float> fadeEnded(3, -1.0f);
  float finishedAt = -1.0f;
  float t = 0.0f;
  for (int frame = 0; frame < 640; ++frame) {
    Frame(*screen, step);
    t += step;
    for (size_t i = 0; i < 3; ++i) {
      if (fadeStarted[i] < 0.0f && static_cast<int32_t>(i) < screen->GetSplashIndex()) fadeStarted[i] = t;
      if (fadeEnded[i] < 0.0f && Alpha(*screen, i) == 0) fadeEnded[i] = t;
    }
    if (finishedAt < 0.0f && screen->IsFinished()) finishedAt = t;
  }
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float expected = 2.0f * static_cast<float>(i + 1);
    EXPECT_NEAR(fadeStarted[i], expected, 3 * step);
    EXPECT_NEAR(fadeEnded[i], expected + 0.2f, 3 * step);
    // Faded to white, fully transparent.
    EXPECT_EQ(screen->GetSplashColor(i), gcLoadingScreen::kFadedColor);
  }
  EXPECT_NEAR(finishedAt, 6.0f, 3 * step);
}

TEST_F(LoadingScreenTest, AKeyStartsTheFadeAtOnceAndRestartsTheTimer) {
  const std::unique_ptr<gcLoadingScreen> screen = Make("", {"pics/splash.png", "pics/splash.png"});
  Frame(*screen, 0.0f);
  for (int i = 0; i < 10; ++i) Frame(*screen, 0.05f);  // half a second into the first splash
  EXPECT_TRUE(screen->SkipSplash());
  EXPECT_EQ(screen->GetSplashIndex(), 1);
  EXPECT_FLOAT_EQ(screen->GetSplashTimer(), 0.0f);
  EXPECT_EQ(screen->GetFadeCount(), 1u);
  for (int i = 0; i < 5; ++i) Frame(*screen, 0.05f);
  EXPECT_EQ(Alpha(*screen, 0), 0u);
  EXPECT_EQ(Alpha(*screen, 1), 0xFFu);
  // The second one waits its whole time from the key press.
  for (int i = 0; i < 30; ++i) Frame(*screen, 0.05f);  // 1.75 s after the key
  EXPECT_EQ(screen->GetSplashIndex(), 1);
  for (int i = 0; i < 6; ++i) Frame(*screen, 0.05f);
  EXPECT_EQ(screen->GetSplashIndex(), 2);
  // Nothing is left to skip.
  EXPECT_FALSE(screen->SkipSplash());
  EXPECT_EQ(screen->GetSplashIndex(), 2);
}

// Under an opaque back colour nothing beneath the splashes shows until the
// last one starts to fade: the background, logo and animation are acquired
// then, unless loading is done and the screen ends with that frame, which is
// drawn while the splash is still whole.
TEST_F(LoadingScreenTest, WhatLiesBeneathAnOpaqueBackIsLoadedOnlyWhenItCanShow) {
  fs::copy_file(folder.Path("Resources/pics/splash.png"), folder.Path("Resources/bg.png"));
  const std::string beneath = "<background><FILE>bg.png</FILE></background>";
  const struct {
    const char* what;
    const char* attributes;
    int progress;      // when the splash's time runs out
    bool key;          // the fade is started by a key
    bool atStart;      // loaded by LoadResources
    bool atLastFade;   // loaded once the last splash has started to fade
  } rows[] = {
      {"no back colour", "", 50, false, true, true},
      {"a back seen through", "back_color=\"128 6 10 22\"", 50, false, true, true},
      {"opaque back, loading runs on", "back_color=\"255 6 10 22\"", 50, false, false, true},
      {"opaque back, loading done", "back_color=\"255 6 10 22\"", 100, false, false, false},
      {"opaque back, loading done, a key", "back_color=\"255 6 10 22\"", 100, true, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::unique_ptr<gcLoadingScreen> screen = Make(row.attributes, {"pics/splash.png"}, nullptr, beneath);
    screen->LoadResources();
    EXPECT_EQ(screen->GetBackground().HoldsTexture(), row.atStart);
    EXPECT_EQ(screen->BeneathLoaded(), row.atStart);
    screen->SetProgress(row.progress);
    Frame(*screen, 0.0f);
    if (row.key) {
      EXPECT_TRUE(screen->SkipSplash());
    } else {
      for (int frame = 0; frame < 40 && !screen->SplashesDone(); ++frame) Frame(*screen, 0.1f);
    }
    ASSERT_TRUE(screen->SplashesDone());
    EXPECT_EQ(screen->GetBackground().HoldsTexture(), row.atLastFade);
    if (!row.atLastFade) {
      EXPECT_EQ(Alpha(*screen, 0), 0xFFu);  // the frame drawn now shows the splash whole
      EXPECT_TRUE(screen->IsFinished());
    }
    screen->ReleaseResources();
    EXPECT_FALSE(screen->GetBackground().HoldsTexture());
  }
}

TEST_F(LoadingScreenTest, FinishedOnlyWithProgressAndSplashesAndStaysFinished) {
  const std::unique_ptr<gcLoadingScreen> none = Make("", {});
  EXPECT_FALSE(none->IsFinished());
  none->SetProgress(99);
  EXPECT_FALSE(none->IsFinished());
  none->SetProgress(100);
  EXPECT_TRUE(none->IsFinished());
  none->SetProgress(10);  // latched
  EXPECT_TRUE(none->IsFinished());

  const std::unique_ptr<gcLoadingScreen> one = Make("", {"pics/splash.png"});
  one->SetProgress(100);
  EXPECT_FALSE(one->IsFinished());
  EXPECT_TRUE(one->SkipSplash());
  EXPECT_TRUE(one->IsFinished());
}

// The loader thread fills the window manager until it reports 100; with no
// splash to wait for, the main thread must still keep its hands off it.
TEST_F(LoadingScreenTest, LeavesTheWindowManagerAloneUntilLoadingReportedHundred) {
  TempFolder::Write(folder.Path("Resources/w.xml"), "<window _type=\"COUNTING\" _name=\"w\"><GUI/></window>");
  Reindex();
  JCWindowManager manager(&CountingCreator, nullptr);
  auto* window = static_cast<CountingWindow*>(manager.CreateWindowFromFile("w.xml"));
  ASSERT_NE(window, nullptr);
  manager.OpenWindow("w", true);

  const std::unique_ptr<gcLoadingScreen> screen = Make("", {});
  screen->SetWindowManager(&manager);
  auto frame = [&] {
    Frame(*screen, 0.05f);
    EXPECT_EQ(renderer->BeginFrame(), 1);
    screen->Draw();
    EXPECT_EQ(renderer->EndFrame(), 0);
  };
  for (int progress : {0, 10, 50, 99}) {
    screen->SetProgress(progress);
    frame();
  }
  EXPECT_EQ(window->updates, 0);
  EXPECT_EQ(window->draws, 0);
  EXPECT_FALSE(screen->IsFinished());
  screen->SetProgress(100);
  frame();
  EXPECT_EQ(window->updates, 1);
  EXPECT_EQ(window->draws, 1);
  EXPECT_TRUE(screen->IsFinished());
}

std::atomic<bool> gWorkRan{false};
std::atomic<bool> gWorkMayEnd{false};
std::thread::id gWorkThread;

// The work notes its thread and holds until the test lets it end (at most ten
// seconds, so that a start that ran it on the caller's thread cannot hang).
int32_t Work(void* argument) {
  gWorkThread = std::this_thread::get_id();
  auto* loader = static_cast<gcLoadingScreen*>(argument);
  for (int p = 10; p < 100; p += 10) loader->SetProgress(p);
  for (int i = 0; i < 10000 && !gWorkMayEnd; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  loader->SetProgress(100);
  gWorkRan = true;
  return 1;
}

TEST_F(LoadingScreenTest, StartRunsTheWorkOnItsThreadAndPlaysTheAnimation) {
  TempFolder::Write(folder.Path("Resources/") + kKey,
                    "<screen_loading><animation><FILE>spin.png</FILE><ANIMATION grid=\"2 1\" frames=\"2\" fps=\"10\"/>"
                    "</animation></screen_loading>");
  Reindex();
  gWorkRan = false;
  gWorkMayEnd = false;
  gWorkThread = std::thread::id();
  gcLoadingScreen screen(&Work, kKey);
  screen.Start();
  // Start came back while the work still runs, elsewhere.
  EXPECT_FALSE(gWorkRan) << "the work ran inside Start";
  EXPECT_FALSE(screen.IsFinished());
  EXPECT_TRUE(screen.GetAnimation().IsPlaying());
  gWorkMayEnd = true;
  for (int i = 0; i < 5000 && !screen.IsFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(screen.IsFinished());
  EXPECT_TRUE(gWorkRan);
  EXPECT_NE(gWorkThread, std::thread::id());
  EXPECT_NE(gWorkThread, std::this_thread::get_id()) << "the work ran on the caller's thread";
}

}  // namespace
}  // namespace QOR
