/*
 * Keeps named property values in a sorted map and routes each value's change to one map-level
 * callback. Every stored value has this map as its owner, so a setter on the value calls
 * OnValueChanged, which finds the value's key by address and passes both to changeFunction_.
 * Copies point their values' owners back at themselves.
 */
#include "engine/core/JCPropertyMap.h"

#include <pugixml.hpp>

namespace QOR {

JCPropertyMap::JCPropertyMap(const JCPropertyMap& other)
    : entries_(other.entries_), changeData_(other.changeData_), changeFunction_(other.changeFunction_) {
  // The copied values still name the source map as their owner; without this, their changes would
  // reach the other map's callback.
  AdoptValues();
}

JCPropertyMap& JCPropertyMap::operator=(const JCPropertyMap& other) {
  if (this != &other) {
    entries_ = other.entries_;
    changeData_ = other.changeData_;
    changeFunction_ = other.changeFunction_;
    AdoptValues();
  }
  return *this;
}

void JCPropertyMap::AdoptValues() {
  for (auto& entry : entries_) entry.second.SetChangeCallback(this, &JCPropertyMap::OnValueChanged);
}

const JCPropertyValue& JCPropertyMap::Get(const std::string& key) const {
  // A single function-local instance answers every missing key; it is built once and lives until
  // program exit.
  static const JCPropertyValue empty;
  auto it = entries_.find(key);
  return it == entries_.end() ? empty : it->second;
}

JCPropertyValue* JCPropertyMap::Find(const std::string& key) {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

void JCPropertyMap::Insert(const std::string& key, JCPropertyValue value) {
  // The owner is set only here, after construction. The constructor's setter ran with no owner, so
  // inserting a new key never notifies.
  value.SetChangeCallback(this, &JCPropertyMap::OnValueChanged);
  entries_.emplace(key, std::move(value));
}

void JCPropertyMap::SetInt(const std::string& key, uint32_t number) {
  if (JCPropertyValue* value = Find(key)) {
    value->SetInt(number);
  } else {
    Insert(key, JCPropertyValue(number));
  }
}

void JCPropertyMap::SetText(const std::string& key, const std::string& text) {
  if (JCPropertyValue* value = Find(key)) {
    value->SetText(text);
  } else {
    Insert(key, JCPropertyValue(text.c_str()));
  }
}

void JCPropertyMap::SetBool(const std::string& key, bool flag) {
  if (JCPropertyValue* value = Find(key)) {
    value->SetBool(flag);
  } else {
    Insert(key, JCPropertyValue(flag));
  }
}

void JCPropertyMap::SetVector(const std::string& key, const JS_VECTOR2& vector) {
  if (JCPropertyValue* value = Find(key)) {
    value->SetVector(vector);
  } else {
    Insert(key, JCPropertyValue(vector));
  }
}

void JCPropertyMap::LoadFromXml(const pugi::xml_node& node) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string key = child.attribute("key").as_string();
    const std::string value = child.attribute("value").as_string();
    // The comparison is exact, so "True" or "1" is stored as text.
    if (value == "true") {
      SetBool(key, true);
    } else if (value == "false") {
      SetBool(key, false);
    } else {
      SetText(key, value);
    }
  }
}

void JCPropertyMap::OnValueChanged(void* map, JCPropertyValue* value) {
  static_cast<JCPropertyMap*>(map)->NotifyChanged(value);
}

void JCPropertyMap::NotifyChanged(JCPropertyValue* value) {
  if (!changeFunction_) return;
  // std::map nodes never move, so the value's address identifies its entry; the search is linear
  // in the number of entries.
  for (auto& entry : entries_) {
    if (&entry.second == value) {
      changeFunction_(changeData_, &entry.first, value);
      return;
    }
  }
}

}  // namespace QOR
