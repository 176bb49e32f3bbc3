#pragma once

namespace QOR {

class JCInAppProduct;

// What the game hears of in-app purchases (the game controller implements it).
// The catalogue does not own its delegate, and nobody deletes one through this
// interface.
class JC_IGP_DELEGATE {
 public:
  // The store answered the product request: availability and prices are set.
  virtual void OnProductsReceived() = 0;
  // A purchase began; exactly one OnPurchaseFinished follows.
  virtual void OnPurchaseStarted() = 0;
  // The purchase ended; (0, 1) after a success.
  virtual void OnPurchaseFinished(int status, int result) = 0;
  // The product was bought; comes just before OnPurchaseFinished.
  virtual void OnPurchaseSucceeded(JCInAppProduct* product) = 0;

 protected:
  ~JC_IGP_DELEGATE() = default;
};

}  // namespace QOR
