// The shipped widget description drawn by the real GL device in the 1024 by
// 768 window: widgets land where the description puts them, and a button's
// pressed frame shows. With QOR_SCREENSHOT_DIR set, the frame is also written
// there as gui_widgets.ppm, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {
namespace {

class GuiWidgetsDisplayTest : public GLDisplayTest {
 protected:
  void SetUp() override {
    GLDisplayTest::SetUp();
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
    repository = std::make_unique<JCResourceRepository>();
    Repository = repository.get();
    for (const char* group : {"data/share/main/other", "data/share/image/gui", "data/share/image/title",
                              "data/share/font", "data/en"}) {
      ASSERT_EQ(repository->AddGroup(group), 1) << group;
    }
    RegisterGuiTypes();
    pugi::xml_document* strings = repository->AcquireXml("data/en strings.xml");
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(table.LoadWorkbook(*strings, 0, 0));
    repository->ReleaseByData(strings);
    pugi::xml_document* description = repository->AcquireXml("data/share/main/other gui_widgets.xml");
    ASSERT_NE(description, nullptr);
    LoadGuiFromXml(tree, description->document_element());
    repository->ReleaseByData(description);
    LocaliseGuiTexts(tree.GetRoot(), table);
    tree.LoadResources();
  }
  void TearDown() override {
    tree.ReleaseResources();
    Repository = nullptr;
    repository.reset();
    GLDisplayTest::TearDown();
  }

  std::vector<uint32_t> DrawFrame() {
    EXPECT_EQ(renderer->BeginFrame(), 1);
    tree.Draw();
    EXPECT_EQ(renderer->EndFrame(), 0);
    return Read(0, 0, 1024, 768);
  }

  void PointerEvent(JS_PLATFORM_EVENT::Kind kind, int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    event.x = x;
    event.y = y;
    input.HandleEvent(event, nullptr);
  }

  JCTestPlatform platform;
  JCInput input;
  std::unique_ptr<JCResourceRepository> repository;
  JCStringTable table;
  JCGuiTree tree;
};

void WritePpm(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (const uint32_t pixel : argb) {
    const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
    out.write(rgb, 3);
  }
}

int CountDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int left, int top, int right,
                   int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += a[y * 1024 + x] != b[y * 1024 + x];
  }
  return count;
}

TEST_F(GuiWidgetsDisplayTest, DescriptionDrawsAndTheButtonShowsItsPressedFrame) {
  const std::vector<uint32_t> normal = DrawFrame();
  if (const char* folder = std::getenv("QOR_SCREENSHOT_DIR")) {
    WritePpm(std::string(folder) + "/gui_widgets.ppm", normal, 1024, 768);
  }
  // The clear colour outside the nine-piece panel (880 x 620 around the centre);
  // the panel's fill inside it.
  EXPECT_EQ(normal[10 * 1024 + 10], 0xFF000000u);
  EXPECT_NE(normal[384 * 1024 + 300], 0xFF000000u);

  auto* button = static_cast<JC_GUI_BUTTON5*>(tree.FindById(10));
  ASSERT_NE(button, nullptr);
  // The button (220 x 62 around 380, 540) under the pointer, pressed.
  PointerEvent(JS_PLATFORM_EVENT::Kind::PointerMove, 380, 540);
  tree.OnPointerMove();
  input.Update();
  PointerEvent(JS_PLATFORM_EVENT::Kind::ButtonDown, 380, 540);
  ASSERT_NE(tree.OnPointerDown(), nullptr);
  ASSERT_EQ(button->GetState(), 2);
  const std::vector<uint32_t> pressed = DrawFrame();
  if (const char* folder = std::getenv("QOR_SCREENSHOT_DIR")) {
    WritePpm(std::string(folder) + "/gui_widgets_pressed.ppm", pressed, 1024, 768);
  }
  // Only the button's rectangle changes, and much of it does.
  EXPECT_GT(CountDiffering(normal, pressed, 270, 509, 490, 571), 2000);
  EXPECT_EQ(CountDiffering(normal, pressed, 0, 0, 1024, 500), 0);
  EXPECT_EQ(CountDiffering(normal, pressed, 0, 580, 1024, 768), 0);

  // The disabled button beside it shows its disabled cell, not the normal one.
  EXPECT_NE(normal[530 * 1024 + 560], normal[530 * 1024 + 300]);
}

}  // namespace
}  // namespace QOR
