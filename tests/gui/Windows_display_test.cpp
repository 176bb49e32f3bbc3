// The shipped windows drawn by the real GL device in the 1024 by 768 window:
// the confirm window open over the simple window, its backdrop dimming what
// lies behind, and the window holding pages, before and during a slide. With
// QOR_SCREENSHOT_DIR set, the frames are written there as windows_*.ppm, to be
// looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/gui/JCWindowManager.h"
#include "tests/gui/GuiDisplayTest.h"
#include "tests/gui/WindowTestSupport.h"

namespace QOR {
namespace {

class WindowsDisplayTest : public GuiDisplayTest {
 protected:
  void SetUp() override {
    GuiDisplayTest::SetUp();
    manager = std::make_unique<JCWindowManager>(&TestDefaultCreator, &table);
    manager->LoadWindows(kWindowList);
  }
  void TearDown() override {
    manager.reset();
    GuiDisplayTest::TearDown();
  }

  void Run(float seconds) {
    FrameTime = 0.05f;
    for (float t = 0.0f; t < seconds; t += 0.05f) manager->Update();
  }
  std::vector<uint32_t> DrawFrame(const char* shot) {
    std::vector<uint32_t> frame = GuiDisplayTest::DrawFrame([&] { manager->Draw(); });
    Screenshot(shot, frame);
    return frame;
  }
  static int Brightness(uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

  std::unique_ptr<JCWindowManager> manager;
};

TEST_F(WindowsDisplayTest, ConfirmWindowOpenOverTheSimpleWindow) {
  // Prepared on a loader thread: it only decodes; the main thread uploads
  // before the first draw.
  std::thread loader([this] { manager->PrepareWindow("confirm"); });
  loader.join();
  ASSERT_TRUE(manager->FindWindow("confirm")->IsLoaded());
  manager->OpenWindow("simple", false);
  Run(0.5f);
  const std::vector<uint32_t> alone = DrawFrame("windows_simple");
  manager->OpenWindow("confirm", false);
  Run(0.5f);
  const std::vector<uint32_t> both = DrawFrame("windows_confirm");
  // The simple window's panel (720 x 520 around the centre) beside the dialog
  // (560 x 380): darker under the confirm window's backdrop.
  const int edge = 384 * 1024 + 190;
  EXPECT_NE(alone[edge], 0xFF000000u);
  EXPECT_LT(Brightness(both[edge]), Brightness(alone[edge]) * 3 / 4);
  // The dialog stands in the middle, where it was placed in pixels.
  EXPECT_NE(both[424 * 1024 + 392], alone[424 * 1024 + 392]);  // its yes button
  EXPECT_EQ(both[384 * 1024 + 512], alone[384 * 1024 + 512]);  // its panel, as light as the other
}

TEST_F(WindowsDisplayTest, WindowHoldingPagesShowsAPageAndSlides) {
  manager->OpenWindow("pages", false);
  Run(0.2f);
  const std::vector<uint32_t> first = DrawFrame("windows_pages");
  // Four cells of 200 x 150 around the centre, a gap of 24 between them.
  EXPECT_NE(first[297 * 1024 + 400], 0xFF000000u);
  EXPECT_NE(first[471 * 1024 + 624], 0xFF000000u);
  EXPECT_EQ(first[384 * 1024 + 512], 0xFF000000u);
  auto* window = dynamic_cast<PagesWindow*>(manager->FindWindow("pages"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->GetPages()->NextPage());
  FrameTime = 0.05f;
  for (int i = 0; i < 8; ++i) manager->Update();  // about half of the way
  const std::vector<uint32_t> sliding = DrawFrame("windows_pages_sliding");
  EXPECT_NE(sliding, first);
  Run(1.0f);
  EXPECT_EQ(window->GetPages()->GetCurrentPage(), 1);
  const std::vector<uint32_t> second = DrawFrame("windows_pages_2");
  // Page 2 holds four cells as well.
  EXPECT_NE(second[297 * 1024 + 400], 0xFF000000u);
}

TEST_F(WindowsDisplayTest, EditBoxShowsWhatWasTyped) {
  manager->OpenWindow("editbox", false);
  Run(0.5f);
  const std::vector<uint32_t> empty = DrawFrame("windows_editbox_empty");
  for (const char c : std::string("Ann")) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::KeyDown;
    event.key = c >= 'a' ? c - 'a' + 'A' : c;
    event.text[0] = static_cast<char32_t>(c);
    input.HandleEvent(event, nullptr);
    manager->OnPointerDown(event.key);
    input.Update();
    event.kind = JS_PLATFORM_EVENT::Kind::KeyUp;
    input.HandleEvent(event, nullptr);
    manager->OnPointerUp(event.key);
    input.Update();
  }
  const std::vector<uint32_t> typed = DrawFrame("windows_editbox");
  // The text stands at the left of the field (380 x 48 around 512, 344).
  int differing = 0;
  for (int y = 330; y < 358; ++y) {
    for (int x = 330; x < 420; ++x) differing += empty[y * 1024 + x] != typed[y * 1024 + x];
  }
  EXPECT_GT(differing, 50);
}

}  // namespace
}  // namespace QOR
