/*
 * Builds trophies from trophy-file elements and decides whether a reported statistic earns one.
 * The constructor reads the texts, bonus and picture names, then LoadConditions turns each
 * condition element into a typed JS_TROPHY_CONDITION. The JS_TROPHY_STAT factories fill every
 * typed field from one value, so whichever field a condition reads holds a matching number.
 * TestStat hands the single condition and the statistic to EvaluateCondition, which picks the
 * field by the condition's type and lets Compare do the comparison. A result of at least 1 marks
 * the trophy earned, and it stays earned until SetEarned changes it.
 */
#include "engine/services/G_TROPHY.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace QOR {
namespace {

// The whole part of a float held in the range of T (0 for NaN), so that no
// float-to-integer conversion leaves the type's range.
template <typename T>
T WholeInRange(float value) {
  // NaN is the only value unequal to itself, and converting it to an integer is undefined, so it
  // maps to 0.
  if (!(value == value)) return 0;
  // Truncation goes toward zero and is done in double, so the limits compare exactly: 3.9 gives 3,
  // -3.9 gives -3, and 5e9 for int32_t clamps to 2147483647.
  const double whole = std::trunc(static_cast<double>(value));
  // Clamping before the cast keeps the conversion defined: for uint32_t, -2.7 truncates to -2 and
  // returns 0.
  if (whole <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (whole >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(whole);
}

// Progress values: 1 means met, 0 means not met.
double Flag(bool value) { return value ? 1.0 : 0.0; }

// One comparison of a number statistic s with its target c by the operator;
// the progress ratio for "==" and ">=" comes from `ratio`, called only with a
// target that is not zero.
template <typename T, typename Ratio>
double Compare(JE_TROPHY_OP op, T s, T c, Ratio ratio) {
  switch (op) {
    case JE_TROPHY_OP::Greater:
      return Flag(s > c);
    case JE_TROPHY_OP::Less:
      return Flag(s < c);
    case JE_TROPHY_OP::NotEqual:
      return Flag(s != c);
    case JE_TROPHY_OP::LessEqual:
      return Flag(s <= c);
    case JE_TROPHY_OP::Equal:
    case JE_TROPHY_OP::GreaterEqual:
      // A zero target is never divided by. Here s >= 0 gives 1, so every uint statistic meets it,
      // while an int of -1 against 0 gives 0.
      if (c == T(0)) return Flag(s >= T(0));
      // Any other target yields s / c through the caller's ratio: 30 against 50 gives 0.6 for
      // float but 0 for int and uint.
      return ratio(s, c);
  }
  // Reached only for an operator value outside the enum.
  return 0.0;
}

}  // namespace

// FromInt(-5) gives bool 1, float -5, int -5 and uint 0.
JS_TROPHY_STAT JS_TROPHY_STAT::FromInt(int32_t value, const std::string& name) {
  JS_TROPHY_STAT stat;
  stat.name = name;
  stat.boolValue = value != 0 ? 1 : 0;
  stat.floatValue = static_cast<float>(value);
  stat.intValue = value;
  stat.uintValue = value < 0 ? 0u : static_cast<uint32_t>(value);
  stat.type = JE_TROPHY_TYPE::Int;
  return stat;
}

JS_TROPHY_STAT JS_TROPHY_STAT::FromUInt(uint32_t value, const std::string& name) {
  JS_TROPHY_STAT stat;
  stat.name = name;
  stat.boolValue = value != 0 ? 1 : 0;
  // float keeps 24 bits of precision, so 16777217 is stored as 16777216.
  stat.floatValue = static_cast<float>(value);
  // Values above 2147483647 clamp to it, so 3000000000 gives int 2147483647.
  stat.intValue = value > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                      ? std::numeric_limits<int32_t>::max()
                      : static_cast<int32_t>(value);
  stat.uintValue = value;
  stat.type = JE_TROPHY_TYPE::UInt;
  return stat;
}

JS_TROPHY_STAT JS_TROPHY_STAT::FromFloat(float value, const std::string& name) {
  JS_TROPHY_STAT stat;
  stat.name = name;
  stat.boolValue = value != 0.0f ? 1 : 0;
  stat.floatValue = value;
  stat.intValue = WholeInRange<int32_t>(value);
  // Any negative float gives uint 0. Otherwise WholeInRange truncates, so 2.9 gives int 2 and uint
  // 2.
  stat.uintValue = value < 0.0f ? 0u : WholeInRange<uint32_t>(value);
  stat.type = JE_TROPHY_TYPE::Float;
  return stat;
}

JS_TROPHY_STAT JS_TROPHY_STAT::FromBool(bool value, const std::string& name) {
  // Reuses FromInt so that every field reads 1 or 0; only the type tag differs.
  JS_TROPHY_STAT stat = FromInt(value ? 1 : 0, name);
  stat.type = JE_TROPHY_TYPE::Bool;
  return stat;
}

JE_TROPHY_TYPE JS_TROPHY_CONDITION::TypeFromText(const std::string& text) {
  // Matches exactly and is case-sensitive, so "Float" falls through to Bool.
  if (text == "float") return JE_TROPHY_TYPE::Float;
  if (text == "int") return JE_TROPHY_TYPE::Int;
  if (text == "uint") return JE_TROPHY_TYPE::UInt;
  return JE_TROPHY_TYPE::Bool;
}

JE_TROPHY_OP JS_TROPHY_CONDITION::OperatorFromText(const std::string& text) {
  if (text == ">") return JE_TROPHY_OP::Greater;
  if (text == "<") return JE_TROPHY_OP::Less;
  if (text == "==") return JE_TROPHY_OP::Equal;
  if (text == "!=") return JE_TROPHY_OP::NotEqual;
  if (text == "<=") return JE_TROPHY_OP::LessEqual;
  // Unknown text becomes GreaterEqual, the same as the struct's default.
  return JE_TROPHY_OP::GreaterEqual;
}

G_TROPHY::G_TROPHY(const pugi::xml_node& node)
    : name_(node.attribute(kAttrName).value()),
      gcId_(node.attribute(kAttrGcId).value()),
      description_(node.attribute(kAttrDesc).value()) {
  if (const pugi::xml_attribute open = node.attribute(kKeyImageOpen)) imageOpen_.SetTextureName(open.value());
  if (const pugi::xml_attribute close = node.attribute(kKeyImageClose)) imageClose_.SetTextureName(close.value());
  // A missing bonus attribute gives 0.
  bonus_ = node.attribute(kAttrBonus).as_int(0);
  if (const pugi::xml_node open = node.child(kKeyImageOpen)) imageOpen_.Load(open);
  if (const pugi::xml_node close = node.child(kKeyImageClose)) imageClose_.Load(close);
  // child() finds the first element named "condition"; LoadConditions then walks every following
  // sibling, whatever its name.
  LoadConditions(node.child(kNodeCondition));
}

void G_TROPHY::LoadConditions(const pugi::xml_node& first) {
  for (pugi::xml_node element = first; element; element = element.next_sibling()) {
    // Text and comment nodes between the elements are skipped.
    if (element.type() != pugi::node_element) continue;
    const pugi::xml_attribute valueType = element.attribute(kAttrValueType);
    const pugi::xml_attribute value = element.attribute(kAttrValue);
    const pugi::xml_attribute op = element.attribute(kAttrOperator);
    // An element missing any of the three attributes is dropped silently. The name is optional,
    // and an empty name matches statistics that have an empty name.
    if (!valueType || !value || !op) continue;
    JS_TROPHY_CONDITION condition;
    condition.name = element.attribute(kAttrName).value();
    condition.type = JS_TROPHY_CONDITION::TypeFromText(valueType.value());
    condition.op = JS_TROPHY_CONDITION::OperatorFromText(op.value());
    // Only the field of the condition's type is set; the other fields stay 0.
    switch (condition.type) {
      case JE_TROPHY_TYPE::Bool:
        condition.boolValue = value.as_bool() ? 1 : 0;
        break;
      case JE_TROPHY_TYPE::Float:
        condition.floatValue = value.as_float();
        break;
      case JE_TROPHY_TYPE::Int:
        condition.intValue = value.as_int();
        break;
      case JE_TROPHY_TYPE::UInt:
        condition.uintValue = value.as_uint();
        break;
    }
    conditions_.push_back(condition);
  }
}

bool G_TROPHY::TestStat(const JS_TROPHY_STAT& stat) {
  // Nothing is evaluated for a trophy that is already earned or has zero or several conditions, so
  // such a trophy is never earned here.
  if (earned_ || conditions_.size() != 1) return false;
  // The progress must reach 1: 49 of 50 in float gives 0.98 and stays unearned, while 50 of 50
  // earns.
  earned_ = EvaluateCondition(conditions_.front(), stat) >= 1.0;
  return earned_;
}

double G_TROPHY::EvaluateCondition(const JS_TROPHY_CONDITION& c, const JS_TROPHY_STAT& s) {
  // The name must match exactly, so a statistic for another name never counts.
  if (s.name != c.name) return 0.0;
  switch (c.type) {
    case JE_TROPHY_TYPE::Bool: {
      // No progress between false and true: "==" and ">=" ask for equality.
      const uint8_t statistic = s.boolValue ? 1 : 0;
      const uint8_t target = c.boolValue ? 1 : 0;
      if (c.op == JE_TROPHY_OP::Equal || c.op == JE_TROPHY_OP::GreaterEqual) return Flag(statistic == target);
      // The ratio lambda is never called, because Equal and GreaterEqual return above.
      return Compare<uint8_t>(c.op, statistic, target, [](uint8_t, uint8_t) { return 0.0; });
    }
    case JE_TROPHY_TYPE::Float:
      return Compare<float>(c.op, s.floatValue, c.floatValue,
                            [](float a, float b) { return static_cast<double>(a / b); });
    case JE_TROPHY_TYPE::Int:
      // In 64 bits: the lowest int divided by -1 does not fit in 32.
      return Compare<int32_t>(c.op, s.intValue, c.intValue, [](int32_t a, int32_t b) {
        // Division truncates toward zero, so 49 against 50 gives 0, and a negative target such as
        // -10 with a statistic of -20 gives 2.
        return static_cast<double>(static_cast<int64_t>(a) / static_cast<int64_t>(b));
      });
    case JE_TROPHY_TYPE::UInt:
      return Compare<uint32_t>(c.op, s.uintValue, c.uintValue,
                               [](uint32_t a, uint32_t b) { return static_cast<double>(a / b); });
  }
  // Reached only for a type value outside the enum.
  return 0.0;
}

}  // namespace QOR
