#pragma once

// The real GL device in a hidden 1024 by 768 window (GLDisplayTest) with a
// repository over the shipped data tree, the shipped string table, every GUI
// and window type registered, and input driven by platform events. Frames are
// read back whole; with QOR_SCREENSHOT_DIR set, Screenshot writes them there as
// PPM pictures to be looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "tests/media/GLDisplayTest.h"

namespace QOR {

class GuiDisplayTest : public GLDisplayTest {
 protected:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  void SetUp() override {
    GLDisplayTest::SetUp();
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);  // the shipped Resources/, read only
    repository = std::make_unique<JCResourceRepository>();
    Repository = repository.get();
    for (const char* group : {"data/share/main/other", "data/share/image/gui", "data/share/image/title",
                              "data/share/font", "data/en"}) {
      ASSERT_EQ(repository->AddGroup(group), 1) << group;
    }
    RegisterGuiTypes();
    RegisterWindowTypes();
    pugi::xml_document* strings = repository->AcquireXml("data/en strings.xml");
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(table.LoadWorkbook(*strings, 0, 0));
    repository->ReleaseByData(strings);
  }
  void TearDown() override {
    Repository = nullptr;
    repository.reset();
    FrameTime = 0.0f;
    GLDisplayTest::TearDown();
  }

  // Builds a shipped GUI description into `tree`, localised, with its resources loaded.
  void LoadDescription(JCGuiTree& tree, const std::string& key) {
    pugi::xml_document* description = repository->AcquireXml(key);
    ASSERT_NE(description, nullptr) << key;
    LoadGuiFromXml(tree, description->document_element());
    repository->ReleaseByData(description);
    LocaliseGuiTexts(tree.GetRoot(), table);
    tree.LoadResources();
  }

  // One frame of `draw`, read back whole (rows top first, ARGB).
  template <typename F>
  std::vector<uint32_t> DrawFrame(F draw) {
    EXPECT_EQ(renderer->BeginFrame(), 1);
    draw();
    EXPECT_EQ(renderer->EndFrame(), 0);
    return Read(0, 0, kWidth, kHeight);
  }

  // Writes a frame as <QOR_SCREENSHOT_DIR>/<name>.ppm when that folder is set.
  static void Screenshot(const std::string& name, const std::vector<uint32_t>& frame) {
    const char* folder = std::getenv("QOR_SCREENSHOT_DIR");
    if (!folder) return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (const uint32_t pixel : frame) {
      const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
      out.write(rgb, 3);
    }
  }

  // The pointer or the left button, as the message pump delivers them.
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
};

}  // namespace QOR
