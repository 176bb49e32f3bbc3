#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "engine/services/JCStoreItemList.h"

namespace QOR {
namespace {

// Items of every case: endless jokers, a limited item of value 3, steps of one
// upgrade nested in a group, a used-up parent over a step of its own name,
// two items of one name, and an item of value -1.
constexpr const char* kShop = R"(<shop>
  <item name="joker" price="100" endless="true" value="1" annotation="joker_txt" image="gui joker.png"/>
  <item name="undo" price="50" value="3" InAppKey=""/>
  <item name="group" price="0" value="0">
    <item name="slots" price="500" value="3"/>
    <item name="slots" price="900" value="4"/>
  </item>
  <item name="hint" price="10" value="1">
    <item name="hint" price="20" value="2"/>
  </item>
  <item name="twice" price="1" value="5"/>
  <item name="twice" price="2" value="5"/>
  <item name="gone" price="7" value="-1"/>
  <item name="money_small" price="0" value="1000" InAppKey="money_small"/>
</shop>)";

class StoreItems : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.load_string(kShop));
    ASSERT_TRUE(list.Load(doc.document_element()));
  }
  pugi::xml_document doc;
  JCStoreItemList list;
};

struct FindCase {
  const char* name;
  int32_t count;
  int32_t expectedPrice;  // -1: no item
};

TEST_F(StoreItems, FindAvailableTable) {
  const FindCase cases[] = {
      {"joker", 0, 100},      {"joker", 1000000, 100},  // endless: any count
      {"undo", 2, 50},        {"undo", 3, -1},          // value 3 against counts 2 and 3
      {"undo", -1, 50},                                 // -1: any with a value not negative
      {"slots", 2, 500},      {"slots", 3, 900},        // nested, found by own name; next step
      {"slots", 4, -1},       {"group", 0, -1},         // used up; group of value 0 against 0
      {"hint", 0, 10},        {"hint", 1, 20},          // used-up parent: its nested step
      {"hint", 2, -1},        {"twice", 0, 1},          // duplicates: first in document order
      {"gone", -1, -1},       {"gone", -2, 7},          // value -1: not found with count -1
      {"nothing", 0, -1},     {"", 0, -1},
  };
  for (const FindCase& c : cases) {
    const JCStoreItem* item = list.FindAvailable(c.name, c.count);
    SCOPED_TRACE(std::string(c.name) + " count " + std::to_string(c.count));
    if (c.expectedPrice < 0) {
      EXPECT_EQ(item, nullptr);
    } else {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->GetPrice(), c.expectedPrice);
      EXPECT_EQ(item->GetName(), c.name);
    }
  }
}

TEST_F(StoreItems, PropertiesFromAttributes) {
  const JCStoreItem* joker = list.FindAvailable("joker", 0);
  ASSERT_NE(joker, nullptr);
  EXPECT_TRUE(joker->IsEndless());
  EXPECT_EQ(joker->GetAnnotation(), "joker_txt");
  EXPECT_EQ(joker->GetImage(), "gui joker.png");
  EXPECT_EQ(joker->GetInAppKey(), "");  // no attribute: bought with money
  EXPECT_TRUE(joker->Has(JCStoreItem::kKeyInApp));
  const JCStoreItem* money = list.FindAvailable("money_small", 0);
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetInAppKey(), "money_small");
  EXPECT_EQ(money->GetValue(), 1000);
  EXPECT_FALSE(money->IsEndless());
  EXPECT_EQ(list.GetItems().size(), 8u);
  EXPECT_EQ(list.GetItems()[2]->GetItems().size(), 2u);
}

TEST_F(StoreItems, PropertyByPath) {
  EXPECT_EQ(list.GetPropertyByPath({"undo", "price"}).GetInt(), 50);
  EXPECT_EQ(list.GetPropertyByPath({"slots", "price"}).GetText(), "500");
  EXPECT_EQ(list.GetPropertyByPath({"joker", "annotation"}).GetText(), "joker_txt");
  // No available item, an unknown key, a missing part: the shared empty value.
  for (const JCPropertyValue* value : {&list.GetPropertyByPath({"gone", "price"}),
                                       &list.GetPropertyByPath({"undo", "colour"}),
                                       &list.GetPropertyByPath({"undo"}), &list.GetPropertyByPath({})}) {
    EXPECT_EQ(value->GetText(), "");
    EXPECT_EQ(value->GetInt(), 0);
  }
}

TEST(StoreItemList, EmptyNodeLoadsNothing) {
  JCStoreItemList list;
  EXPECT_FALSE(list.Load(pugi::xml_node()));
  EXPECT_TRUE(list.GetItems().empty());
}

TEST(StoreItemList, ItemsFromTheFirstItemOnWhateverTheirNames) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<shop><note name='before'/><item name='a'/><offer name='b'/><!-- c --></shop>"));
  JCStoreItemList list;
  ASSERT_TRUE(list.Load(doc.document_element()));
  ASSERT_EQ(list.GetItems().size(), 2u);
  EXPECT_EQ(list.GetItems()[0]->GetName(), "a");
  EXPECT_EQ(list.GetItems()[1]->GetName(), "b");
}

TEST(StoreItemList, DeepNestingStopsAtTheLimit) {
  std::string xml = "<shop>";
  const int levels = 5000;
  for (int i = 0; i < levels; ++i) xml += "<item name='deep' value='0'>";
  for (int i = 0; i < levels; ++i) xml += "</item>";
  xml += "</shop>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  JCStoreItemList list;
  ASSERT_TRUE(list.Load(doc.document_element()));
  EXPECT_EQ(list.FindAvailable("deep", 0), nullptr);
}

// A price below zero would pay the player for buying (and the lowest one made
// the money wrap round): the list that holds one, at any depth, is refused
// whole and the item named; a price of zero or more is taken.
TEST(StoreItemList, ANegativePriceRefusesTheListAndNamesTheItem) {
  const struct {
    const char* xml;
    bool loads;
    const char* named;
  } cases[] = {
      {"<shop><item name='a' price='5'/><item name='cheap' price='-1'/></shop>", false, "\"cheap\" has the price -1"},
      {"<shop><item name='lowest' price='-2147483648'/></shop>", false, "\"lowest\" has the price -2147483648"},
      {"<shop><item name='group' price='0'><item name='step' price='3'/><item name='inner' price='-50'/></item></shop>",
       false, "\"inner\" has the price -50"},
      {"<shop><item name='free' price='0'/><item name='none'/><item name='top' price='2147483647'/></shop>", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    JCStoreItemList list;
    EXPECT_EQ(list.Load(doc.document_element()), c.loads);
    if (c.loads) {
      EXPECT_EQ(list.GetLoadError(), "");
      EXPECT_EQ(list.GetItems().size(), 3u);
    } else {
      EXPECT_NE(list.GetLoadError().find(c.named), std::string::npos) << list.GetLoadError();
      EXPECT_TRUE(list.GetItems().empty());
    }
  }
}

}  // namespace
}  // namespace QOR
