// A description of one of the in-level, options, players, help or credits
// screens from bytes: made by the game's default window creator, prepared,
// opened and closed with the pointer walking over it, its level-end texts
// filled, drawn, and its resources released. The game's globals are not
// started, so the screens meet no game controller, player or pack.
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
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/screens/SG_WINDOW_CONFIRM_EX.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/screens/gcGameWindows.h"

namespace {

// A layout file that is missing or broken ends the game through the XML guard
// by design; the harness keeps to layouts given in the description itself.
void DropLayoutFiles(pugi::xml_node node) {
  for (pugi::xml_node child : node.children()) {
    if (std::string(child.name()) == "gPages") child.remove_attribute("file");
    DropLayoutFiles(child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (QOR::RegisterGuiTypes(), QOR::RegisterGameWindowTypes(), true);
  (void)registered;
  qorfuzz::Recording();
  qorfuzz::ScopedRepository repository({}, true);
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document description;
  // A description file that is not XML ends the game through the XML guard.
  if (!description.load_buffer(text.data(), text.size())) return 0;
  DropLayoutFiles(description);

  QOR::JCWindowManager manager(&QOR::CreateGameWindow, nullptr);
  std::unique_ptr<QOR::JCWindow> made = QOR::CreateGameWindow(description);
  if (!made) return 0;
  QOR::JCWindow* window = manager.AddWindow(std::move(made));
  const std::string name = window->GetName();
  if (auto* banner = dynamic_cast<QOR::SG_WINDOW_LEVEL_SCORE*>(window)) {
    for (int32_t kind = -1; kind < 4; ++kind) banner->ShowThrowWord(kind, kind * 3);
    for (const std::wstring& sample : qorfuzz::SampleTexts()) banner->SetBonusText(sample);
    manager.QueueWindow(name, false);
    manager.QueueWindow(name, false);
  }
  if (auto* panel = dynamic_cast<QOR::SG_FINISH_PANEL*>(window)) {
    for (int32_t kind = -1; kind < 4; ++kind) panel->ShowThrowWord(kind, 7);
    for (const std::wstring& sample : qorfuzz::SampleTexts()) panel->SetResults(sample, sample);
  }
  if (auto* confirm = dynamic_cast<QOR::SG_WINDOW_CONFIRM_EX*>(window)) {
    for (const std::wstring& sample : qorfuzz::SampleTexts()) confirm->SetMessage(sample);
  }
  manager.OpenWindow(name, false);
  qorfuzz::WindowFrames(manager, 8);
  for (int32_t id = 0; id < 12; ++id) window->OnButton(id);
  qorfuzz::WindowFrames(manager, 40);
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
