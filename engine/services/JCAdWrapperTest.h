#pragma once

#include "engine/services/JIAdWrapper.h"

namespace QOR {

class JCAdManager;

// The only advert wrapper of this program: it refuses its initialisation, so
// the manager keeps no network and the game runs without adverts.
class JCAdWrapperTest : public JIAdWrapper {
 public:
  explicit JCAdWrapperTest(JCAdManager* manager) : manager_(manager) {}

  bool Init(const JCPropertyMap&) override { return false; }
  void ShowOfferwall() override {}
  void ShowAd(int, const std::string&) override {}
  void ShowLoadedAd(int, int) override {}
  void HideAd(int, const std::string&) override {}
  void Slot6() override {}
  void Slot7(const std::string&) override {}
  void ShowOffer(const std::string&) override {}

  JCAdManager* GetManager() const { return manager_; }

 private:
  JCAdManager* manager_ = nullptr;  // not owned
};

}  // namespace QOR
