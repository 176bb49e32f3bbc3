/*
 * Implements the offer-wall window. Networks queue in arrival order through AddNetwork, and the
 * offer button is enabled only while the queue holds one. The offer button shows the front
 * network's offer and drops it. The wall button shows the wall of a fixed network. Both close the
 * window afterwards.
 */
#include "game/screens/gcWindow_Offerwall.h"

#include "engine/services/JCAdManager.h"
#include "game/screens/gcScreenSupport.h"

namespace QOR {

std::unique_ptr<JCWindow> gcWindow_Offerwall::Create() { return std::make_unique<gcWindow_Offerwall>(); }

void gcWindow_Offerwall::OnOpen() { screens::SetEnabled(GetGuiTree(), kButtonOffer, !networks_.empty()); }

void gcWindow_Offerwall::OnButton(int32_t widgetId) {
  switch (widgetId) {
    case kButtonClose:
      screens::Close(GetName());
      break;
    case kButtonWall:
      JCAdManager::Instance().ShowOfferwall(kWallNetwork);
      screens::Close(GetName());
      break;
    case kButtonOffer:
      // The button may still be pressed in the frame its last network went.
      if (networks_.empty()) break;
      // With networks [5, 7] queued, this shows network 5's offer and leaves [7].
      JCAdManager::Instance().ShowOffer(networks_.front(), "ALL");
      networks_.erase(networks_.begin());
      screens::Close(GetName());
      break;
    default:
      break;
  }
}

void gcWindow_Offerwall::AddNetwork(int32_t id) {
  networks_.push_back(id);
  // The button is enabled at once so an already open window offers the new network; a repeated id
  // is queued again.
  screens::SetEnabled(GetGuiTree(), kButtonOffer, true);
}

}  // namespace QOR
