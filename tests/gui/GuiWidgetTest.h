#pragma once

// Widgets on the recording renderer with a repository over the GUI fixture
// strips (group "gui"), an input object the test drives, and a widget tree
// that hears the pointer the way a window passes it on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {

class GuiWidgetTest : public RecordingMediaTest {
 protected:
  static constexpr const char* kStrip5 = "gui strip5_100x10.png";  // five cells of 20 by 10
  static constexpr const char* kDots = "gui dots_16x8.png";        // two cells of 8 by 8
  static constexpr const char* kPanel = "gui switch_panel_40x20.png";
  static constexpr const char* kKnob = "gui switch_knob_16x16.png";

  // The GUI fixtures live beside these tests; the staging helper reads below
  // tests/media/fixtures, hence the relative folder.
  static void SetUpTestSuite() { StageGroup("gui", "../../gui/fixtures"); }

  // What a step of a table does; widget tests add their own steps beside these.
 public:
  enum class Act {
    kMove,     // the pointer moves to (x, y) and the tree hears it
    kJump,     // the pointer moves to (x, y) and nobody hears it
    kPress,    // left button down
    kRelease,  // left button up
    kDisable,  // the tree disabled
    kEnable,   // the tree enabled
  };

 protected:
  void SetUp() override {
    RecordingMediaTest::SetUp();
    Input = &input;
    tree = std::make_unique<JCGuiTree>();
  }
  void TearDown() override {
    tree.reset();  // the widgets give their textures back while the repository lives
    Input = nullptr;
    RecordingMediaTest::TearDown();
  }

  static int Kind(const JS_GUI_EVENT* event) { return event ? event->kind : 0; }

  void PointerTo(float x, float y) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = static_cast<int32_t>(x);
    event.y = static_cast<int32_t>(y);
    input.HandleEvent(event, nullptr);
  }

  // One tick of input (the last tick's press or release ages), then the
  // button event and the tree's dispatch of it; answers the kind reported.
  int Button(JS_PLATFORM_EVENT::Kind kind) {
    input.Update();
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    input.HandleEvent(event, nullptr);
    return Kind(kind == JS_PLATFORM_EVENT::Kind::ButtonDown ? tree->OnPointerDown() : tree->OnPointerUp());
  }

  // Does a shared step; answers the kind the tree reported (0 for none).
  int Do(Act act, float x, float y) {
    switch (act) {
      case Act::kMove:
        PointerTo(x, y);
        return Kind(tree->OnPointerMove());
      case Act::kJump:
        PointerTo(x, y);
        return 0;
      case Act::kPress:
        return Button(JS_PLATFORM_EVENT::Kind::ButtonDown);
      case Act::kRelease:
        return Button(JS_PLATFORM_EVENT::Kind::ButtonUp);
      case Act::kDisable:
        tree->SetEnabled(false);
        return 0;
      case Act::kEnable:
        tree->SetEnabled(true);
        return 0;
    }
    return 0;
  }

  // One quad of a frame's draws: its top-left corner on screen and the cell of
  // a strip of `cells` cells it showed (from its left texture coordinate).
  struct DrawnQuad {
    float left = 0.0f;
    float top = 0.0f;
    int cell = -1;
    bool operator==(const DrawnQuad&) const = default;
  };
  std::vector<DrawnQuad> DrawnQuads(const std::function<void()>& draw, int cells) {
    std::vector<DrawnQuad> quads;
    for (const auto& batch : Frame(draw)) {
      for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
        const JSDeviceVertex& corner = batch.vertices[i];
        quads.push_back({corner.x, corner.y, static_cast<int>(corner.u * static_cast<float>(cells) + 0.5f)});
      }
    }
    return quads;
  }
  // The cells alone, in drawing order.
  std::vector<int> DrawnCells(const std::function<void()>& draw, int cells) {
    std::vector<int> out;
    for (const DrawnQuad& quad : DrawnQuads(draw, cells)) out.push_back(quad.cell);
    return out;
  }

  int UseCount(const std::string& key) {
    const JCResourceEntry* entry = repository->FindEntry(key);
    return entry ? entry->useCount : -1;
  }

  JCInput input;
  std::unique_ptr<JCGuiTree> tree;
};

}  // namespace QOR
