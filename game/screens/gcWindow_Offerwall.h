/*
 * Declares the offer-wall window, its widget ids and its queue of network ids waiting to show an
 * offer.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/JCWindow.h"
#include "game/shell/gcManagers.h"

namespace QOR {

// The advert networks' offer walls ("offerwall").
class gcWindow_Offerwall : public JCWindow, public gcIOfferwall {
 public:
  // Widget ids in the window's GUI that OnOpen and OnButton compare against.
  static constexpr int32_t kButtonClose = 1;
  static constexpr int32_t kButtonWall = 2;
  static constexpr int32_t kButtonOffer = 3;
  // The network whose offer wall the wall button shows.
  static constexpr int32_t kWallNetwork = 9;

  static std::unique_ptr<JCWindow> Create();
  void OnOpen() override;
  void OnButton(int32_t widgetId) override;
  void AddNetwork(int32_t id) override;
  const std::vector<int32_t>& GetNetworks() const { return networks_; }

 private:
  // Networks in arrival order; the offer button uses and removes the front one.
  std::vector<int32_t> networks_;
};

}  // namespace QOR
