/*
 * Simulates a store with one pending purchase at a time. Purchase records the product and arms a
 * sleep bot. Update advances the bots each frame and, once the bot has set timerFired_,
 * OnPurchaseTimer reports success.
 */
#include "engine/services/JC_IGP_WRAPPER_TEST.h"

#include "engine/media/bots/JCBotFactories.h"
#include "engine/services/JCInAppCatalogue.h"

namespace QOR {

void JC_IGP_WRAPPER_TEST::RequestProducts() {
  if (!catalogue_) return;
  for (const auto& product : catalogue_->GetProducts()) {
    product->available = true;
    product->SetPrice(0.0);
    product->priceDisplay = kPriceText;
  }
  if (JC_IGP_DELEGATE* delegate = catalogue_->GetDelegate()) delegate->OnProductsReceived();
}

bool JC_IGP_WRAPPER_TEST::Purchase(const std::string& productId) {
  if (pending_ || !catalogue_) return false;
  JCInAppProduct* product = catalogue_->FindProductById(productId);
  JC_IGP_DELEGATE* delegate = catalogue_->GetDelegate();
  if (!product || !delegate) return false;
  pending_ = product;
  // Reset before the bot is added, so a leftover flag cannot report the new purchase on the next
  // frame.
  timerFired_ = 0;
  bots_.Add(CreateBotSleep(&timerFired_, nullptr, kPurchaseSeconds, 1));
  delegate->OnPurchaseStarted();
  return true;
}

void JC_IGP_WRAPPER_TEST::Update() {
  bots_.Update();
  if (!timerFired_) return;
  // Lowered before the report, so a purchase started from the delegate's answer begins with the
  // flag down.
  timerFired_ = 0;
  OnPurchaseTimer();
}

void JC_IGP_WRAPPER_TEST::OnPurchaseTimer() {
  JCInAppProduct* product = pending_;
  pending_ = nullptr;
  JC_IGP_DELEGATE* delegate = catalogue_ ? catalogue_->GetDelegate() : nullptr;
  if (!product || !delegate) return;
  delegate->OnPurchaseSucceeded(product);
  delegate->OnPurchaseFinished(0, 1);
}

}  // namespace QOR
