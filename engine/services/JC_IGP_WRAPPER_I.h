#pragma once

#include <string>

namespace QOR {

class JCInAppCatalogue;

// The store behind the in-app catalogue: it confirms products and prices and
// carries out purchases, reporting to the catalogue's delegate.
class JC_IGP_WRAPPER_I {
 public:
  virtual ~JC_IGP_WRAPPER_I() = default;

  // Keeps the app key and the catalogue; the window handle is not needed here.
  // True when the store can be used.
  virtual bool Init(const std::string& appKey, void* windowHandle, JCInAppCatalogue* catalogue);
  // Asks the store for the catalogue's products.
  virtual void RequestProducts() = 0;
  virtual void RestorePurchases() = 0;
  // Buys the product with that id. True when the purchase started, and then
  // the delegate hears it start and finish exactly once; false when it did
  // not start (unknown product, no delegate, another purchase still running),
  // and then the delegate hears nothing.
  virtual bool Purchase(const std::string& productId) = 0;
  // Once per frame, on the main thread.
  virtual void Update() = 0;

  const std::string& GetAppKey() const { return appKey_; }
  JCInAppCatalogue* GetCatalogue() const { return catalogue_; }

 protected:
  JCInAppCatalogue* catalogue_ = nullptr;  // not owned; the catalogue owns the wrapper
  std::string appKey_;
};

}  // namespace QOR
