// A description of one of the mode, pack, purchase, level, shop, offer wall
// and trophy screens from bytes (the first byte picks the screen's type):
// made as the game makes it, described, opened and closed with the pointer
// pressed everywhere, every button pressed, drawn, and released. The game's
// managers are missing, as they may be: the screens must do without.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCWindowManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/screens/gcGameWindows.h"

namespace {

constexpr const char* kTypes[] = {
    "SG_WINDOW_GAME_MODE", "SG_WINDOW_PACK",  "SG_WINDOW_PACK_BUY", "SG_WINDOW_LEVEL",      "SG_WINDOW_SHOP",
    "SG_WINDOW_SHOP_FREEZE", "GG_WINDOW_OFFERWALL", "SG_WINDOW_TROPHY", "SG_WINDOW_TROPHY_GET", "gcWindow_TrophyGet",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), QOR::RegisterGameWindowTypes(), true);
  (void)registered;
  if (size < 1) return 0;
  const char* type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data + 1, size - 1);
  pugi::xml_document description;
  if (!description.load_buffer(text.data(), text.size())) return 0;
  pugi::xml_node root = description.document_element();
  if (!root) return 0;
  // The layout files a description names end the game when they are missing
  // (the XML guard): only the shipped ones may be named.
  for (const char* layout : {"gPages", "gPagesScore"}) {
    pugi::xml_node node = root.child(layout);
    if (node && node.attribute("file")) node.remove_attribute("file");
  }
  if (!root.attribute("_type")) root.append_attribute("_type");
  root.attribute("_type").set_value(type);
  if (!root.attribute("_name")) root.append_attribute("_name").set_value("screen");

  QOR::JCWindowManager manager(&QOR::CreateGameWindow, nullptr);
  std::unique_ptr<QOR::JCWindow> made = manager.CreateWindowByType(description);
  if (!made) made = QOR::CreateGameWindow(description);
  if (!made) return 0;
  QOR::JCWindow* window = manager.AddWindow(std::move(made));
  const std::string name = window->GetName();
  manager.OpenWindow(name, false);
  qorfuzz::WindowFrames(manager, 4);
  for (int32_t id = -1; id <= 10; ++id) window->OnButton(id);
  window->OnCommand("set_trophy", "x");
  window->CallRefresh();
  qorfuzz::WindowFrames(manager, 4);
  manager.CloseWindow(name, false);
  qorfuzz::WindowFrames(manager, 8);
  manager.FinishHideAll(true);
  return 0;
}
