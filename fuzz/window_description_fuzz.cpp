// A window description from bytes: made by its registered type or as a
// simple window, described, prepared, opened and closed with its effects and
// bots running, handed the pointer and drawn, and its resources released.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Simple.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::unique_ptr<QOR::JCWindow> SimpleCreator(const pugi::xml_document& description) {
  auto window = std::make_unique<QOR::JCWindow_Simple>();
  window->LoadDescription(description.document_element());
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), QOR::RegisterWindowTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document description;
  // A description file that is not XML ends the game through the XML guard;
  // the window reads only documents that parsed.
  if (!description.load_buffer(text.data(), text.size())) return 0;

  QOR::JCWindowManager manager(&SimpleCreator, nullptr);
  std::unique_ptr<QOR::JCWindow> made = manager.CreateWindowByType(description);
  if (!made) made = SimpleCreator(description);
  QOR::JCWindow* window = manager.AddWindow(std::move(made));
  const std::string name = window->GetName();
  manager.OpenWindow(name, false);
  qorfuzz::WindowFrames(manager, 8);
  manager.CloseWindow(name, false);
  manager.FinishHide(name);
  qorfuzz::WindowFrames(manager, 8);
  manager.OpenWindow(name, true);
  qorfuzz::WindowFrames(manager, 2);
  manager.CloseAll(true);
  qorfuzz::WindowFrames(manager, 2);
  manager.FinishHideAll(true);
  return 0;
}
