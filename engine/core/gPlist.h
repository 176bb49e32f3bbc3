#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/gAny.h"

namespace QOR {

class JCBinaryStream;

// A dictionary from text key to gAny with typed getters that give a default for a
// missing key (or one of another type), setters that notify an observer, and
// loads and saves as a property list. The codec's errors (std::runtime_error)
// pass to the caller; a failed load leaves the entries as they were.
class gPlist {
 public:
  // Called after every typed setter with the observer data and the key.
  using Observer = void (*)(void* data, const char* key);

  gPlist() = default;
  explicit gPlist(gDict entries) : entries_(std::move(entries)) {}

  // The observer belongs to the owner of one dictionary: a copy or a moved-to
  // dictionary starts without one, and assigning entries to a dictionary keeps
  // the observer it had. Otherwise a change to a copy would tell the owner of
  // the original that its dictionary changed.
  gPlist(const gPlist& other) : entries_(other.entries_) {}
  gPlist(gPlist&& other) noexcept : entries_(std::move(other.entries_)) {}
  gPlist& operator=(const gPlist& other) {
    entries_ = other.entries_;
    return *this;
  }
  gPlist& operator=(gPlist&& other) noexcept {
    entries_ = std::move(other.entries_);
    return *this;
  }
  ~gPlist() = default;

  void SetObserver(Observer observer, void* data) {
    observer_ = observer;
    observerData_ = data;
  }

  bool Has(const char* key) const { return entries_.find(key) != entries_.end(); }
  gAny* Find(const char* key);
  const gAny* Find(const char* key) const;

  bool GetBool(const char* key) const;
  float GetFloat(const char* key) const;
  int32_t GetInt(const char* key) const;
  std::string GetString(const char* key) const;
  // A copy of the nested dictionary, without observer; empty when the key is
  // absent or holds no dictionary.
  gPlist GetDict(const char* key) const;

  void SetBool(const char* key, bool value);
  void SetFloat(const char* key, float value);
  void SetInt(const char* key, int32_t value);
  void SetString(const char* key, const std::string& value);

  // A property list in memory, binary or XML; replaces the entries. True.
  bool LoadFromBuffer(const void* bytes, std::size_t size);
  // False for an empty node; else reads the node as a "plist" element whose
  // first child is the top value. True. With `clamped` given, an integer past
  // what 32 bits hold stops at the end of its range (see Plist::ReadFromXmlNode)
  // and `*clamped` tells whether one did.
  bool LoadFromXml(const pugi::xml_node& node, bool* clamped = nullptr);
  // A 32-bit byte count, then that many bytes of a property list. True.
  bool LoadFromStream(JCBinaryStream& stream);
  // The entries as one binary property list, preceded by its byte count. True.
  bool SaveToStream(JCBinaryStream& stream) const;
  // Sets "version" to "1.0" on the node and appends the entries as a "dict". True.
  bool SaveToXml(pugi::xml_node node) const;

  const gDict& Entries() const { return entries_; }
  gDict& Entries() { return entries_; }

 private:
  void Set(const char* key, gAny value);

  gDict entries_;
  void* observerData_ = nullptr;
  Observer observer_ = nullptr;
};

}  // namespace QOR
