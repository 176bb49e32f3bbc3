// The XML property-list form: the published element set plus "uinteger" for
// unsigned integers and "boolean" for a truth value held as text.
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Base64.h"
#include "engine/core/JCXmlText.h"
#include "engine/core/Plist.h"

namespace QOR::Plist {

namespace {

using namespace std::chrono;

// 2001-01-01T00:00:00Z, the origin of property-list dates, in Unix seconds.
constexpr int64_t kDateOrigin = 978307200;

// The instants the text form can hold: years 0001 to 9999, in Unix seconds.
constexpr double kFirstDate = -62135596800.0;  // 0001-01-01T00:00:00Z
constexpr double kLastDate = 253402300799.0;   // 9999-12-31T23:59:59Z

// Empty for a date the text form cannot hold (a binary file may carry any value).
std::string DateText(const PlistDate& date) {
  const double unixSeconds = std::floor(date.secondsSince2001) + static_cast<double>(kDateOrigin);
  if (!std::isfinite(unixSeconds) || unixSeconds < kFirstDate || unixSeconds > kLastDate) return std::string();
  const auto seconds = static_cast<int64_t>(unixSeconds);
  const sys_seconds instant{std::chrono::seconds{seconds}};
  const sys_days day = floor<days>(instant);
  const year_month_day ymd{day};
  const hh_mm_ss<std::chrono::seconds> time{instant - day};
  char text[64] = {};
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// One decimal field as "%d" reads it (blanks, a sign, digits), followed by the
// separator when one is given. sscanf leaves a number that no int holds
// undefined; such a field is refused here.
bool DateField(const char*& text, int& field, char separator) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  if (separator != '\0' && *end++ != separator) return false;
  field = static_cast<int>(value);
  text = end;
  return true;
}

// "YYYY-MM-DDTHH:MM:SSZ" of years 0001 to 9999; any other text (the empty one
// included) is the origin.
PlistDate DateFromText(const char* text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!DateField(text, y, '-') || !DateField(text, mo, '-') || !DateField(text, d, 'T') || !DateField(text, h, ':') ||
      !DateField(text, mi, ':') || !DateField(text, s, '\0'))
    return PlistDate{};
  if (y < 1 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return PlistDate{};
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return PlistDate{};
  const int64_t unixSeconds = sys_days{ymd}.time_since_epoch() / std::chrono::seconds{1} + int64_t{h} * 3600 +
                              int64_t{mi} * 60 + s;
  return PlistDate{static_cast<double>(unixSeconds - kDateOrigin)};
}

pugi::xml_node FirstElement(const pugi::xml_node& node) {
  pugi::xml_node child = node.first_child();
  while (child && child.type() != pugi::node_element) child = child.next_sibling();
  return child;
}

pugi::xml_node NextElement(const pugi::xml_node& node) {
  pugi::xml_node next = node.next_sibling();
  while (next && next.type() != pugi::node_element) next = next.next_sibling();
  return next;
}

// Leading digits of a signed decimal number; none give 0. A number past what
// 32 bits hold keeps its low 32 bits, or, with `clamped` given (a counter, for
// which a large amount must not turn into a debt or into none), stops at the
// nearest end of the range and sets `*clamped`.
int32_t IntegerFromText(const char* text, bool* clamped) {
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (!clamped) return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
  if (errno == ERANGE || value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    *clamped = true;
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

// The same for an unsigned number; clamped, a negative one (which the C reader
// wraps round) stops at 0.
uint32_t UIntegerFromText(const char* text, bool* clamped) {
  if (!clamped) return static_cast<uint32_t>(std::strtoull(text, nullptr, 10));
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (value < 0) {
    *clamped = true;
    return 0;
  }
  if (errno == ERANGE || static_cast<unsigned long long>(value) > std::numeric_limits<uint32_t>::max()) {
    *clamped = true;
    return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(value);
}

bool BooleanFromText(const char* text) { return std::strchr("1tTyY", text[0]) != nullptr && text[0] != '\0'; }

gAny ReadElement(const pugi::xml_node& node, int depth, bool* clamped);

gAny ReadDictionary(const pugi::xml_node& node, int depth, bool* clamped) {
  gDict dictionary;
  for (pugi::xml_node child = FirstElement(node); child;) {
    if (std::strcmp(child.name(), "key") != 0) throw std::runtime_error("Plist: XML dictionary key expected but not found");
    std::string key = child.child_value();
    const pugi::xml_node valueNode = NextElement(child);
    if (!valueNode)
      throw std::runtime_error("Plist: XML dictionary value expected for key " + key + "but not found");
    if (std::strcmp(valueNode.name(), "key") == 0)
      throw std::runtime_error("Plist: XML dictionary value expected for key " + key + "but found another key node");
    dictionary.insert_or_assign(std::move(key), ReadElement(valueNode, depth + 1, clamped));
    child = NextElement(valueNode);
  }
  return gAny(std::move(dictionary));
}

gAny ReadElement(const pugi::xml_node& node, int depth, bool* clamped) {
  if (depth > kMaxDepth) throw std::runtime_error("Plist: objects nested too deeply");
  const char* name = node.name();
  const char* text = node.child_value();
  if (std::strcmp(name, "dict") == 0) return ReadDictionary(node, depth, clamped);
  if (std::strcmp(name, "array") == 0) {
    gArray array;
    for (pugi::xml_node child = FirstElement(node); child; child = NextElement(child)) {
      array.push_back(ReadElement(child, depth + 1, clamped));
    }
    return gAny(std::move(array));
  }
  if (std::strcmp(name, "string") == 0) return gAny(std::string(text), TextOfString);
  if (std::strcmp(name, "integer") == 0) return gAny(IntegerFromText(text, clamped), TextOfInt);
  if (std::strcmp(name, "uinteger") == 0) return gAny(UIntegerFromText(text, clamped), TextOfUInt);
  if (std::strcmp(name, "real") == 0) return gAny(std::strtod(text, nullptr));
  if (std::strcmp(name, "true") == 0) return gAny(true);
  if (std::strcmp(name, "false") == 0) return gAny(false);
  if (std::strcmp(name, "boolean") == 0) return gAny(BooleanFromText(text));
  if (std::strcmp(name, "data") == 0) return gAny(Base64::Decode(text));
  if (std::strcmp(name, "date") == 0) return gAny(DateFromText(text));
  throw std::runtime_error(std::string("Plist: XML unknown node type ") + name);
}

template <class T>
std::string StreamText(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void ReadFromXmlNode(const pugi::xml_node& node, gDict& dictionary, bool* clamped) {
  const pugi::xml_node top = FirstElement(node);
  if (clamped) *clamped = false;
  gAny value = top ? ReadElement(top, 0, clamped) : gAny();
  gDict* parsed = value.As<gDict>();
  if (!parsed) throw std::runtime_error("Plist: top object is not a dictionary");
  dictionary.swap(*parsed);
}

void ReadXml(const char* bytes, std::size_t size, gDict& dictionary) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(bytes, size);
  if (!result) throw std::runtime_error(std::string("Plist: XML parsed with error ") + result.description());
  // Refused like text that does not parse: characters no XML text may hold,
  // which the reader would keep, drop or turn into others without a word.
  std::string why;
  if (!ParseXmlDocument(document, bytes, size, &why)) throw std::runtime_error("Plist: XML parsed with error " + why);
  ReadFromXmlNode(document.child("plist"), dictionary);
}

void WriteXmlDocument(pugi::xml_node node, const gAny& value) {
  if (const gDict* dictionary = value.As<gDict>()) {
    pugi::xml_node element = node.append_child("dict");
    for (const auto& [key, entry] : *dictionary) {
      element.append_child("key").text().set(key.c_str());
      WriteXmlDocument(element, entry);
    }
  } else if (const gArray* array = value.As<gArray>()) {
    pugi::xml_node element = node.append_child("array");
    for (const gAny& entry : *array) WriteXmlDocument(element, entry);
  } else if (const std::string* text = value.As<std::string>()) {
    node.append_child("string").text().set(text->c_str());
  } else if (const int32_t* i32 = value.As<int32_t>()) {
    node.append_child("integer").text().set(StreamText(*i32).c_str());
  } else if (const int16_t* i16 = value.As<int16_t>()) {
    node.append_child("integer").text().set(StreamText(*i16).c_str());
  } else if (const int64_t* i64 = value.As<int64_t>()) {
    node.append_child("integer").text().set(StreamText(*i64).c_str());
  } else if (const uint32_t* u32 = value.As<uint32_t>()) {
    node.append_child("uinteger").text().set(StreamText(*u32).c_str());
  } else if (const double* real = value.As<double>()) {
    node.append_child("real").text().set(StreamText(*real).c_str());
  } else if (const float* real32 = value.As<float>()) {
    node.append_child("real").text().set(StreamText(*real32).c_str());
  } else if (const bool* flag = value.As<bool>()) {
    node.append_child(*flag ? "true" : "false");
  } else if (const gData* data = value.As<gData>()) {
    node.append_child("data").text().set(Base64::Encode(*data).c_str());
  } else if (const PlistDate* date = value.As<PlistDate>()) {
    pugi::xml_node element = node.append_child("date");
    const std::string text = DateText(*date);
    if (!text.empty()) element.text().set(text.c_str());
  } else {
    throw std::runtime_error("Plist Error: Can't serialize type " + HeldTypeName(value));
  }
}

void ReadFromBytes(const void* bytes, std::size_t size, gDict& dictionary) {
  if (!bytes || size == 0) throw std::runtime_error("Plist: Empty plist data");
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0) {
    ReadBinary(data, size, dictionary);
  } else {
    ReadXml(static_cast<const char*>(bytes), size, dictionary);
  }
}

}  // namespace QOR::Plist
