#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/any.hpp>

namespace QOR {

// A date of a property list: seconds since 2001-01-01 00:00:00 UTC. A date made
// here without a value is that instant itself (0.0).
struct PlistDate {
  double secondsSince2001 = 0.0;
  bool operator==(const PlistDate&) const = default;
};

class gAny;
using gDict = std::map<std::string, gAny>;  // keys ordered byte-wise
using gArray = std::vector<gAny>;
using gData = std::vector<char>;            // raw bytes

// The engine's one variant value. It holds exactly one of: std::string (UTF-8),
// int16_t, int32_t, uint32_t, int64_t, float, double, bool, gDict, gArray, gData,
// PlistDate; or nothing. A value is read back only as the type it was stored with.
// It may carry a function that turns it into text.
class gAny {
 public:
  using ToTextFunction = std::string (*)(const gAny&);

  gAny() = default;
  gAny(const std::string& value, ToTextFunction toText = nullptr);
  gAny(std::string&& value, ToTextFunction toText = nullptr);
  gAny(int32_t value, ToTextFunction toText = nullptr);
  gAny(uint32_t value, ToTextFunction toText = nullptr);
  gAny(int16_t value);
  gAny(int64_t value);
  gAny(float value);
  gAny(double value);
  gAny(bool value);
  gAny(const gDict& value);
  gAny(gDict&& value);
  gAny(const gArray& value);
  gAny(gArray&& value);
  gAny(const gData& value);
  gAny(gData&& value);
  gAny(PlistDate value);
  // Text literals are texts, not booleans.
  gAny(const char* value, ToTextFunction toText = nullptr) : gAny(std::string(value), toText) {}

  gAny(const gAny& other) = default;
  gAny(gAny&& other) noexcept = default;
  gAny& operator=(const gAny& other) = default;
  gAny& operator=(gAny&& other) noexcept = default;
  virtual ~gAny();

  // Replaces the held value and the to-text function.
  void Assign(boost::any holder, ToTextFunction toText);

  bool Empty() const { return held_.empty(); }
  // typeid(void) when empty.
  const std::type_info& Type() const { return held_.type(); }
  template <class T>
  bool Is() const {
    return held_.type() == typeid(T);
  }

  // The held value when its type is exactly T; null otherwise.
  template <class T>
  const T* As() const {
    return boost::any_cast<T>(&held_);
  }
  template <class T>
  T* As() {
    return boost::any_cast<T>(&held_);
  }

  const boost::any& Holder() const { return held_; }
  ToTextFunction GetToText() const { return toText_; }

  // The held text; "" when the value is not a text.
  std::string GetStringCopy() const;
  // The value through its to-text function; "" when it has none.
  std::string ToText() const;

 private:
  boost::any held_;
  ToTextFunction toText_ = nullptr;
};

// To-text functions, standard stream formatting ("1"/"0" for bool, 6 significant
// digits for reals). Each gives "" for a value of another type.
std::string TextOfString(const gAny& value);
std::string TextOfInt(const gAny& value);
std::string TextOfUInt(const gAny& value);
std::string TextOfFloat(const gAny& value);
std::string TextOfDouble(const gAny& value);
std::string TextOfBool(const gAny& value);

// A readable name of the held type ("unsigned int", "std::vector<char>"...).
std::string HeldTypeName(const gAny& value);

}  // namespace QOR
