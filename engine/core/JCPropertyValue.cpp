/*
 * Each setter rewrites every form, so readers never mix forms from two settings; all setters
 * except SetBool then call NotifyOwner.
 */
#include "engine/core/JCPropertyValue.h"

#include "engine/core/JCText.h"

namespace QOR {

void JCPropertyValue::NotifyOwner() {
  if (ownerFunction_) ownerFunction_(ownerData_, this);
}

void JCPropertyValue::SetInt(uint32_t number) {
  // For example, 4294967295 gives int -1 and unsigned 4294967295, and the text is built from int_,
  // so it is "-1".
  int_ = static_cast<int32_t>(number);
  unsigned_ = number;
  float_ = static_cast<float>(number);
  text_ = IntToString(int_);
  vector_.SetZero();
  NotifyOwner();
}

void JCPropertyValue::SetText(const std::string& text) {
  int_ = StringToInt(text.c_str());
  unsigned_ = StringToUInt(text.c_str());
  float_ = StringToFloat(text.c_str());
  text_ = text;
  // Two or more blank-separated pieces make the vector; fewer leave it at 0, 0.
  vector_.SetZero();
  vector_.Parse(text);
  NotifyOwner();
}

void JCPropertyValue::SetBool(bool flag) {
  int_ = flag ? 1 : 0;
  unsigned_ = flag ? 1u : 0u;
  float_ = flag ? 1.0f : 0.0f;
  text_ = BoolToString(flag);
  vector_.SetZero();
}

void JCPropertyValue::SetVector(const JS_VECTOR2& vector) {
  int_ = 0;
  unsigned_ = 0;
  float_ = 0.0f;
  // The numbers are zeroed rather than read from the text, so GetBool on a vector value is false.
  text_ = vector.Format();
  vector_ = vector;
  NotifyOwner();
}

}  // namespace QOR
