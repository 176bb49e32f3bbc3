// Every file of the shipped data tree that the services read loads without a
// message, in every edition, as the game's loading reads it: by resource key
// through the repository, behind the configuration guard.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EnsureXmlLoaded.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCErrorReport.h"
#include "engine/core/JCEditionStore.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCLeaderboards.h"
#include "engine/services/JCStoreItemList.h"
#include "engine/services/JCTrophyList.h"
#include "tests/media/RecordingMediaTest.h"

namespace QOR {
namespace {

const std::string kOther = "data/share/main/other ";

// The trophies that the game controller tests, by the statistic each group reads.
const std::vector<std::string> kIntTrophies = {
    "achievements_txt_reshuffle01_name", "achievements_txt_reshuffle02_name", "achievements_txt_reshuffle03_name",
    "achievements_txt_joker01_name",     "achievements_txt_joker02_name",     "achievements_txt_joker03_name",
    "trophy_slots",                      "achievements_txt_mulligan_name",    "achievements_txt_score_max01_name",
    "achievements_txt_score_max02_name", "achievements_txt_score_max03_name", "achievements_txt_score01_name",
    "achievements_txt_score02_name",     "achievements_txt_score03_name",     "trophy_packs_normalmode_01",
    "trophy_packs_normalmode_02",        "trophy_packs_normalmode_03",        "trophy_packs_hardmode_01",
    "trophy_packs_hardmode_02",          "trophy_packs_hardmode_03",          "achievements_txt_easy_score01_name",
    "achievements_txt_easy_score02_name", "achievements_txt_easy_score03_name", "achievements_txt_hard_score01_name",
    "achievements_txt_hard_score02_name", "achievements_txt_hard_score03_name"};
const std::vector<std::string> kBoolTrophies = {"achievements_txt_easy_all_levels_name",
                                                "achievements_txt_hard_all_levels_name"};

int errorsReported = 0;
int32_t CountError(uint32_t) {
  ++errorsReported;
  return 0;
}

class ShippedServicesData : public RecordingRendererTest {
 protected:
  void SetUp() override {
    JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);  // the shipped Resources/, read only
    RecordingRendererTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // The game's roots ("data" holds only folders, so it adds nothing), then the
    // groups of its resource list.
    for (const char* root : {"", "data/share/main/other", "data/share/image/gui", "data/share/image/title"}) {
      ASSERT_EQ(repository->AddRepository(root), 1) << root;
    }
    pugi::xml_document* list = Xml(kOther + "resource_list.xml");
    for (pugi::xml_node group : list->document_element().children()) {
      ASSERT_EQ(repository->AddRepository(group.attribute("value").value()), 1) << group.attribute("value").value();
    }
    repository->ReleaseByData(list);
    errorsReported = 0;
    callback.function = &CountError;
    ErrorCallback = &callback;
    LastError = "untouched";
  }
  void TearDown() override {
    ErrorCallback = nullptr;
    EXPECT_EQ(errorsReported, 0);
    EXPECT_EQ(LastError.Get(), "untouched");
    RecordingRendererTest::TearDown();
  }

  // The document of a key behind the configuration guard, as the game asks for it.
  pugi::xml_document* Xml(const std::string& key) {
    pugi::xml_document* document = repository->AcquireXml(key);
    EnsureXmlLoaded(document, key);
    return document;
  }

  std::vector<std::string> Editions() {
    JCEditionStore store;
    EXPECT_TRUE(store.Load(*repository, kOther + "editions.plist", ""));
    std::vector<std::string> names;
    for (const auto& entry : store.GetEditions().Entries()) names.push_back(entry.first);
    return names;
  }

  gPlist Edition(const std::string& name) {
    JCEditionStore store;
    EXPECT_TRUE(store.Load(*repository, kOther + "editions.plist", name));
    return store.GetSelected();
  }

  JCCallback callback;
};

// Counts the purchase delegate's calls.
class Delegate : public JC_IGP_DELEGATE {
 public:
  void OnProductsReceived() override { ++received; }
  void OnPurchaseStarted() override {}
  void OnPurchaseFinished(int, int) override {}
  void OnPurchaseSucceeded(JCInAppProduct*) override {}
  int received = 0;
};

TEST_F(ShippedServicesData, EveryEditionNamesItsFiles) {
  const std::vector<std::string> names = Editions();
  EXPECT_EQ(names, (std::vector<std::string>{"bowling", "chain", "pair"}));
  for (const std::string& name : names) {
    const gPlist edition = Edition(name);
    for (const char* key : {"inapp", "trophies", "leaderboard"}) {
      EXPECT_FALSE(edition.GetString(key).empty()) << name << " " << key;
    }
  }
}

TEST_F(ShippedServicesData, StoreItemsAndInAppProductsLoad) {
  pugi::xml_document* shop = Xml(kOther + "shop_items.xml");
  JCStoreItemList items;
  ASSERT_TRUE(items.Load(shop->document_element()));
  repository->ReleaseByData(shop);
  ASSERT_FALSE(items.GetItems().empty());
  // Jokers, reshuffles and undos for ever; slots step by step up to five.
  for (const char* endless : {"player_joker_amount", "player_shuffle_amount", "player_undo_amount"}) {
    ASSERT_NE(items.FindAvailable(endless, 1000), nullptr) << endless;
  }
  EXPECT_EQ(items.FindAvailable("player_slots_amount", 2)->GetValue(), 3);
  EXPECT_EQ(items.FindAvailable("player_slots_amount", 4)->GetValue(), 5);
  EXPECT_EQ(items.FindAvailable("player_slots_amount", 5), nullptr);

  for (const std::string& name : Editions()) {
    SCOPED_TRACE(name);
    const std::string key = Edition(name).GetString("inapp");
    pugi::xml_document* products = Xml(key);
    JCInAppCatalogue catalogue;
    Delegate delegate;
    catalogue.SetDelegate(&delegate);
    ASSERT_TRUE(catalogue.Load(products->document_element(), "", nullptr));
    repository->ReleaseByData(products);
    EXPECT_EQ(delegate.received, 1);
    ASSERT_FALSE(catalogue.GetProducts().empty());
    for (const auto& product : catalogue.GetProducts()) {
      EXPECT_EQ(product->name, product->productId);
      EXPECT_TRUE(product->available);
      EXPECT_EQ(product->GetPriceText(), "TEST");
    }
    // Every item sold for real money names a product; "money_" items by their own id.
    int sold = 0;
    for (const auto& item : items.GetItems()) {
      if (item->GetInAppKey().empty()) continue;
      ++sold;
      const JCInAppProduct* product = catalogue.FindProduct(item->GetInAppKey());
      ASSERT_NE(product, nullptr) << item->GetInAppKey();
      EXPECT_EQ(items.FindAvailable(product->productId, 0), item.get());
    }
    EXPECT_GT(sold, 0);
  }
}

// What each edition's trophy list leaves out, because that edition can never earn it: the slot
// trophy where the board always has one slot, and the packs scored at 300 where a pack's total is
// its special cards cleared (100 at most) rather than a bowling score.
std::set<std::string> OutOfReach(const std::string& edition) {
  std::set<std::string> out;
  if (edition == "chain") out.insert("trophy_slots");
  if (edition == "pair" || edition == "chain") {
    for (const char* group : {"trophy_packs_normalmode_0", "trophy_packs_hardmode_0"}) {
      for (char tier : {'1', '2', '3'}) out.insert(std::string(group) + tier);
    }
  }
  return out;
}

TEST_F(ShippedServicesData, TrophiesLoadWithTheirPicturesAndAreEarnedByFilledStatistics) {
  const std::vector<std::string> editions = Editions();
  ASSERT_EQ(std::set<std::string>(editions.begin(), editions.end()),
            (std::set<std::string>{"pair", "chain", "bowling"}));
  for (const std::string& edition : editions) {
    const std::string key = Edition(edition).GetString("trophies");
    SCOPED_TRACE(edition + ": " + key);
    pugi::xml_document* document = Xml(key);
    JCTrophyList list;
    ASSERT_TRUE(list.Load(document->document_element()));
    repository->ReleaseByData(document);
    const std::set<std::string> absent = OutOfReach(edition);
    EXPECT_EQ(list.GetTrophies().size(), kIntTrophies.size() + kBoolTrophies.size() - absent.size());
    for (const auto& trophy : list.GetTrophies()) {
      SCOPED_TRACE(trophy->GetName());
      ASSERT_EQ(trophy->GetConditions().size(), 1u);
      EXPECT_EQ(trophy->GetConditions()[0].name, "");  // the game reports no statistic by name
      EXPECT_GT(trophy->GetBonus(), 0);
      EXPECT_FALSE(trophy->GetDescription().empty());
      // Pictures hold no texture until asked, then a real one of one cell.
      for (G_ANIMATION* picture : {&trophy->GetImageOpen(), &trophy->GetImageClose()}) {
        EXPECT_FALSE(picture->HoldsTexture());
        picture->LoadResources();
        EXPECT_TRUE(picture->HoldsTexture()) << picture->GetName();
        EXPECT_EQ(picture->GetWidth(), 96.0f);
        EXPECT_EQ(picture->GetHeight(), 96.0f);
        picture->ReleaseResources();
      }
      EXPECT_EQ(trophy->GetImageOpen().GetFrameCount(), 4);
    }
    // As the game tests a player: nothing earned at zero, everything with the
    // statistics far past every target, each statistic filling every field.
    for (const std::string& name : kIntTrophies) {
      if (absent.count(name)) {
        EXPECT_EQ(list.Find(name), nullptr) << name;
        continue;
      }
      ASSERT_NE(list.Find(name), nullptr) << name;
      EXPECT_FALSE(list.Update(name, JS_TROPHY_STAT::FromInt(0))) << name;
      EXPECT_TRUE(list.Update(name, JS_TROPHY_STAT::FromInt(1000000))) << name;
    }
    for (const std::string& name : kBoolTrophies) {
      ASSERT_NE(list.Find(name), nullptr) << name;
      EXPECT_FALSE(list.Update(name, JS_TROPHY_STAT::FromBool(false))) << name;
      EXPECT_TRUE(list.Update(name, JS_TROPHY_STAT::FromBool(true))) << name;
    }
  }
  EXPECT_EQ(repository->ReleaseUnused() >= 0, true);
}

TEST_F(ShippedServicesData, LeaderboardsLoad) {
  std::set<std::string> files;
  for (const std::string& name : Editions()) files.insert(Edition(name).GetString("leaderboard"));
  for (const std::string& key : files) {
    JCLeaderboards boards;
    EXPECT_TRUE(boards.Load(key));
    EXPECT_FALSE(boards.GetId("money").empty());
    EXPECT_FALSE(boards.GetId("score").empty());
    EXPECT_NE(boards.GetId("money"), boards.GetId("score"));
  }
}

}  // namespace
}  // namespace QOR
