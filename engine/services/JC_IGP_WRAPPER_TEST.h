#pragma once

#include <cstdint>
#include <string>

#include "engine/media/bots/JCBotList.h"
#include "engine/services/JC_IGP_WRAPPER_I.h"

namespace QOR {

class JCInAppProduct;

// The store of this game: no network and no money. Every product is available
// at price 0, shown as "TEST", and every purchase succeeds two seconds of frame
// time after it was asked for.
class JC_IGP_WRAPPER_TEST : public JC_IGP_WRAPPER_I {
 public:
  static constexpr float kPurchaseSeconds = 2.0f;  // frame time until a purchase succeeds
  static constexpr const char* kPriceText = "TEST";

  JC_IGP_WRAPPER_TEST() = default;
  JC_IGP_WRAPPER_TEST(const JC_IGP_WRAPPER_TEST&) = delete;
  JC_IGP_WRAPPER_TEST& operator=(const JC_IGP_WRAPPER_TEST&) = delete;

  // Every product available, price 0, display text "TEST"; then the delegate's
  // OnProductsReceived.
  void RequestProducts() override;
  void RestorePurchases() override {}
  // With a delegate and a product of that id, and no purchase running: the
  // product becomes pending, a sleep bot of kPurchaseSeconds starts and the
  // delegate hears OnPurchaseStarted; true. Otherwise nothing at all; false.
  // One purchase at a time: a second one would leave the first unreported and
  // close the game's busy window while the first still runs.
  bool Purchase(const std::string& productId) override;
  // Counts the sleep bot down by the frame time; when it wakes, reports the
  // pending product (OnPurchaseSucceeded, then OnPurchaseFinished (0, 1)).
  void Update() override;

  bool IsPending() const { return pending_ != nullptr; }

 private:
  // Reports the pending purchase; the wrapper is idle before the delegate hears
  // of it, so the delegate may start the next purchase from its answer.
  void OnPurchaseTimer();

  JCInAppProduct* pending_ = nullptr;  // a record of the catalogue; null when idle
  JCBotList bots_;
  // Written 1 by the sleep bot when it wakes, read after the bot pass, so the
  // report runs outside the pass: whatever the delegate does then cannot reach
  // into a bot list that is being walked.
  uint32_t timerFired_ = 0;
};

}  // namespace QOR
