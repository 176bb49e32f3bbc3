#pragma once

// The screens from the mode choice to the levels, the shop and the trophies,
// on the recording device over the screens' test tree, driven as the game controller
// drives them: the pointer through the screen window manager, one update per
// frame, queued events flushed after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "engine/services/JCInAppCatalogue.h"
#include "tests/game/screens/ScreensTestTree.h"
#include "tests/game/screens/ScreensWorld.h"

namespace qor_test {

class ChoiceScreensTest : public ::testing::Test {
 protected:
  void Start(const std::string& edition) {
    input = std::make_unique<QOR::JCInput>();
    const bool shipped = shippedPacks;
    world.Start(edition, shipped, nullptr, [shipped](QOR::gcTestTree& tree) { MakeScreensTestTree(tree, shipped); });
  }
  void TearDown() override {
    world.Stop();
    input.reset();
    QOR::FrameTime = 0.0f;
  }

  // Frames of 50 ms for about this long: the catalogue, the windows, then the
  // queued events, as the game controller runs them.
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      QOR::FrameTime = 0.05f;
      QOR::JCInAppCatalogue::Instance().Update();
      world.Windows().Update();
      if (QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus()) bus->FlushQueued();
      input->Update();
    }
  }
  QOR::JCWindow* Open(const std::string& name) {
    QOR::JCWindow* window = world.Windows().OpenWindow(name, true);
    Frames(0.1f);
    return window;
  }
  void Move(int32_t x, int32_t y) {
    QOR::JS_PLATFORM_EVENT event;
    event.kind = QOR::JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    input->HandleEvent(event, nullptr);
    world.Windows().OnPointerMove();
  }
  void Button(bool down) {
    QOR::JS_PLATFORM_EVENT event;
    event.kind = down ? QOR::JS_PLATFORM_EVENT::Kind::ButtonDown : QOR::JS_PLATFORM_EVENT::Kind::ButtonUp;
    event.key = 1;
    input->HandleEvent(event, nullptr);
    down ? world.Windows().OnPointerDown(1) : world.Windows().OnPointerUp(1);
  }
  // Moves there (twice, as a real pointer does), presses and lets go a frame apart.
  void Click(int32_t x, int32_t y) {
    Move(x, y);
    Move(x, y);
    Button(true);
    Frames(0.05f);
    Button(false);
    Frames(0.05f);
  }
  // The screen position of a widget or an item's root.
  static void Where(const QOR::JC_GUI_OBJECT* widget, int32_t& x, int32_t& y) {
    const QOR::JS_TRANSFORM3 world = widget->GetTransform()->GetWorld();
    x = static_cast<int32_t>(world.position.x);
    y = static_cast<int32_t>(world.position.y);
  }
  void ClickWidget(const QOR::JCWindow& window, int32_t id) {
    const QOR::JC_GUI_OBJECT* widget = window.GetGuiTree().FindById(id);
    ASSERT_NE(widget, nullptr) << window.GetName() << " " << id;
    int32_t x = 0;
    int32_t y = 0;
    Where(widget, x, y);
    Click(x, y);
  }
  void ClickItem(const QOR::JCPagesItem& item) {
    ASSERT_NE(item.GetTree(), nullptr);
    int32_t x = 0;
    int32_t y = 0;
    Where(item.GetTree()->GetRoot(), x, y);
    Click(x, y);
  }
  int32_t Users(const std::string& key) const {
    QOR::JCResourceEntry* entry = world.Repository().FindEntry(key);
    return entry ? entry->useCount : 0;
  }

  bool shippedPacks = false;  // the shipped packs in place of the hand-made ones
  QOR::JCTestPlatform platform;
  std::unique_ptr<QOR::JCInput> input;
  ScreensWorld world;
};

}  // namespace qor_test
