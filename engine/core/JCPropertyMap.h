#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/JCPropertyValue.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// The engine's small typed dictionary: name to JCPropertyValue, sorted by name,
// with one change callback that hears changes of existing entries.
class JCPropertyMap {
 public:
  using ChangeFunction = void (*)(void* changeData, const std::string* key, JCPropertyValue* value);

  JCPropertyMap() = default;
  // Copies the entries and the change callback; the copy owns its values, so a
  // change of the copy reaches the copy's callback.
  JCPropertyMap(const JCPropertyMap& other);
  JCPropertyMap& operator=(const JCPropertyMap& other);
  virtual ~JCPropertyMap() = default;

  // The value under the key; for a missing key a shared empty value.
  const JCPropertyValue& Get(const std::string& key) const;
  bool Has(const std::string& key) const { return entries_.count(key) != 0; }

  // A new key is inserted without notification; an existing key runs the value's
  // own setter, which (except for a bool) calls the change callback with the key.
  void SetInt(const std::string& key, uint32_t number);
  void SetText(const std::string& key, const std::string& text);
  void SetBool(const std::string& key, bool flag);
  void SetVector(const std::string& key, const JS_VECTOR2& vector);

  void Clear() { entries_.clear(); }

  // Each child of the node, whatever its name: attribute "key", attribute
  // "value" (absent: empty); "true" and "false" are bools, anything else text.
  void LoadFromXml(const pugi::xml_node& node);

  // Calls the change callback with the key of the entry holding that very value.
  void NotifyChanged(JCPropertyValue* value);

  void SetChangeCallback(void* changeData, ChangeFunction changeFunction) {
    changeData_ = changeData;
    changeFunction_ = changeFunction;
  }

  const std::map<std::string, JCPropertyValue>& Entries() const { return entries_; }

 private:
  static void OnValueChanged(void* map, JCPropertyValue* value);
  // Inserts a new entry (owned by this map) or answers the existing one.
  JCPropertyValue* Find(const std::string& key);
  void Insert(const std::string& key, JCPropertyValue value);
  void AdoptValues();

  std::map<std::string, JCPropertyValue> entries_;
  void* changeData_ = nullptr;
  ChangeFunction changeFunction_ = nullptr;
};

}  // namespace QOR
