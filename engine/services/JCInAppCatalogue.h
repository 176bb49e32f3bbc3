#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/JC_IGP_DELEGATE.h"
#include "engine/services/JC_IGP_WRAPPER_I.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// One product that can be bought with real money, from an "item" element of the
// in-app file.
class JCInAppProduct {
 public:
  // Type letters of the "type" attribute: C or c, N or n, anything else.
  static int32_t TypeFromText(const char* text);

  // A copy of the price as the shop shows it.
  std::string GetPriceText() const { return priceDisplay; }
  // The number and its text (standard stream formatting).
  void SetPrice(double value);

  bool available = false;  // set by the wrapper once the store confirms the product
  int32_t type = 2;        // 0 'C', 1 'N', 2 anything else; kept for a real store
  std::string name;        // the name the game and the store items use
  std::string productId;   // the id the store knows
  std::string priceDisplay;
  std::string priceText;
  double price = 0.0;
};

// The process-wide list of in-app products and the purchase flow: it reads the
// products, hands purchases to its wrapper and lets the wrapper report to one
// delegate. Loaded on the loader thread; purchases, updates and their reports
// run on the main thread.
class JCInAppCatalogue {
 public:
  static constexpr const char* kNodeItem = "item";
  static constexpr const char* kAttrType = "type";
  static constexpr const char* kAttrName = "name";
  static constexpr const char* kAttrProductId = "product_id";
  static constexpr const char* kAttrAppKey = "app_key";

  // The one catalogue of the game, made on first use.
  static JCInAppCatalogue& Instance();

  // An empty catalogue with the test wrapper.
  JCInAppCatalogue();
  ~JCInAppCatalogue();
  JCInAppCatalogue(const JCInAppCatalogue&) = delete;
  JCInAppCatalogue& operator=(const JCInAppCatalogue&) = delete;

  void SetDelegate(JC_IGP_DELEGATE* delegate) { delegate_ = delegate; }
  JC_IGP_DELEGATE* GetDelegate() const { return delegate_; }
  // Replaces the wrapper (null: none); the catalogue owns it.
  void SetWrapper(std::unique_ptr<JC_IGP_WRAPPER_I> wrapper);
  JC_IGP_WRAPPER_I* GetWrapper() const { return wrapper_.get(); }

  // Appends a product for every child "item" of the root (nothing for an empty
  // root), then initialises the wrapper with the root's "app_key" when it has
  // one, else with appKey, and on success asks it for the products. The
  // wrapper's Init answer; true without a wrapper.
  bool Load(const pugi::xml_node& root, const std::string& appKey, void* windowHandle);

  // The first product of that name (or product id), or null.
  JCInAppProduct* FindProduct(const std::string& name) const;
  JCInAppProduct* FindProductCStr(const char* name) const;
  JCInAppProduct* FindProductById(const std::string& productId) const;

  // Buys the product of that name through the wrapper. True when the purchase
  // started; false for an unknown or unavailable product, and when the wrapper
  // refused it (another purchase still running): then no delegate call is made.
  bool Purchase(const std::string& name);
  bool PurchaseCStr(const char* name);
  void RestorePurchases();
  // The frame tick, forwarded to the wrapper.
  void Update();

  const std::vector<std::unique_ptr<JCInAppProduct>>& GetProducts() const { return products_; }

 private:
  // Owned one by one: the wrapper keeps a pointer to a pending product while
  // later loads append.
  std::vector<std::unique_ptr<JCInAppProduct>> products_;
  JC_IGP_DELEGATE* delegate_ = nullptr;  // not owned
  std::unique_ptr<JC_IGP_WRAPPER_I> wrapper_;
};

}  // namespace QOR
