/*
 * Tests JCAdManager's network registry and JCGameCenter's sign-in state. AddNetwork maps the
 * "name" setting to a network id, asks the virtual CreateWrapper for a wrapper, and keeps it only
 * when Init accepts the settings. Later calls are dispatched by id, or across the default order
 * for kAllNetworks. A SpyManager subclass swaps in logging wrappers so the dispatch order and
 * arguments can be compared as strings. SetWrapper installs, replaces or removes a network's
 * wrapper directly.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCPropertyMap.h"
#include "engine/services/JCAdManager.h"
#include "engine/services/JCAdWrapperTest.h"
#include "engine/services/JCGameCenter.h"

namespace QOR {
namespace {

// Matching is exact: a different case or a trailing space falls through to 13, the same id as
// "all", the empty name and unknown texts.
TEST(AdManager, NetworkIdsOfNames) {
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {{"iad", 0},          {"iad_fs", 1},           {"admob", 2},       {"chartboost", 3},
               {"adbuddiz", 4},     {"adcolony", 5},         {"house", 6},       {"flurry", 7},
               {"millennialmedia", 8}, {"sponsorpay", 9},    {"tapjoy", 10},     {"unityads", 11},
               {"all", 13},         {"", 13},                {"AdMob", 13},      {"admob ", 13},
               {"unknown", 13}};
  for (const auto& c : cases) EXPECT_EQ(JCAdManager::NetworkIdFromName(c.name), c.id) << c.name;
}

TEST(AdManager, TestWrapperRefusesSoNoNetworkIsKept) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<ads>
    <network><p key="name" value="chartboost"/><p key="app_id" value="x"/></network>
    <network><p key="name" value="admob"/></network>
    <network><p key="name" value="somebody"/></network>
  </ads>)"));
  JCAdManager manager;
  EXPECT_TRUE(manager.Load(doc.document_element()));
  // Load succeeds even though every wrapper refused Init. No id up to kUnknownNetwork is kept, and
  // ShowAd fails on each of them.
  for (int32_t id = 0; id <= JCAdManager::kUnknownNetwork; ++id) {
    EXPECT_FALSE(manager.HasNetwork(id)) << id;
    EXPECT_FALSE(manager.ShowAd(id, 0, "")) << id;
  }
  // The test wrapper is made for every named network and for nothing else.
  for (int32_t id = 0; id < JCAdManager::kNetworkCount; ++id) {
    auto wrapper = manager.CreateWrapper(id);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FALSE(wrapper->Init(JCPropertyMap()));
    // The static_cast relies on the base CreateWrapper returning a JCAdWrapperTest for every id
    // below kNetworkCount.
    EXPECT_EQ(static_cast<JCAdWrapperTest*>(wrapper.get())->GetManager(), &manager);
  }
  EXPECT_EQ(manager.CreateWrapper(JCAdManager::kAllNetworks), nullptr);
  EXPECT_EQ(manager.CreateWrapper(JCAdManager::kUnknownNetwork), nullptr);
  EXPECT_EQ(manager.CreateWrapper(-1), nullptr);
}

// A network that accepts its settings and writes down what it is asked.
class Spy : public JIAdWrapper {
 public:
  // The log is borrowed and must outlive the spy. Each entry starts with the id passed here, which
  // lets two spies for one network be told apart.
  Spy(int32_t id, std::vector<std::string>* log) : id_(id), log_(log) {}
  bool Init(const JCPropertyMap& settings) override {
    Note("init " + settings.Get("tag").GetText());
    return true;
  }
  void ShowOfferwall() override { Note("offerwall"); }
  void ShowAd(int kind, const std::string& place) override { Note("show " + std::to_string(kind) + " " + place); }
  void ShowLoadedAd(int kind, int argument) override {
    Note("loaded " + std::to_string(kind) + " " + std::to_string(argument));
  }
  void HideAd(int kind, const std::string&) override { Note("hide " + std::to_string(kind)); }
  void Slot6() override { Note("slot6"); }
  void Slot7(const std::string& text) override { Note("slot7 " + text); }
  void ShowOffer(const std::string& text) override { Note("offer " + text); }

 private:
  void Note(const std::string& what) { log_->push_back(std::to_string(id_) + " " + what); }
  int32_t id_;
  std::vector<std::string>* log_;
};

class SpyManager : public JCAdManager {
 public:
  // This keeps the base class's id range, so "nobody" (id 13) yields no wrapper and no init entry.
  std::unique_ptr<JIAdWrapper> CreateWrapper(int32_t id) override {
    if (id < 0 || id >= kNetworkCount) return nullptr;
    return std::make_unique<Spy>(id, &log);
  }
  std::vector<std::string> log;
};

// "name" selects the network, and "tag" is echoed by Spy::Init so the log shows which entry was
// kept.
JCPropertyMap Settings(const char* name, const char* tag) {
  JCPropertyMap settings;
  settings.SetText("name", name);
  settings.SetText("tag", tag);
  return settings;
}

TEST(AdManager, AcceptingNetworksAreReachedByIdAndAllInTheDefaultOrder) {
  SpyManager manager;
  for (const char* name : {"unityads", "admob", "iad", "tapjoy", "house", "chartboost", "nobody"}) {
    manager.AddNetwork(Settings(name, "first"));
  }
  manager.AddNetwork(Settings("admob", "second"));  // a second entry of a network is ignored
  // Init runs in the order the networks were added. The second admob entry never reaches Init.
  EXPECT_EQ(manager.log, (std::vector<std::string>{"11 init first", "2 init first", "0 init first",
                                                   "10 init first", "6 init first", "3 init first"}));
  manager.log.clear();
  manager.HideAds(JCAdManager::kAllNetworks, 0, "");
  // Hiding on all networks follows DefaultOrder (0,1,3,…,10,2,11), skipping absent ids, which
  // gives 0,3,6,10,2,11.
  EXPECT_EQ(manager.log, (std::vector<std::string>{"0 hide 0", "3 hide 0", "6 hide 0", "10 hide 0", "2 hide 0",
                                                   "11 hide 0"}));
  manager.log.clear();
  EXPECT_TRUE(manager.ShowAd(3, 2, "FocusLost"));
  // Adbuddiz (4) was never added, so ShowAd returns false. Calls to other absent ids (5) write
  // nothing to the log.
  EXPECT_FALSE(manager.ShowAd(4, 2, "FocusLost"));
  manager.HideAds(2, 1, "");
  manager.HideAds(5, 1, "");
  manager.ShowLoadedAd(2, 0, 7);
  manager.ShowOfferwall(10);
  manager.Slot6(6);
  manager.Slot7(5, "");
  manager.Slot7(11, "text");
  manager.ShowOffer(0, "deal");
  EXPECT_EQ(manager.log, (std::vector<std::string>{"3 show 2 FocusLost", "2 hide 1", "2 loaded 0 7", "10 offerwall",
                                                   "6 slot6", "11 slot7 text", "0 offer deal"}));
}

// A wrapper made elsewhere is kept as its network's, in place of the one kept
// before, and dropped again.
TEST(AdManager, AWrapperSetFromOutsideIsKeptReplacedAndDropped) {
  std::vector<std::string> log;
  JCAdManager manager;
  // After SetWrapper the network counts as present, with no Init call.
  manager.SetWrapper(9, std::make_unique<Spy>(9, &log));
  EXPECT_TRUE(manager.HasNetwork(9));
  manager.ShowOfferwall(9);
  manager.SetWrapper(9, std::make_unique<Spy>(90, &log));
  manager.ShowOfferwall(9);
  // Setting a null wrapper removes the network, so the later offerwall call logs nothing.
  manager.SetWrapper(9, nullptr);
  EXPECT_FALSE(manager.HasNetwork(9));
  manager.ShowOfferwall(9);
  EXPECT_EQ(log, (std::vector<std::string>{"9 offerwall", "90 offerwall"}));
}

TEST(AdManager, DefaultOrder) {
  int32_t count = 0;
  const int32_t* order = JCAdManager::DefaultOrder(&count);
  // All twelve ids from 0 to 11 appear exactly once, with admob (2) moved after tapjoy (10).
  EXPECT_EQ(std::vector<int32_t>(order, order + count),
            (std::vector<int32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 2, 11}));
}

TEST(GameCenter, SignInTwiceStaysSignedIn) {
  JCGameCenter center;
  EXPECT_TRUE(center.IsAvailable());
  EXPECT_FALSE(center.IsSignedIn());
  EXPECT_TRUE(center.SignIn());
  // A second SignIn also returns true and the state remains signed in.
  EXPECT_TRUE(center.SignIn());
  EXPECT_TRUE(center.IsSignedIn());
  center.SetAvailable(false);
  EXPECT_FALSE(center.IsAvailable());
  // SetAvailable on a local instance leaves the shared Instance() unchanged.
  EXPECT_TRUE(JCGameCenter::Instance().IsAvailable());
}

}  // namespace
}  // namespace QOR
