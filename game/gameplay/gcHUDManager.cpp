/*
 * Builds the head-up display's windows and drives them as a group. CreateHudWindow is the factory
 * handed to the window-manager base: it looks up the root element's "_type" in a fixed table,
 * makes that window kind and lets it read the description. gcHUDManager keeps one level-value
 * dictionary pointer and pushes it into every gcHUD_Base window whenever windows are loaded,
 * prepared or opened, so windows made after the last SetLevelValues still get it. The input lock
 * and the held-action look are passed to the windows by walking the window list by index.
 */
#include "game/gameplay/gcHUDManager.h"

#include <pugixml.hpp>

#include "game/gameplay/gcHUD_Base.h"
#include "game/gameplay/gcHUD_Counter.h"
#include "game/gameplay/gcHUD_LevelProgress.h"
#include "game/gameplay/gcHUD_LevelProgress_Bonus.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kType = "_type";

// One instantiation per HUD kind, so the table can hold plain function pointers that all return
// the common window type.
template <class T>
std::unique_ptr<JCWindow> Make() {
  return std::make_unique<T>();
}

struct HudType {
  const char* name;
  std::unique_ptr<JCWindow> (*make)();
};

// The HUD kinds by the "_type" of their description.
constexpr HudType kHudTypes[] = {
    {"SG_HUD_BASE", &Make<gcHUD_Base>},
    {"SG_HUD_LEVEL_PROGRESS", &Make<gcHUD_LevelProgress>},
    {"HUD_MULTIPLER", &Make<gcHUD_Multipler>},
    {"SG_HUD_LEVEL_PROGRESS_BOWLING", &Make<gcHUD_LevelProgress_Bowling>},
    {"HUD_LEVEL_PROGRESS_BONUS", &Make<gcHUD_LevelProgress_Bonus>},
    {"HUD_COUNTER", &Make<gcHUD_Counter>},
};

}  // namespace

// Only the root element is used; any type not in the table, including a missing one, gives null
// and nothing is loaded.
std::unique_ptr<JCWindow> CreateHudWindow(const pugi::xml_document& description) {
  const pugi::xml_node root = description.document_element();
  const std::string type = root.attribute(kType).as_string();
  for (const HudType& hud : kHudTypes) {
    // The names are compared as text, since std::string != const char* compares contents; the
    // first matching entry wins.
    if (type != hud.name) continue;
    std::unique_ptr<JCWindow> window = hud.make();
    // The window gets the root node, not the document, so it reads its settings from the same
    // element that carried "_type".
    window->LoadDescription(root);
    return window;
  }
  return nullptr;
}

// The factory goes to the base, which calls it for each description in a loaded window list.
gcHUDManager::gcHUDManager(const JCStringTable* strings) : JCWindowManager(&CreateHudWindow, strings) {
  // A click on a HUD widget plays its sound through the game's sound banks.
  SetClickCallback(nullptr, &PlayWindowSound);
}

void gcHUDManager::LoadEditionWindows() {
  const std::string list = gcGlobals::Instance().GetEdition().GetString(kEditionKey);
  // When the edition names no list, nothing is loaded, but the stored dictionary is still pushed
  // below.
  if (!list.empty()) LoadWindows(list);
  // Re-pushing the stored pointer hands it to the windows that LoadWindows just made.
  SetLevelValues(levelValues_);
}

void gcHUDManager::SetLevelValues(const gPlist* values) {
  levelValues_ = values;
  for (size_t i = 0; i < GetWindowCount(); ++i) {
    // Windows that are not gcHUD_Base kinds are skipped; the pointer is still stored, for later
    // windows.
    if (auto* hud = dynamic_cast<gcHUD_Base*>(GetWindow(i))) hud->SetLevelValues(values);
  }
}

void gcHUDManager::SetInputLocked(bool locked, const std::string& windowName) {
  if (!windowName.empty()) {
    // A name that finds no window changes nothing; it does not fall back to locking every window.
    if (JCWindow* window = FindWindow(windowName)) window->SetInputLocked(locked);
    return;
  }
  for (size_t i = 0; i < GetWindowCount(); ++i) GetWindow(i)->SetInputLocked(locked);
}

void gcHUDManager::PrepareAll() {
  // Pushed first, so every window's rules read the current level values when it prepares.
  SetLevelValues(levelValues_);
  for (size_t i = 0; i < GetWindowCount(); ++i) GetWindow(i)->Prepare();
}

void gcHUDManager::OpenAll() {
  SetLevelValues(levelValues_);
  for (size_t i = 0; i < GetWindowCount(); ++i) OpenWindow(GetWindow(i)->GetName(), false);
}

void gcHUDManager::SetActionHeld(const std::string& action, bool held) {
  for (size_t i = 0; i < GetWindowCount(); ++i) {
    // Each window's answer is ignored; every HUD window marks its own matching buttons.
    if (auto* hud = dynamic_cast<gcHUD_Base*>(GetWindow(i))) hud->SetActionHeld(action, held);
  }
}

}  // namespace QOR
