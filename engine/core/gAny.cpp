/*
 * Builds gAny values by storing each argument in a boost::any, giving a to-text function only to
 * texts and 32-bit integers. It also supplies the stream-based to-text functions and a readable
 * name of the held type. ToText passes the value itself to its stored function, which reads it
 * back through As<T> and gives "" when the type does not match.
 */
#include "engine/core/gAny.h"

#include <sstream>
#include <utility>

#include <boost/core/demangle.hpp>

namespace QOR {

gAny::gAny(const std::string& value, ToTextFunction toText) : held_(value), toText_(toText) {}
gAny::gAny(std::string&& value, ToTextFunction toText) : held_(std::move(value)), toText_(toText) {}
gAny::gAny(int32_t value, ToTextFunction toText) : held_(value), toText_(toText) {}
gAny::gAny(uint32_t value, ToTextFunction toText) : held_(value), toText_(toText) {}
// Only the text and 32-bit integer constructors take a to-text function; values built from here on
// start with none, so their ToText gives "" until Assign sets one.
gAny::gAny(int16_t value) : held_(value) {}
gAny::gAny(int64_t value) : held_(value) {}
gAny::gAny(float value) : held_(value) {}
gAny::gAny(double value) : held_(value) {}
gAny::gAny(bool value) : held_(value) {}
gAny::gAny(const gDict& value) : held_(value) {}
gAny::gAny(gDict&& value) : held_(std::move(value)) {}
gAny::gAny(const gArray& value) : held_(value) {}
gAny::gAny(gArray&& value) : held_(std::move(value)) {}
gAny::gAny(const gData& value) : held_(value) {}
gAny::gAny(gData&& value) : held_(std::move(value)) {}
gAny::gAny(PlistDate value) : held_(value) {}

gAny::~gAny() = default;

// Both parts are always replaced, so a null function drops an earlier one; nothing checks that the
// function suits the new value, but each TextOf function gives "" on a mismatch.
void gAny::Assign(boost::any holder, ToTextFunction toText) {
  held_ = std::move(holder);
  toText_ = toText;
}

std::string gAny::GetStringCopy() const {
  const std::string* text = As<std::string>();
  return text ? *text : std::string();
}

std::string gAny::ToText() const { return toText_ ? toText_(*this) : std::string(); }

namespace {

// A fresh stream per call keeps the functions safe on any thread; the text is the
// same as that of one shared, cleared stream.
template <class T>
std::string StreamText(const gAny& value) {
  const T* held = value.As<T>();
  // An empty value or one of another type gives "" instead of throwing.
  if (!held) return std::string();
  std::ostringstream out;
  out << *held;
  return out.str();
}

}  // namespace

std::string TextOfString(const gAny& value) { return value.GetStringCopy(); }
std::string TextOfInt(const gAny& value) { return StreamText<int32_t>(value); }
std::string TextOfUInt(const gAny& value) { return StreamText<uint32_t>(value); }
std::string TextOfFloat(const gAny& value) { return StreamText<float>(value); }
std::string TextOfDouble(const gAny& value) { return StreamText<double>(value); }
std::string TextOfBool(const gAny& value) { return StreamText<bool>(value); }

std::string HeldTypeName(const gAny& value) {
  const std::type_info& type = value.Type();
  if (type == typeid(std::string)) return "std::string";
  // Fixed names for the types whose demangled names are long, so error messages stay readable.
  if (type == typeid(gDict)) return "std::map<std::string, QOR::gAny>";
  if (type == typeid(gArray)) return "std::vector<QOR::gAny>";
  // An empty boost::any reports typeid(void), named "empty" here.
  if (type == typeid(void)) return "empty";
  return boost::core::demangle(type.name());
}

}  // namespace QOR
