#pragma once

#include <memory>
#include <string>

#include "engine/gui/JCWindowManager.h"

namespace pugi {
class xml_document;
}

namespace QOR {

class JCStringTable;
class gPlist;

// The HUD window types by "_type": "SG_HUD_BASE", "SG_HUD_LEVEL_PROGRESS",
// "HUD_MULTIPLER", "SG_HUD_LEVEL_PROGRESS_BOWLING", "HUD_LEVEL_PROGRESS_BONUS",
// "HUD_COUNTER". Answers the new window described from the document's root, or
// null for any other type.
std::unique_ptr<JCWindow> CreateHudWindow(const pugi::xml_document& description);

// The gameplay's own window manager: it holds the windows of the head-up
// display, made by CreateHudWindow from the window list that the edition's
// "gameplay_windows" names.
class gcHUDManager : public JCWindowManager {
 public:
  static constexpr const char* kEditionKey = "gameplay_windows";

  // The string table localises the labels; may be null.
  explicit gcHUDManager(const JCStringTable* strings);

  // Loads the list the selected edition names under "gameplay_windows";
  // nothing when it names none.
  void LoadEditionWindows();

  // Locks or unlocks the input of the named window, or of every window when
  // the name is empty.
  void SetInputLocked(bool locked, const std::string& windowName = std::string());
  // Prepares every window without opening it.
  void PrepareAll();
  // Opens every window.
  void OpenAll();
  // The held look on every HUD button that sends `action` (see
  // gcHUD_Base::SetActionHeld), or off.
  void SetActionHeld(const std::string& action, bool held);

  // The gameplay's level values, read by the "enable" rule for keys that do
  // not begin with "player_"; null (the default) reads every such key as 0.
  // The dictionary must outlive this manager or be reset to null first.
  void SetLevelValues(const gPlist* values);
  const gPlist* GetLevelValues() const { return levelValues_; }

 private:
  const gPlist* levelValues_ = nullptr;
};

}  // namespace QOR
