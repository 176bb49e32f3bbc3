#pragma once

// Widgets on the shipped data tree: a renderer on the recording device, a
// repository over the shipped GUI images and fonts, and input driven by
// platform events, as the application's message pump delivers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCRecordingDevice.h"
#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {

inline const std::string kGuiImages = "data/share/image/gui ";
inline const std::string kFonts = "data/share/font ";

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);  // the shipped Resources/, read only
    renderer = std::make_unique<JCRenderer>([this](void*, std::string&) {
      auto made = std::make_unique<JCRecordingDevice>();
      device = made.get();
      return std::unique_ptr<JIGraphicsDevice>(std::move(made));
    });
    ASSERT_EQ(renderer->Init(nullptr, 0.1f, 0.0f), 1);
    PublishRenderer(renderer.get());
    repository = std::make_unique<JCResourceRepository>();
    Repository = repository.get();
    ASSERT_EQ(repository->AddGroup("data/share/image/gui"), 1);
    ASSERT_EQ(repository->AddGroup("data/share/font"), 1);
    input = std::make_unique<JCInput>();
  }
  void TearDown() override {
    input.reset();
    Repository = nullptr;
    repository.reset();
    PublishRenderer(nullptr);
    renderer.reset();
    FrameTime = 0.0f;
  }

  // The pointer moves to (x, y) and the tree hears of it.
  JS_GUI_EVENT* MoveTo(JCGuiTree& tree, int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    input->HandleEvent(event, nullptr);
    return tree.OnPointerMove();
  }
  JS_GUI_EVENT* Press(JCGuiTree& tree) { return Button(tree, JS_PLATFORM_EVENT::Kind::ButtonDown); }
  JS_GUI_EVENT* Release(JCGuiTree& tree) { return Button(tree, JS_PLATFORM_EVENT::Kind::ButtonUp); }
  // One logic tick: pressed and released keys become held and up.
  void Tick() { input->Update(); }

  // Users of a repository entry; 0 for an entry that is unknown or unused.
  int32_t Users(const std::string& key) {
    JCResourceEntry* entry = repository->FindEntry(key);
    return entry ? entry->useCount : 0;
  }
  bool Loaded(const std::string& key) {
    JCResourceEntry* entry = repository->FindEntry(key);
    return entry && entry->loaded;
  }

  // Draws through `draw` inside one frame; answers the device's draws of it.
  template <typename F>
  std::vector<struct JCRecordingDevice::Draw> Frame(F draw) {
    device->draws.clear();
    EXPECT_EQ(renderer->BeginFrame(), 1);
    draw();
    EXPECT_EQ(renderer->EndFrame(), 0);
    return device->draws;
  }

  JCTestPlatform platform;
  std::unique_ptr<JCRenderer> renderer;
  std::unique_ptr<JCResourceRepository> repository;
  std::unique_ptr<JCInput> input;
  JCRecordingDevice* device = nullptr;

 private:
  JS_GUI_EVENT* Button(JCGuiTree& tree, JS_PLATFORM_EVENT::Kind kind) {
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    input->HandleEvent(event, nullptr);
    return kind == JS_PLATFORM_EVENT::Kind::ButtonDown ? tree.OnPointerDown() : tree.OnPointerUp();
  }
};

}  // namespace QOR
