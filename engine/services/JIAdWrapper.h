#pragma once

#include <string>

namespace QOR {

class JCPropertyMap;

// One advertising network behind the advert manager. Kinds and places are the
// game's own words for what to show and where.
class JIAdWrapper {
 public:
  virtual ~JIAdWrapper() = default;
  // The network's settings from the advert file; false: the network cannot be
  // used, and the manager deletes the wrapper at once.
  virtual bool Init(const JCPropertyMap& settings) = 0;
  virtual void ShowOfferwall() = 0;
  virtual void ShowAd(int kind, const std::string& place) = 0;
  virtual void ShowLoadedAd(int kind, int argument) = 0;
  virtual void HideAd(int kind, const std::string& place) = 0;
  virtual void Slot6() = 0;
  virtual void Slot7(const std::string& text) = 0;
  virtual void ShowOffer(const std::string& text) = 0;
};

}  // namespace QOR
