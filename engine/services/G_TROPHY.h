#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/drawing/G_ANIMATION.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// Value types and operators of a trophy condition, as the trophy file names them.
enum class JE_TROPHY_TYPE : int32_t { Bool = 0, Float = 1, Int = 2, UInt = 3 };
enum class JE_TROPHY_OP : int32_t { Greater = 0, Less = 1, Equal = 2, NotEqual = 3, GreaterEqual = 4, LessEqual = 5 };

// A statistic of the player as the game reports it to the trophies. The
// conditions of a trophy read the field of their own value type, so a sender
// fills every field from its value (the factories below); the name stays empty
// for conditions that name no statistic.
struct JS_TROPHY_STAT {
  std::string name;
  uint8_t boolValue = 0;
  float floatValue = 0.0f;
  int32_t intValue = 0;
  uint32_t uintValue = 0;
  JE_TROPHY_TYPE type = JE_TROPHY_TYPE::Bool;

  // Every field from one value: bool is "not zero", unsigned is 0 for a
  // negative value, integers of a float are truncated and held in range.
  static JS_TROPHY_STAT FromInt(int32_t value, const std::string& name = std::string());
  static JS_TROPHY_STAT FromUInt(uint32_t value, const std::string& name = std::string());
  static JS_TROPHY_STAT FromFloat(float value, const std::string& name = std::string());
  static JS_TROPHY_STAT FromBool(bool value, const std::string& name = std::string());
};

// One condition of a trophy: a statistic compared with a target.
struct JS_TROPHY_CONDITION {
  std::string name;  // the statistic it tests; empty in our trophy file
  uint8_t boolValue = 0;
  float floatValue = 0.0f;
  int32_t intValue = 0;
  uint32_t uintValue = 0;
  JE_TROPHY_TYPE type = JE_TROPHY_TYPE::Bool;
  JE_TROPHY_OP op = JE_TROPHY_OP::GreaterEqual;

  // "bool", "float", "int", "uint"; anything else bool.
  static JE_TROPHY_TYPE TypeFromText(const std::string& text);
  // ">", "<", "==", "!=", ">=", "<="; anything else ">=".
  static JE_TROPHY_OP OperatorFromText(const std::string& text);
};

// A trophy of the trophy file: its texts, the pictures of it not yet earned
// (closed) and earned (open), the money it pays and its condition. The
// pictures name their textures only; they hold them between their own
// LoadResources and ReleaseResources, so a trophy list costs no texture until
// a window shows it.
class G_TROPHY {
 public:
  static constexpr const char* kAttrName = "name";
  static constexpr const char* kAttrGcId = "gc_id";
  static constexpr const char* kAttrDesc = "desc";
  static constexpr const char* kKeyImageOpen = "image_open";
  static constexpr const char* kKeyImageClose = "image_close";
  static constexpr const char* kAttrBonus = "bonus";
  static constexpr const char* kNodeCondition = "condition";
  static constexpr const char* kAttrValueType = "value_type";
  static constexpr const char* kAttrValue = "value";
  static constexpr const char* kAttrOperator = "operator";

  explicit G_TROPHY(const pugi::xml_node& node);
  G_TROPHY(const G_TROPHY&) = delete;
  G_TROPHY& operator=(const G_TROPHY&) = delete;

  // From the first condition element on, it and each following sibling element
  // with "value_type", "value" and "operator" (the name may be missing).
  void LoadConditions(const pugi::xml_node& first);

  // Tests the statistic against the trophy's one condition. True only when
  // this call earned the trophy; an earned trophy, or one without exactly one
  // condition, stays as it is.
  bool TestStat(const JS_TROPHY_STAT& stat);
  // 0 for a statistic of another name. Else, for ">", "<", "!=" and "<=", 1 or
  // 0; for "==" and ">=" the progress s / c (whole-number division for int and
  // uint; for bool 1 when equal, else 0). A target of 0 counts as met (1) when
  // the statistic is at least 0, else 0: the progress to a zero target is never
  // a division.
  static double EvaluateCondition(const JS_TROPHY_CONDITION& condition, const JS_TROPHY_STAT& stat);

  bool IsEarned() const { return earned_; }
  void SetEarned(bool earned) { earned_ = earned; }
  const std::string& GetName() const { return name_; }
  const std::string& GetGcId() const { return gcId_; }
  const std::string& GetDescription() const { return description_; }
  int32_t GetBonus() const { return bonus_; }
  G_ANIMATION& GetImageOpen() { return imageOpen_; }
  G_ANIMATION& GetImageClose() { return imageClose_; }
  const std::vector<JS_TROPHY_CONDITION>& GetConditions() const { return conditions_; }

 private:
  std::string name_;
  std::string gcId_;
  std::string description_;
  G_ANIMATION imageOpen_;
  G_ANIMATION imageClose_;
  int32_t bonus_ = 0;
  bool earned_ = false;
  std::vector<JS_TROPHY_CONDITION> conditions_;
};

}  // namespace QOR
