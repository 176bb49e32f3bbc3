/*
 * Tests for the in-app catalogue: how it reads products from an XML list, how products are typed
 * and looked up, and how purchases run through its test wrapper. The tests move time by setting
 * the global FrameTime and calling Update once per frame, and read the delegate's calls back as
 * words. A purchase started by Purchase is only reported after about two seconds of summed frame
 * time, as "started", then "succeeded", then "finished 0 1". FrameTime is shared by every test, so
 * the fixture puts it back to zero after each one.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JC_IGP_WRAPPER_TEST.h"

namespace QOR {
namespace {

// Type letters in both cases, a full word, an unknown letter and a missing type. It also holds an
// element that is not an item and a second item reusing the name "money_small" under another
// product id.
constexpr const char* kProducts = R"(<inapp>
  <item name="money_small" product_id="money_small" type="C"/>
  <item name="money_big" product_id="money_big" type="consumable"/>
  <item name="pack_2" product_id="pack_2" type="N"/>
  <item name="pack_3" product_id="pack_3" type="n"/>
  <item name="other" product_id="other" type="x"/>
  <item name="untyped" product_id="untyped"/>
  <other name="skipped" product_id="skipped"/>
  <item name="money_small" product_id="second_of_the_name" type="c"/>
</inapp>)";

// Records every delegate call as a word, with the frame time elapsed then.
class Recorder : public JC_IGP_DELEGATE {
 public:
  void OnProductsReceived() override { calls.push_back("received"); }
  void OnPurchaseStarted() override { calls.push_back("started"); }
  // The finished word is recorded before onFinished runs, so anything the hook starts is recorded
  // after it.
  void OnPurchaseFinished(int status, int result) override {
    calls.push_back("finished " + std::to_string(status) + " " + std::to_string(result));
    if (onFinished) onFinished();
  }
  void OnPurchaseSucceeded(JCInAppProduct* product) override {
    calls.push_back("succeeded " + (product ? product->name : std::string("null")));
  }
  std::vector<std::string> calls;
  std::function<void()> onFinished;
};

class InApp : public ::testing::Test {
 protected:
  // The delegate is set before Load so the load's "received" call is heard; the calls are then
  // cleared so every test starts with an empty record.
  void SetUp() override {
    ASSERT_TRUE(doc.load_string(kProducts));
    catalogue.SetDelegate(&delegate);
    ASSERT_TRUE(catalogue.Load(doc.document_element(), "", nullptr));
    delegate.calls.clear();
  }
  // FrameTime is global: without this reset a test's last frame time would carry into the next
  // test.
  void TearDown() override { FrameTime = 0.0f; }
  // One frame of dt seconds.
  void Frame(float dt) {
    // Update reads FrameTime as the length of the frame that just passed.
    FrameTime = dt;
    catalogue.Update();
  }

  pugi::xml_document doc;
  Recorder delegate;
  JCInAppCatalogue catalogue;
};

// Only exact matches count: " C" with a leading space falls to type 2, as do an empty string and a
// null pointer.
TEST(InAppProduct, TypeLetters) {
  const struct {
    const char* text;
    int32_t type;
  } cases[] = {{"C", 0}, {"c", 0}, {"consumable", 0}, {"N", 1}, {"n", 1}, {"nonconsumable", 1},
               {"S", 2}, {"x", 2}, {"", 2},          {nullptr, 2}, {" C", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(JCInAppProduct::TypeFromText(c.text), c.type) << (c.text ? c.text : "(null)");
  }
}

// Seven products, because the element not named item is skipped. The types follow document order,
// and the untyped item gets 2.
TEST_F(InApp, LoadMakesEveryProductAvailableAsTest) {
  ASSERT_EQ(catalogue.GetProducts().size(), 7u);
  const int32_t types[] = {0, 0, 1, 1, 2, 2, 0};
  for (size_t i = 0; i < catalogue.GetProducts().size(); ++i) {
    const JCInAppProduct& product = *catalogue.GetProducts()[i];
    EXPECT_TRUE(product.available);
    EXPECT_EQ(product.type, types[i]) << product.name;
    EXPECT_EQ(product.price, 0.0);
    EXPECT_EQ(product.priceText, "0");
    // The stored price text stays "0" while GetPriceText reports "TEST".
    EXPECT_EQ(product.GetPriceText(), "TEST");
  }
  EXPECT_EQ(catalogue.FindProduct("skipped"), nullptr);
  // Two products of one name: the first wins.
  ASSERT_NE(catalogue.FindProductCStr("money_small"), nullptr);
  EXPECT_EQ(catalogue.FindProductCStr("money_small")->productId, "money_small");
  // A lookup by id still reaches the second item that reuses the name.
  EXPECT_EQ(catalogue.FindProductById("second_of_the_name")->name, "money_small");
  EXPECT_EQ(catalogue.FindProductCStr(nullptr), nullptr);
}

// The first document carries app_key on its root, which overrides the caller's key. The second has
// none, so the caller's key is used. Either way Load tells the delegate exactly once.
TEST(InAppLoad, DelegateHearsProductsAndRootKeyWins) {
  Recorder delegate;
  for (const char* xml : {"<inapp app_key='from-root'><item name='a' product_id='a'/></inapp>",
                          "<inapp><item name='a' product_id='a'/></inapp>"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    JCInAppCatalogue catalogue;
    catalogue.SetDelegate(&delegate);
    delegate.calls.clear();
    EXPECT_TRUE(catalogue.Load(doc.document_element(), "from-caller", nullptr));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"received"});
    const bool rootHasKey = std::string(xml).find("app_key") != std::string::npos;
    EXPECT_EQ(catalogue.GetWrapper()->GetAppKey(), rootHasKey ? "from-root" : "from-caller");
  }
}

// Without a wrapper, Load still succeeds but no product is available. Purchase is refused, and
// Update must cope with the missing wrapper.
TEST(InAppLoad, WithoutWrapperNothingBecomesAvailable) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<inapp><item name='a' product_id='a'/></inapp>"));
  JCInAppCatalogue catalogue;
  catalogue.SetWrapper(nullptr);
  EXPECT_TRUE(catalogue.Load(doc.document_element(), "", nullptr));
  ASSERT_EQ(catalogue.GetProducts().size(), 1u);
  EXPECT_FALSE(catalogue.GetProducts()[0]->available);
  EXPECT_FALSE(catalogue.Purchase("a"));
  catalogue.Update();
}

TEST_F(InApp, TestPurchaseSucceedsAfterTwoSecondsOfFrameTime) {
  // Frame times that are not fractions of two seconds, and some that are.
  for (float dt : {0.25f, 0.3f, 1.0f / 60.0f, 0.7f}) {
    SCOPED_TRACE(dt);
    delegate.calls.clear();
    ASSERT_TRUE(catalogue.PurchaseCStr("pack_2"));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"started"});
    double elapsed = 0.0;
    while (delegate.calls.size() == 1) {
      Frame(dt);
      elapsed += dt;
      // Stops the loop if the purchase never completes.
      ASSERT_LT(elapsed, 3.0);
    }
    EXPECT_GE(elapsed, 2.0 - 1e-4);  // nothing before 2.0 s
    EXPECT_LT(elapsed, 2.0 + dt + 1e-4);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started", "succeeded pack_2", "finished 0 1"}));
    // Another 200 frames must not repeat the report.
    for (int i = 0; i < 200; ++i) Frame(dt);
    EXPECT_EQ(delegate.calls.size(), 3u);  // reported once
  }
}

// Frames of zero length add no time, so the two seconds are never reached.
TEST_F(InApp, FrozenFrameTimeNeverCompletes) {
  ASSERT_TRUE(catalogue.Purchase("money_big"));
  for (int i = 0; i < 1000; ++i) Frame(0.0f);
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"started"});
}

TEST_F(InApp, SecondPurchaseWhilePendingIsRefusedSilently) {
  ASSERT_TRUE(catalogue.Purchase("money_small"));
  Frame(1.0f);
  EXPECT_FALSE(catalogue.Purchase("money_big"));
  EXPECT_FALSE(catalogue.Purchase("money_small"));
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"started"});  // no failure call closes the freeze
  for (int i = 0; i < 10; ++i) Frame(0.5f);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started", "succeeded money_small", "finished 0 1"}));
  // Idle again: the next purchase goes through.
  ASSERT_TRUE(catalogue.Purchase("money_big"));
  for (int i = 0; i < 4; ++i) Frame(0.5f);
  EXPECT_EQ(delegate.calls.back(), "finished 0 1");
  EXPECT_EQ(delegate.calls[4], "succeeded money_big");
}

// A purchase made from inside OnPurchaseFinished is accepted. The second finish does not buy
// again, because bought has reached 2.
TEST_F(InApp, DelegateMayBuyAgainWhenAPurchaseFinishes) {
  int bought = 0;
  delegate.onFinished = [&] {
    if (++bought < 2) {
      EXPECT_TRUE(catalogue.Purchase("pack_3"));
    }
  };
  ASSERT_TRUE(catalogue.Purchase("pack_2"));
  for (int i = 0; i < 4; ++i) Frame(0.5f);
  EXPECT_EQ(bought, 1);
  // After the first finish, three more 0.5 s frames make 1.5 s, short of two seconds; the next
  // frame completes the second purchase.
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ(bought, 1);  // the second purchase also waits its two seconds
  Frame(0.5f);
  EXPECT_EQ(bought, 2);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started", "succeeded pack_2", "finished 0 1", "started",
                                                      "succeeded pack_3", "finished 0 1"}));
}

// Unknown names, a null name, an unknown id given to the wrapper itself, and a product marked
// unavailable all return false and start no timer, so ten frames produce no calls.
TEST_F(InApp, UnknownOrUnavailableProductsBuyNothing) {
  EXPECT_FALSE(catalogue.Purchase("nothing"));
  EXPECT_FALSE(catalogue.PurchaseCStr(nullptr));
  // The wrapper asked for an id it does not know stays idle and silent.
  EXPECT_FALSE(catalogue.GetWrapper()->Purchase("no_such_id"));
  catalogue.FindProduct("other")->available = false;
  EXPECT_FALSE(catalogue.Purchase("other"));
  for (int i = 0; i < 10; ++i) Frame(0.5f);
  EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(InApp, WithoutDelegateNoTimerAndNoReport) {
  catalogue.SetDelegate(nullptr);
  EXPECT_FALSE(catalogue.Purchase("money_small"));
  // GetWrapper returns the base type; the cast reaches the test wrapper's IsPending.
  auto* wrapper = static_cast<JC_IGP_WRAPPER_TEST*>(catalogue.GetWrapper());
  EXPECT_FALSE(wrapper->IsPending());
  catalogue.SetDelegate(&delegate);
  for (int i = 0; i < 10; ++i) Frame(0.5f);
  EXPECT_TRUE(delegate.calls.empty());
  EXPECT_TRUE(catalogue.Purchase("money_small"));  // not left stuck by the refused one
}

// A catalogue of its own is destroyed while its purchase is pending. The delegate outlives it and
// hears nothing after "started". "received" comes from this catalogue's Load.
TEST_F(InApp, CatalogueDestroyedWhilePending) {
  auto own = std::make_unique<JCInAppCatalogue>();
  own->SetDelegate(&delegate);
  ASSERT_TRUE(own->Load(doc.document_element(), "", nullptr));
  ASSERT_TRUE(own->Purchase("money_small"));
  FrameTime = 1.0f;
  own->Update();
  own.reset();  // the pending timer goes with its wrapper
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"received", "started"}));
}

}  // namespace
}  // namespace QOR
