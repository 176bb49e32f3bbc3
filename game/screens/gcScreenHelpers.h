#pragma once

// Small helpers that the game's screens share: commands to the game
// controller, the string table and the "settings" pairs of a description.
#include <cstdint>
#include <map>
#include <string>

namespace pugi {
class xml_node;
}

namespace QOR {

class JCWindowManager;

namespace gcScreens {

// Hands the text to the game controller; nothing when none is installed.
void SendCommand(const std::string& command);
// Plays a sound through the game controller; nothing for an empty name.
void PlaySound(const std::string& name);
// True while one level file is played from the command line ("-level").
bool IsSingleLevelRun();
// The screen window manager of the globals, or null.
JCWindowManager* ScreenManager();
// The localised text of a key; the key itself when the table lacks it.
std::wstring Localise(const std::string& key);
// Reads every child's "key" and "value" into `pairs`; a later pair with the
// same key replaces the earlier.
void ReadPairs(const pugi::xml_node& settings, std::map<std::string, std::string>& pairs);
// The value of a key, empty when absent.
std::string PairValue(const std::map<std::string, std::string>& pairs, const std::string& key);
// `format` with one argument, at most `capacity` - 1 characters. A format is
// always a text of the data, never one the player typed.
std::wstring FormatInt(const std::wstring& format, int32_t value, size_t capacity);
std::wstring FormatText(const std::wstring& format, const std::wstring& value, size_t capacity);

}  // namespace gcScreens
}  // namespace QOR
