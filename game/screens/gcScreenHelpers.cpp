/*
 * Thin helpers for screens that reach the game controller and string table through the globals and
 * quietly do nothing when either is missing. They also read "key"/"value" settings pairs into a
 * map and fill a data text with one value through a fixed-size wide buffer.
 */
#include "game/screens/gcScreenHelpers.h"

#include <pugixml.hpp>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFormatWide.h"
#include "engine/core/JCPropertyMap.h"
#include "engine/core/JCStringTable.h"
#include "game/shell/gcGlobals.h"

namespace QOR {
namespace gcScreens {

void SendCommand(const std::string& command) {
  if (gcIGame* game = gcGlobals::Instance().GetGame()) game->ExecuteCommand(command);
}

void PlaySound(const std::string& name) {
  if (name.empty()) return;
  if (gcIGame* game = gcGlobals::Instance().GetGame()) game->PlaySound(name);
}

// Only the presence of a "level" option is checked; CommandLine may be null, which gives false.
bool IsSingleLevelRun() { return CommandLine && CommandLine->Has("level"); }

JCWindowManager* ScreenManager() { return gcGlobals::Instance().GetWindowManager(); }

std::wstring Localise(const std::string& key) {
  if (const JCStringTable* strings = gcGlobals::Instance().GetStringTable()) return strings->GetWide(key);
  // Without a string table the key is widened and returned as the text.
  return pugi::as_wide(key.c_str());
}

void ReadPairs(const pugi::xml_node& settings, std::map<std::string, std::string>& pairs) {
  for (const pugi::xml_node child : settings.children()) {
    // Text and comment children are skipped; a child without "key" is stored under the empty key,
    // and one without "value" stores an empty string.
    if (child.type() != pugi::node_element) continue;
    pairs[child.attribute("key").as_string()] = child.attribute("value").as_string();
  }
}

std::string PairValue(const std::map<std::string, std::string>& pairs, const std::string& key) {
  const auto found = pairs.find(key);
  return found == pairs.end() ? std::string() : found->second;
}

std::wstring FormatInt(const std::wstring& format, int32_t value, size_t capacity) {
  // One zeroed slot past the capacity keeps a terminator even when the formatter fills all
  // `capacity` slots; the result is read up to the first null.
  std::vector<wchar_t> buffer(capacity + 1, L'\0');
  FormatWide(buffer.data(), capacity, format.c_str(), value);
  return std::wstring(buffer.data());
}

std::wstring FormatText(const std::wstring& format, const std::wstring& value, size_t capacity) {
  std::vector<wchar_t> buffer(capacity + 1, L'\0');
  FormatWide(buffer.data(), capacity, format.c_str(), value.c_str());
  return std::wstring(buffer.data());
}

}  // namespace gcScreens
}  // namespace QOR
