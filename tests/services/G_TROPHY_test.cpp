/*
 * Tests trophy conditions and the trophy list. A helper builds a single condition by parsing a
 * one-element XML snippet through the G_TROPHY constructor. A table of cases then drives the
 * static EvaluateCondition for each value type and operator, and further checks cover statistic
 * conversions and name matching. A fixture loads a list from XML, registers a listener on an event
 * bus, and gives the list that bus. Update then earns matching trophies and announces each one
 * through the bus.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/services/JCTrophyList.h"

namespace QOR {
namespace {

// Values are spliced into single-quoted attributes without escaping, so callers pass plain texts.
// EXPECT is used instead of ASSERT because gtest's fatal assertions only work in functions
// returning void. A default condition is returned when parsing yields none, so the caller never
// reads front() of an empty vector.
JS_TROPHY_CONDITION Condition(const char* type, const char* op, const char* value) {
  pugi::xml_document doc;
  const std::string xml = std::string("<t><condition value_type='") + type + "' operator='" + op + "' value='" +
                          value + "'/></t>";
  EXPECT_TRUE(doc.load_string(xml.c_str()));
  G_TROPHY trophy(doc.document_element());
  EXPECT_EQ(trophy.GetConditions().size(), 1u);
  return trophy.GetConditions().empty() ? JS_TROPHY_CONDITION() : trophy.GetConditions().front();
}

// One table row holds the value type, operator and target texts as they appear in XML, the
// statistic fed in, and the exact result EvaluateCondition must give.
struct OperatorCase {
  const char* type;
  const char* op;
  const char* target;
  JS_TROPHY_STAT stat;
  double expected;
};

// The operator by value type: comparisons give 1 or 0; "==" and ">=" give the
// progress ratio (whole-number for int and uint, exact for float; equality for
// bool); a zero target counts as met by a statistic of at least zero.
TEST(TrophyCondition, OperatorByValueType) {
  // Worked ratios: 2000 against "== 1000" gives 2. Seven against ">= 3" gives 2, a truncated
  // whole-number quotient, and against "-3" it gives -2. INT_MIN against "-1" must give
  // 2147483648, which does not fit in an int, so the quotient cannot be a 32-bit integer division.
  // For float, 1.25 against 2.5 gives 0.5.
  const OperatorCase cases[] = {
      {"int", ">", "5", JS_TROPHY_STAT::FromInt(6), 1.0},
      {"int", ">", "5", JS_TROPHY_STAT::FromInt(5), 0.0},
      {"int", "<", "5", JS_TROPHY_STAT::FromInt(4), 1.0},
      {"int", "<", "5", JS_TROPHY_STAT::FromInt(5), 0.0},
      {"int", "!=", "5", JS_TROPHY_STAT::FromInt(4), 1.0},
      {"int", "!=", "5", JS_TROPHY_STAT::FromInt(5), 0.0},
      {"int", "<=", "5", JS_TROPHY_STAT::FromInt(5), 1.0},
      {"int", "<=", "5", JS_TROPHY_STAT::FromInt(6), 0.0},
      {"int", ">=", "1000", JS_TROPHY_STAT::FromInt(999), 0.0},
      {"int", ">=", "1000", JS_TROPHY_STAT::FromInt(1000), 1.0},
      {"int", "==", "1000", JS_TROPHY_STAT::FromInt(2000), 2.0},
      {"int", ">=", "3", JS_TROPHY_STAT::FromInt(7), 2.0},
      {"int", ">=", "-3", JS_TROPHY_STAT::FromInt(7), -2.0},
      {"int", ">=", "-1", JS_TROPHY_STAT::FromInt(INT_MIN), 2147483648.0},
      {"int", ">=", "0", JS_TROPHY_STAT::FromInt(0), 1.0},
      {"int", "==", "0", JS_TROPHY_STAT::FromInt(12), 1.0},
      {"int", ">=", "0", JS_TROPHY_STAT::FromInt(-1), 0.0},
      {"uint", ">=", "4", JS_TROPHY_STAT::FromUInt(9), 2.0},
      {"uint", ">", "4", JS_TROPHY_STAT::FromUInt(4000000000u), 1.0},
      {"uint", ">=", "0", JS_TROPHY_STAT::FromUInt(0), 1.0},
      {"uint", "==", "0", JS_TROPHY_STAT::FromUInt(7), 1.0},
      {"float", ">=", "2.5", JS_TROPHY_STAT::FromFloat(1.25f), 0.5},
      {"float", "==", "2.5", JS_TROPHY_STAT::FromFloat(5.0f), 2.0},
      {"float", "<", "2.5", JS_TROPHY_STAT::FromFloat(1.25f), 1.0},
      {"float", ">=", "0", JS_TROPHY_STAT::FromFloat(0.0f), 1.0},
      {"float", ">=", "0", JS_TROPHY_STAT::FromFloat(-0.5f), 0.0},
      {"bool", "==", "true", JS_TROPHY_STAT::FromBool(true), 1.0},
      {"bool", ">=", "true", JS_TROPHY_STAT::FromBool(false), 0.0},
      {"bool", "==", "false", JS_TROPHY_STAT::FromBool(false), 1.0},
      {"bool", ">=", "false", JS_TROPHY_STAT::FromBool(true), 0.0},
      {"bool", ">", "false", JS_TROPHY_STAT::FromBool(true), 1.0},
      {"bool", "!=", "true", JS_TROPHY_STAT::FromBool(true), 0.0},
      // Unknown texts: the operator counts as ">=", the type as bool.
      {"int", "=>", "10", JS_TROPHY_STAT::FromInt(20), 2.0},
      {"integer", "==", "1", JS_TROPHY_STAT::FromInt(5), 1.0},
  };
  for (const OperatorCase& c : cases) {
    // The rows carry no names of their own, so the trace labels a failure with its type, operator
    // and target.
    SCOPED_TRACE(std::string(c.type) + " " + c.op + " " + c.target);
    EXPECT_DOUBLE_EQ(G_TROPHY::EvaluateCondition(Condition(c.type, c.op, c.target), c.stat), c.expected);
  }
}

// Senders fill every field, so one statistic meets a condition of any value
// type; our conditions name no statistic, and a named one hears only its name.
TEST(TrophyCondition, StatisticsFillEveryFieldAndNamesMatchExactly) {
  const JS_TROPHY_STAT seven = JS_TROPHY_STAT::FromInt(7);
  for (const char* type : {"int", "uint", "float", "bool"}) {
    // FromInt(7) also sets the bool field to true, so the bool condition targets "1". The numeric
    // types target 7, making each ratio 7/7 = 1.
    const JS_TROPHY_CONDITION condition = Condition(type, ">=", type == std::string("bool") ? "1" : "7");
    EXPECT_GE(G_TROPHY::EvaluateCondition(condition, seven), 1.0) << type;
  }
  JS_TROPHY_CONDITION named = Condition("int", ">=", "1");
  named.name = "score";
  // A named condition gives 0 to an unnamed statistic and to a near miss such as "scores". The
  // exact name gives the ratio 5/1 = 5.
  EXPECT_EQ(G_TROPHY::EvaluateCondition(named, JS_TROPHY_STAT::FromInt(5)), 0.0);
  EXPECT_EQ(G_TROPHY::EvaluateCondition(named, JS_TROPHY_STAT::FromInt(5, "scores")), 0.0);
  EXPECT_EQ(G_TROPHY::EvaluateCondition(named, JS_TROPHY_STAT::FromInt(5, "score")), 5.0);

  // A negative int clamps to 0 as uint, is true as bool, and is kept exactly as float.
  const JS_TROPHY_STAT negative = JS_TROPHY_STAT::FromInt(-4);
  EXPECT_EQ(negative.uintValue, 0u);
  EXPECT_EQ(negative.boolValue, 1);
  EXPECT_EQ(negative.floatValue, -4.0f);
  // Out-of-range floats clamp to the integer limits, NaN converts to 0, and a uint above INT_MAX
  // clamps to INT_MAX.
  const JS_TROPHY_STAT huge = JS_TROPHY_STAT::FromFloat(1e30f);
  EXPECT_EQ(huge.intValue, INT_MAX);
  EXPECT_EQ(huge.uintValue, UINT_MAX);
  const JS_TROPHY_STAT nan = JS_TROPHY_STAT::FromFloat(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nan.intValue, 0);
  EXPECT_EQ(JS_TROPHY_STAT::FromUInt(4000000000u).intValue, INT_MAX);
}

// Conditions are read from any child element that has an "operator", not only from ones named
// "condition". The "note" element therefore becomes the second condition and brings its own name.
TEST(Trophy, ReadsAttributesPicturesAndConditions) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<trophies>
    <trophy name="t" gc_id="gc.t" desc="t_desc" bonus="250" image_open="group open.png" image_close="group close.png">
      <image_close><FILE>group closed_anim.png</FILE><ANIMATION grid="1 1" frames="1" fps="1"/></image_close>
      <condition value_type="int" operator=">=" value="10"/>
      <condition value_type="int" value="10"/>
      <note value_type="int" operator=">=" value="3" name="also"/>
    </trophy>
    <trophy/>
  </trophies>)"));
  G_TROPHY trophy(doc.document_element().first_child());
  EXPECT_EQ(trophy.GetName(), "t");
  EXPECT_EQ(trophy.GetGcId(), "gc.t");
  EXPECT_EQ(trophy.GetDescription(), "t_desc");
  EXPECT_EQ(trophy.GetBonus(), 250);
  EXPECT_EQ(trophy.GetImageOpen().GetName(), "group open.png");
  EXPECT_EQ(trophy.GetImageClose().GetName(), "group closed_anim.png");  // the element follows the attribute
  EXPECT_FALSE(trophy.GetImageOpen().HoldsTexture());                    // textures wait for LoadResources
  ASSERT_EQ(trophy.GetConditions().size(), 2u);  // the one lacking "operator" is skipped
  EXPECT_EQ(trophy.GetConditions()[1].name, "also");
  EXPECT_EQ(trophy.GetConditions()[1].intValue, 3);
  EXPECT_FALSE(trophy.IsEarned());

  // A trophy with no attributes or children loads with a zero bonus and no conditions.
  G_TROPHY empty(doc.document_element().last_child());
  EXPECT_EQ(empty.GetBonus(), 0);
  EXPECT_TRUE(empty.GetConditions().empty());
}

// The list has six children, including a non-trophy "item" element and a second "score". That
// second "score" must never be the one Find returns.
constexpr const char* kList = R"(<trophies>
  <trophy name="score" bonus="100"><condition value_type="int" operator=">=" value="1000"/></trophy>
  <trophy name="score_eq"><condition value_type="int" operator="==" value="1000"/></trophy>
  <trophy name="two"><condition value_type="int" operator=">=" value="1"/><condition value_type="int" operator=">=" value="1"/></trophy>
  <trophy name="none"/>
  <item name="any_element"><condition value_type="bool" operator="==" value="true"/></item>
  <trophy name="score" bonus="999"><condition value_type="int" operator=">=" value="1"/></trophy>
</trophies>)";

// Listens for the earned-trophy event and writes down the trophies it hears.
class TrophyListener : public gListener {
 public:
  // The handler is a member closure bound to this listener. It records names in the order the bus
  // delivers earned-trophy events.
  TrophyListener() { SetHandler(JCTrophyList::kEventTrophyEarned, Closure<void(G_TROPHY*)>::Bind<&TrophyListener::On>(this)); }
  void On(G_TROPHY* trophy) { heard.push_back(trophy->GetName()); }
  std::vector<std::string> heard;
};

class Trophies : public ::testing::Test {
 protected:
  // The list is loaded before the bus is set, so the load itself can announce nothing. An ASSERT
  // failure here stops the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(doc.load_string(kList));
    ASSERT_TRUE(list.Load(doc.document_element()));
    bus.AddListener(&listener);
    list.SetEventBus(&bus);
  }
  pugi::xml_document doc;
  JCTrophyList list;
  JCEventBus bus;
  TrophyListener listener;
};

TEST_F(Trophies, EarnedOnceAndAnnouncedOnce) {
  ASSERT_EQ(list.GetTrophies().size(), 6u);
  EXPECT_EQ(list.Find("score")->GetBonus(), 100);  // the first of the name
  // 999 against ">= 1000" is a ratio below 1, so nothing is earned. Exactly 1000 earns it, and
  // 5000 then returns false because Update reports only newly earned trophies.
  EXPECT_FALSE(list.Update("score", JS_TROPHY_STAT::FromInt(999)));
  EXPECT_FALSE(list.Find("score")->IsEarned());
  EXPECT_TRUE(list.Update("score", JS_TROPHY_STAT::FromInt(1000)));
  EXPECT_TRUE(list.Find("score")->IsEarned());
  EXPECT_FALSE(list.Update("score", JS_TROPHY_STAT::FromInt(5000)));  // already earned
  // "==" behaves as a ratio, so 2000 meets a target of 1000 just as ">=" would.
  EXPECT_TRUE(list.Update("score_eq", JS_TROPHY_STAT::FromInt(2000)));
  EXPECT_TRUE(list.Update("any_element", JS_TROPHY_STAT::FromBool(true)));
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"score", "score_eq", "any_element"}));
  // An unknown name returns false without adding to what was heard.
  EXPECT_FALSE(list.Update("missing", JS_TROPHY_STAT::FromInt(1)));
}

// A trophy is earned by exactly one condition: none or two never earn it.
TEST_F(Trophies, ExactlyOneCondition) {
  for (int value : {0, 1, 5, 1000000}) {
    // Value 1 meets both conditions of "two", yet it stays unearned. This shows that a met
    // condition alone is not enough.
    EXPECT_FALSE(list.Update("two", JS_TROPHY_STAT::FromInt(value)));
    EXPECT_FALSE(list.Update("none", JS_TROPHY_STAT::FromInt(value)));
  }
  EXPECT_FALSE(list.Find("two")->IsEarned());
  EXPECT_FALSE(list.Find("none")->IsEarned());
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(Trophies, ResetEarnedLetsATrophyBeEarnedAndAnnouncedAgain) {
  EXPECT_TRUE(list.Update("score", JS_TROPHY_STAT::FromInt(1000)));
  // ResetEarned clears every trophy in the list, not only the one earned here.
  list.ResetEarned();
  for (const auto& trophy : list.GetTrophies()) EXPECT_FALSE(trophy->IsEarned());
  EXPECT_TRUE(list.Update("score", JS_TROPHY_STAT::FromInt(1000)));
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"score", "score"}));
  // Without a bus the trophy is earned all the same, silently.
  list.ResetEarned();
  // With the bus removed, Update still returns true, and heard stays at two entries.
  list.SetEventBus(nullptr);
  EXPECT_TRUE(list.Update("score", JS_TROPHY_STAT::FromInt(1000)));
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST(TrophyList, EmptyRootLoadsNothing) {
  JCTrophyList list;
  // A default-constructed pugi node is empty, so Load fails and leaves no trophies.
  EXPECT_FALSE(list.Load(pugi::xml_node()));
  EXPECT_TRUE(list.GetTrophies().empty());
}

}  // namespace
}  // namespace QOR
