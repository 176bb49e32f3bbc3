#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace QOR {

class JCWindow;
class JCWindowManager;

// The game's default window creator, handed to the screen window manager
// (gcGlobals::SetDefaultWindowCreator) for every "_type" that the window-type
// registry does not hold. Reads the root's "_type" and "_name"; a missing
// attribute or a type that is not the game's gives null. Otherwise the window
// is made, described (JCWindow::LoadDescription) and answered.
std::unique_ptr<JCWindow> CreateGameWindow(const pugi::xml_document& description);

// A new, not yet described, window of one of the creator's types; null for any
// other name (names are compared whole).
std::unique_ptr<JCWindow> MakeGameWindow(const std::string& typeName);

// Registers the game screens' types in the window-type registry. Called once
// at start-up before any window list loads; calling it again changes nothing.
void RegisterGameWindowTypes();

// The names of the screens the game's code opens, closes or looks up by name
// in the screen window manager (the shipped window lists describe each).
const std::vector<std::string>& ScreenWindowsOpenedByName();

// Those of them without which a player would be left on an empty screen: each
// is opened only after the screen before it has gone.
const std::vector<std::string>& ScreenWindowsThatLeadOn();

// Those of the screens that lead on which the manager does not hold, in the
// order of their list: loading refuses a data tree without one and names it.
// Any other screen may be missing: what would open it does nothing.
std::vector<std::string> MissingScreenWindows(const JCWindowManager& windows);

}  // namespace QOR
