#pragma once

// Windows on the shipped data tree: the GUI test support, the window group,
// a manager whose listener texts are kept, and the pointer driven through the
// manager as the game controller drives it.

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Editbox.h"
#include "engine/gui/JCWindow_Simple.h"
#include "tests/gui/GuiTestSupport.h"

namespace QOR {

inline const std::string kOther = "data/share/main/other ";
inline const std::string kWindowList = kOther + "windows.xml";

// A window holding pages, as the game's screens hold them: the layout file
// named by its settings, turned by its page number (widget 20). The pages are
// one of its bots, so the window owns them and hands them the pointer.
class PagesWindow : public JCWindow_Simple {
 public:
  static constexpr int32_t kPageNumberId = 20;
  void LoadSettings(const pugi::xml_node& settings) override {
    auto pages = std::make_unique<JCPages>();
    pages_ = pages.get();
    pages->SetPageNumberWidget(dynamic_cast<JCGUI_PageNumber*>(GetGuiTree().FindById(kPageNumberId)));
    pages->LoadLayoutFile(settings.attribute("layout").as_string());
    AddBot(std::move(pages));
  }
  JCPages* GetPages() const { return pages_; }

 private:
  JCPages* pages_ = nullptr;  // one of the window's bots
};

// Stands in for the game's default creator: the types the game makes, by "_type".
inline std::unique_ptr<JCWindow> TestDefaultCreator(const pugi::xml_document& description) {
  const pugi::xml_node root = description.document_element();
  const std::string type = root.attribute("_type").as_string();
  std::unique_ptr<JCWindow> window;
  if (type == "G_WINDOW_SIMPLE") window = std::make_unique<JCWindow_Simple>();
  if (type == "G_WINDOW_PAGES") window = std::make_unique<PagesWindow>();
  if (type == "G_WINDOW_EDITBOX") window = std::make_unique<JCWindow_Editbox>();
  if (window) window->LoadDescription(root);
  return window;
}

class WindowTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    RegisterGuiTypes();
    RegisterWindowTypes();
    ASSERT_EQ(repository->AddGroup("data/share/main/other"), 1);
    manager = std::make_unique<JCWindowManager>(&TestDefaultCreator, nullptr);
    manager->SetListener(this, [](void* test, const std::string& text) {
      static_cast<WindowTest*>(test)->texts.push_back(text);
    });
  }
  void TearDown() override {
    manager.reset();
    GuiTest::TearDown();
  }
  // One frame of the manager: its update with this frame time (seconds).
  void Step(float seconds = 0.05f) {
    FrameTime = seconds;
    manager->Update();
  }
  // Frames for about this long.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) Step();
  }
  bool Move(int32_t x, int32_t y) {
    JS_PLATFORM_EVENT event;
    event.kind = JS_PLATFORM_EVENT::Kind::PointerMove;
    event.x = x;
    event.y = y;
    input->HandleEvent(event, nullptr);
    return manager->OnPointerMove();
  }
  bool Down() { return ButtonEvent(JS_PLATFORM_EVENT::Kind::ButtonDown); }
  bool Up() { return ButtonEvent(JS_PLATFORM_EVENT::Kind::ButtonUp); }
  // The pointer goes there, presses and lets go, a tick apart. It moves there
  // twice, as a real pointer does: a widget that the pointer leaves answers
  // the first move and ends that dispatch.
  void Click(int32_t x, int32_t y) {
    Move(x, y);
    Move(x, y);
    Down();
    Tick();
    Up();
    Tick();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const JCWindow* window : manager->GetOpenWindows()) names.push_back(window->GetName());
    return names;
  }

  std::unique_ptr<JCWindowManager> manager;
  std::vector<std::string> texts;

 private:
  bool ButtonEvent(JS_PLATFORM_EVENT::Kind kind) {
    JS_PLATFORM_EVENT event;
    event.kind = kind;
    event.key = 1;
    input->HandleEvent(event, nullptr);
    return kind == JS_PLATFORM_EVENT::Kind::ButtonDown ? manager->OnPointerDown(1) : manager->OnPointerUp(1);
  }
};

}  // namespace QOR
