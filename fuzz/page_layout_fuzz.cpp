// A page layout from bytes: its items made and laid out, their resources
// loaded, dragged and turned, updated and drawn, and released.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCPages.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Pointer(QOR::JCInput& input, QOR::JS_PLATFORM_EVENT::Kind kind, int32_t x, int32_t y) {
  QOR::JS_PLATFORM_EVENT event;
  event.kind = kind;
  event.key = 1;
  event.x = x;
  event.y = y;
  input.HandleEvent(event, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document layout;
  // A layout file that is not XML ends the game through the XML guard.
  if (!layout.load_buffer(text.data(), text.size())) return 0;

  QOR::JCInput input;
  QOR::JCPages pages;
  pages.LoadLayout(layout.document_element(), nullptr);
  pages.OnMessage(QOR::kMsgLoadResources, 0, 0, 0, nullptr);
  QOR::FrameTime = 0.05f;
  void* left = reinterpret_cast<void*>(intptr_t{1});
  // A drag across the screen, then a click where it ended.
  Pointer(input, QOR::JS_PLATFORM_EVENT::Kind::PointerMove, 700, 380);
  pages.OnMessage(QOR::kMsgPointerMove, 0, 0, 0, nullptr);
  Pointer(input, QOR::JS_PLATFORM_EVENT::Kind::ButtonDown, 700, 380);
  pages.OnMessage(QOR::kMsgPointerDown, 0, 0, 0, left);
  Pointer(input, QOR::JS_PLATFORM_EVENT::Kind::PointerMove, 300, 390);
  pages.OnMessage(QOR::kMsgPointerMove, 0, 0, 0, nullptr);
  Pointer(input, QOR::JS_PLATFORM_EVENT::Kind::ButtonUp, 300, 390);
  pages.OnMessage(QOR::kMsgPointerUp, 0, 0, 0, left);
  input.Update();
  pages.NextPage();
  for (int i = 0; i < 6; ++i) {
    pages.OnMessage(QOR::kMsgUpdate, 0, 0, 0, nullptr);
    qorfuzz::Recording().Frame([&] { pages.OnMessage(QOR::kMsgDraw, 0, 0, 0, nullptr); });
  }
  pages.PrevPage();
  pages.GoToPage(pages.GetPageCount() - 1);
  pages.SetPaged(true);
  pages.OnMessage(QOR::kMsgUpdate, 0, 0, 0, nullptr);
  pages.OnMessage(QOR::kMsgRefresh, 0, 0, 0, nullptr);
  pages.OnMessage(QOR::kMsgReleaseResources, 0, 0, 0, nullptr);
  return 0;
}
