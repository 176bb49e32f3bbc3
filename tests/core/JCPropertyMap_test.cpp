/*
 * Tests JCPropertyValue, which keeps one value readable as text, signed and unsigned integer,
 * float, bool and two-float vector. It also tests JCPropertyMap, which stores values by key,
 * reports changes of existing keys to one callback and loads pairs from XML, and checks that a
 * JICommandBase keeps its name.
 */
#include "engine/core/JCPropertyMap.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/core/JICommandBase.h"

namespace QOR {
namespace {

// A text and what each form of a value set from it should read as.
struct TextCase {
  const char* text;
  int32_t asInt;
  uint32_t asUInt;
  float asFloat;
  float x, y;
};

class PropertyTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PropertyTextTest, SetTextFillsEveryForm) {
  const TextCase& c = GetParam();
  JCPropertyValue value(c.text);
  EXPECT_EQ(value.GetText(), c.text);
  EXPECT_EQ(value.GetInt(), c.asInt);
  EXPECT_EQ(value.GetUInt(), c.asUInt);
  EXPECT_FLOAT_EQ(value.GetFloat(), c.asFloat);
  EXPECT_FLOAT_EQ(value.GetVector().x, c.x);
  EXPECT_FLOAT_EQ(value.GetVector().y, c.y);
}

// "12.5 3" reads as 12 for both integer forms, 12.5 as a float, and (12.5, 3) as a vector. A lone
// number still leaves the vector at zero, and text with no number reads as zero everywhere.
INSTANTIATE_TEST_SUITE_P(Texts, PropertyTextTest,
                         ::testing::Values(TextCase{"12.5 3", 12, 12, 12.5f, 12.5f, 3.0f},
                                           TextCase{"abc", 0, 0, 0.0f, 0.0f, 0.0f},
                                           TextCase{"7", 7, 7, 7.0f, 0.0f, 0.0f},
                                           TextCase{"", 0, 0, 0.0f, 0.0f, 0.0f}));

// An all-ones unsigned keeps its bits: it reads as -1 signed and as "-1" in text, and its float
// form is the nearest float, 4294967296.
TEST(PropertyValueTest, SetIntKeepsTheBitsInEveryForm) {
  JCPropertyValue value(4294967295u);
  EXPECT_EQ(value.GetInt(), -1);
  EXPECT_EQ(value.GetUInt(), 4294967295u);
  EXPECT_EQ(value.GetText(), "-1");
  EXPECT_FLOAT_EQ(value.GetFloat(), 4294967296.0f);
  EXPECT_TRUE(value.GetBool());
}

// True reads as "1", 1 and 1.0. A vector's text has three decimals per component, and its integer
// form is 0.
TEST(PropertyValueTest, BoolAndVectorForms) {
  JCPropertyValue flag(true);
  EXPECT_EQ(flag.GetText(), "1");
  EXPECT_EQ(flag.GetInt(), 1);
  EXPECT_FLOAT_EQ(flag.GetFloat(), 1.0f);
  JCPropertyValue vector(JS_VECTOR2(1.0f, 2.5f));
  EXPECT_EQ(vector.GetText(), "1.000 2.500");
  EXPECT_EQ(vector.GetInt(), 0);
  EXPECT_FLOAT_EQ(vector.GetVector().y, 2.5f);
}

struct Change {
  void* data;
  std::string key;
  std::string text;
};
// Filled by RecordChange. Each test that reads it clears it first.
std::vector<Change> changes;

// Copies the key and text at call time, so later changes to the map do not alter the record.
void RecordChange(void* data, const std::string* key, JCPropertyValue* value) {
  changes.push_back({data, *key, value->GetText()});
}

// The first set of a key never notifies, and a change to an existing key does. SetBool never
// notifies, even on an existing key. Setting a vector on the bool key "c" does notify.
TEST(PropertyMapTest, OnlyChangesOfExistingKeysNotifyAndBoolsNever) {
  changes.clear();
  JCPropertyMap map;
  int tag = 0;
  map.SetChangeCallback(&tag, RecordChange);
  map.SetText("a", "1");
  map.SetInt("b", 2);
  map.SetBool("c", true);
  EXPECT_TRUE(changes.empty());
  map.SetText("a", "x");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].data, &tag);
  EXPECT_EQ(changes[0].key, "a");
  EXPECT_EQ(changes[0].text, "x");
  map.SetBool("a", false);
  EXPECT_EQ(changes.size(), 1u);
  map.SetInt("b", 3);
  map.SetVector("c", JS_VECTOR2(1.0f, 2.0f));
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].key, "b");
  EXPECT_EQ(changes[2].key, "c");
  EXPECT_EQ(changes[2].text, "1.000 2.000");
}

// Get on a missing key returns an empty value that reads as "" and zero. Clear removes every key.
TEST(PropertyMapTest, MissingKeyReadsAsAnEmptyValue) {
  JCPropertyMap map;
  EXPECT_FALSE(map.Has("none"));
  EXPECT_EQ(map.Get("none").GetText(), "");
  EXPECT_EQ(map.Get("none").GetInt(), 0);
  EXPECT_FLOAT_EQ(map.Get("none").GetFloat(), 0.0f);
  map.SetText("k", "v");
  EXPECT_TRUE(map.Has("k"));
  map.Clear();
  EXPECT_FALSE(map.Has("k"));
}

// The copy starts with the original's values. Once it has its own callback, its changes notify
// only that callback and leave the original's value as it was.
TEST(PropertyMapTest, ACopyNotifiesItsOwnCallback) {
  changes.clear();
  int original = 0, copied = 0;
  JCPropertyMap map;
  map.SetChangeCallback(&original, RecordChange);
  map.SetText("k", "1");
  JCPropertyMap copy(map);
  copy.SetChangeCallback(&copied, RecordChange);
  copy.SetText("k", "2");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].data, &copied);
  EXPECT_EQ(map.Get("k").GetText(), "1");
}

// Every child element gives a pair from its key and value attributes, whatever its tag name.
// "true" reads as true, "false" is stored as "0", "True" is kept as text and reads false, and a
// missing value still adds the key, with empty text.
TEST(PropertyMapTest, LoadFromXmlReadsKeyValuePairs) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      "<props><p key='a' value='true'/><q key='b' value='false'/><p key='c' value='True'/>"
      "<p key='d' value='12.5 3'/><p key='e'/></props>"));
  JCPropertyMap map;
  map.LoadFromXml(document.child("props"));
  EXPECT_TRUE(map.Get("a").GetBool());
  EXPECT_EQ(map.Get("b").GetText(), "0");
  EXPECT_EQ(map.Get("c").GetText(), "True");
  EXPECT_FALSE(map.Get("c").GetBool());
  EXPECT_FLOAT_EQ(map.Get("d").GetVector().y, 3.0f);
  EXPECT_TRUE(map.Has("e"));
  EXPECT_EQ(map.Get("e").GetText(), "");
}

// The smallest concrete JICommandBase, used only to check that the name given to the base is kept.
class NamedCommand final : public JICommandBase {
 public:
  NamedCommand() : JICommandBase("remove") {}
  bool Execute() override { return true; }
  void Undo() override {}
  bool IsUndoable() override { return true; }
};

TEST(CommandBaseTest, KeepsItsName) {
  NamedCommand command;
  EXPECT_EQ(command.GetName(), "remove");
  EXPECT_TRUE(command.Execute());
}

}  // namespace
}  // namespace QOR
