// A window description from bytes made by the game's default creator (the
// title, its bar, the name entry, simple windows), described, opened and
// closed with its effects running, handed the pointer over every button, and
// drawn; the title's buttons open the other windows of the same list.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), QOR::RegisterGameWindowTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document description;
  if (!description.load_buffer(text.data(), text.size())) return 0;

  QOR::JCWindowManager manager(&QOR::CreateGameWindow, nullptr);
  std::unique_ptr<QOR::JCWindow> made = manager.CreateWindowByType(description);
  if (!made) made = QOR::CreateGameWindow(description);
  if (!made) return 0;
  // The windows a title opens, so that its buttons lead somewhere.
  for (const char* key : {"data/share/main/other title_top.xml", "data/share/main/other title_logo.xml",
                          "data/share/main/other title_exit.xml", "data/share/main/other player_enter_name.xml",
                          "data/share/main/other window_background.xml"}) {
    manager.CreateWindowFromFile(key);
  }
  QOR::JCWindow* window = manager.AddWindow(std::move(made));
  const std::string name = window->GetName();
  manager.OpenWindow(name, true);
  qorfuzz::WindowFrames(manager, 2, false);
  for (int32_t id = 0; id <= 9; ++id) {
    if (!window->IsOpen()) manager.OpenWindow(name, true);
    window->OnButton(id);
    qorfuzz::WindowFrames(manager, 3, false);
  }
  manager.CloseAll(true);
  qorfuzz::WindowFrames(manager, 8, false);
  manager.FinishHideAll(true);
  return 0;
}
