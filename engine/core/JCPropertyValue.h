#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JS_VECTOR2.h"

namespace QOR {

// A value kept in several forms side by side (integer, unsigned, float, text and
// a 2-D vector), so that one setter fills every form and each reader takes the
// form it wants. An owner callback, when set, hears every change but a bool.
class JCPropertyValue {
 public:
  using OwnerFunction = void (*)(void* ownerData, JCPropertyValue* value);

  JCPropertyValue() = default;
  explicit JCPropertyValue(uint32_t number) { SetInt(number); }
  explicit JCPropertyValue(int32_t number) { SetInt(static_cast<uint32_t>(number)); }
  explicit JCPropertyValue(const char* text) { SetText(text ? text : ""); }
  explicit JCPropertyValue(bool flag) { SetBool(flag); }
  explicit JCPropertyValue(const JS_VECTOR2& vector) { SetVector(vector); }
  // Copies every form and the owner callback.
  JCPropertyValue(const JCPropertyValue&) = default;
  JCPropertyValue& operator=(const JCPropertyValue&) = default;

  // int: the same bits; unsigned: n; float: n read as unsigned; text: n read as
  // signed; vector 0, 0. Calls the owner.
  void SetInt(uint32_t number);
  // Every number form read from the start of the text (0 when none can be read);
  // the vector from two blank-separated numbers (0, 0 with fewer). Calls the owner.
  void SetText(const std::string& text);
  // 1 or 0 in every number form, "1" or "0"; vector 0, 0. Does not call the owner.
  void SetBool(bool flag);
  // Numbers 0, text "x y" with 3 decimals. Calls the owner.
  void SetVector(const JS_VECTOR2& vector);

  int32_t GetInt() const { return int_; }
  uint32_t GetUInt() const { return unsigned_; }
  float GetFloat() const { return float_; }
  const std::string& GetText() const { return text_; }
  bool GetBool() const { return int_ != 0; }
  const JS_VECTOR2& GetVector() const { return vector_; }

  void SetChangeCallback(void* ownerData, OwnerFunction ownerFunction) {
    ownerData_ = ownerData;
    ownerFunction_ = ownerFunction;
  }

 private:
  void NotifyOwner();

  int32_t int_ = 0;
  uint32_t unsigned_ = 0;
  float float_ = 0.0f;
  std::string text_;
  JS_VECTOR2 vector_;
  void* ownerData_ = nullptr;
  OwnerFunction ownerFunction_ = nullptr;
};

}  // namespace QOR
