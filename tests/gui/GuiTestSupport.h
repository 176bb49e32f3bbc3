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
#include "engine/platform/testing/JCTestPlatform.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {

inline const std::string kGuiImages = "data/share/image/gui ";
inline const std::string kFonts = "data/share/font ";

class GuiTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);  // the shipped Resources/, read only
    RecordingRendererTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(repository->AddGroup("data/share/image/gui"), 1);
    ASSERT_EQ(repository->AddGroup("data/share/font"), 1);
    input = std::make_unique<JCInput>();
  }
  void TearDown() override {
    input.reset();
    RecordingRendererTest::TearDown();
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

  JCTestPlatform platform;
  std::unique_ptr<JCInput> input;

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
