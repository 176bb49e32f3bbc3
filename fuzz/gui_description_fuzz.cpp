// GUI descriptions (the widget trees of windows, panels and screens): the bytes
// are built into a tree of every registered widget type, whose widgets take
// their textures and fonts from the shipped tree, hear the pointer, update,
// draw, and give everything back when the tree goes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCInput.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::Recording();
  static const bool registered = (QOR::RegisterGuiTypes(), true);
  (void)registered;
  static QOR::JCInput input;
  qorfuzz::ScopedRepository repository({}, true);
  {
    QOR::JCGuiTree tree;
    std::string error;
    if (!QOR::LoadGuiFromMemory(tree, data, size, nullptr, error)) return 0;
    tree.LoadResources();
    QOR::JS_PLATFORM_EVENT move;
    move.kind = QOR::JS_PLATFORM_EVENT::Kind::PointerMove;
    for (const auto& [x, y] : {std::pair{512, 384}, std::pair{100, 100}, std::pair{900, 600}}) {
      move.x = x;
      move.y = y;
      input.HandleEvent(move, nullptr);
      tree.OnPointerMove();
      QOR::JS_PLATFORM_EVENT button;
      button.key = 1;
      button.kind = QOR::JS_PLATFORM_EVENT::Kind::ButtonDown;
      input.HandleEvent(button, nullptr);
      tree.OnPointerDown();
      input.Update();
      button.kind = QOR::JS_PLATFORM_EVENT::Kind::ButtonUp;
      input.HandleEvent(button, nullptr);
      tree.OnPointerUp();
      input.Update();
    }
    QOR::FrameTime = 0.25f;
    for (int i = 0; i < 4; ++i) tree.Update();
    qorfuzz::Recording().Frame([&] { tree.Draw(); });
    tree.ReleaseResources();
    tree.LoadResources();
  }
  QOR::FrameTime = 0.0f;
  repository->ReleaseUnused();
  return 0;
}
