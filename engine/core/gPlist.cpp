/*
 * Implements gPlist's lookups, typed getters and setters, and its XML and in-memory loads and
 * saves over the Plist codec. Getters go through Find and As<T>, so a value must be held as
 * exactly the requested type; an int32_t entry read by GetFloat gives 0.0f. Every typed setter
 * ends in Set, which stores and then calls the observer. Loads swap in a fully parsed dictionary
 * and do not call it.
 */
#include "engine/core/gPlist.h"

#include <utility>

#include "engine/core/Plist.h"

namespace QOR {

namespace {

// The fallback covers both a missing key and a value held as another type.
template <class T>
T Get(const gPlist& plist, const char* key, T fallback) {
  const gAny* value = plist.Find(key);
  const T* held = value ? value->As<T>() : nullptr;
  return held ? *held : fallback;
}

}  // namespace

gAny* gPlist::Find(const char* key) {
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

const gAny* gPlist::Find(const char* key) const {
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

bool gPlist::GetBool(const char* key) const { return Get<bool>(*this, key, false); }
float gPlist::GetFloat(const char* key) const { return Get<float>(*this, key, 0.0f); }
int32_t gPlist::GetInt(const char* key) const { return Get<int32_t>(*this, key, 0); }
std::string gPlist::GetString(const char* key) const { return Get<std::string>(*this, key, std::string()); }

gPlist gPlist::GetDict(const char* key) const {
  const gAny* value = Find(key);
  const gDict* nested = value ? value->As<gDict>() : nullptr;
  // The nested dictionary is copied, so changes to the result never reach this one.
  return nested ? gPlist(*nested) : gPlist();
}

void gPlist::Set(const char* key, gAny value) {
  entries_.insert_or_assign(std::string(key), std::move(value));
  // Called after the store, so the observer can already read the new value under that key.
  if (observer_) observer_(observerData_, key);
}

void gPlist::SetBool(const char* key, bool value) { Set(key, gAny(value)); }
void gPlist::SetFloat(const char* key, float value) { Set(key, gAny(value)); }
// Integers and texts get a to-text function, the only two kinds here whose gAny constructors take
// one.
void gPlist::SetInt(const char* key, int32_t value) { Set(key, gAny(value, TextOfInt)); }
void gPlist::SetString(const char* key, const std::string& value) { Set(key, gAny(value, TextOfString)); }

bool gPlist::LoadFromBuffer(const void* bytes, std::size_t size) {
  gDict parsed;
  // Parsing into a local dictionary first means a parse that throws leaves the entries as they
  // were.
  Plist::ReadFromBytes(bytes, size, parsed);
  entries_.swap(parsed);
  return true;
}

bool gPlist::LoadFromXml(const pugi::xml_node& node, bool* clamped) {
  if (clamped) *clamped = false;
  // The flag is cleared before the empty-node check, so it is also false when the result is false.
  if (!node) return false;
  gDict parsed;
  Plist::ReadFromXmlNode(node, parsed, clamped);
  entries_.swap(parsed);
  return true;
}

bool gPlist::SaveToXml(pugi::xml_node node) const {
  pugi::xml_attribute version = node.attribute("version");
  // An existing attribute is overwritten, never duplicated.
  if (!version) version = node.append_attribute("version");
  version.set_value("1.0");
  // The dict element goes after any children the node already has.
  Plist::WriteXmlDocument(node, gAny(entries_));
  return true;
}

}  // namespace QOR
