#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/services/JIAdDelegate.h"
#include "engine/services/JIAdWrapper.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCPropertyMap;

// The process-wide manager of advertising networks: one wrapper per network of
// the edition's advert file whose initialisation succeeds, and the game's
// requests forwarded to them by network id. Loaded on the loader thread;
// requests run on the main thread.
class JCAdManager {
 public:
  // Network ids: 0..11 the named networks, kAllNetworks only as the target of
  // a request, kUnknownNetwork any name not in the table.
  static constexpr int32_t kNetworkCount = 12;
  static constexpr int32_t kAllNetworks = 12;
  static constexpr int32_t kUnknownNetwork = 13;
  static constexpr const char* kKeyName = "name";

  // The one manager of the game, made on first use.
  static JCAdManager& Instance();

  JCAdManager() = default;
  virtual ~JCAdManager() = default;
  JCAdManager(const JCAdManager&) = delete;
  JCAdManager& operator=(const JCAdManager&) = delete;

  // The id of a network name (exact), kUnknownNetwork when none has it.
  static int32_t NetworkIdFromName(const std::string& name);
  // The order in which a request for every network reaches them.
  static const int32_t* DefaultOrder(int32_t* count);

  void SetDelegate(JIAdDelegate* delegate) { delegate_ = delegate; }
  JIAdDelegate* GetDelegate() const { return delegate_; }

  // Every child element of the root, read as key/value settings, becomes a
  // network (AddNetwork). True.
  bool Load(const pugi::xml_node& root);
  // Makes the wrapper of the network named by the settings' "name", unless one
  // is kept already, and keeps it when its Init accepts the settings.
  void AddNetwork(const JCPropertyMap& settings);
  // A new wrapper for a named network (0..11); null for any other id.
  virtual std::unique_ptr<JIAdWrapper> CreateWrapper(int32_t id);

  // Keeps `wrapper` as the network's in place of any kept one (null drops the
  // network): a wrapper made elsewhere than CreateWrapper, such as a test's.
  void SetWrapper(int32_t id, std::unique_ptr<JIAdWrapper> wrapper);
  JIAdWrapper* FindWrapper(int32_t id) const;
  bool HasNetwork(int32_t id) const { return FindWrapper(id) != nullptr; }

  // True when the network exists (and was asked).
  bool ShowAd(int32_t id, int kind, const std::string& place);
  // kAllNetworks: every kept network in the default order.
  void HideAds(int32_t id, int kind, const std::string& place);
  void ShowLoadedAd(int32_t id, int kind, int argument);
  void ShowOfferwall(int32_t id);
  void Slot6(int32_t id);
  void Slot7(int32_t id, const std::string& text);
  void ShowOffer(int32_t id, const std::string& text);

 private:
  std::map<int32_t, std::unique_ptr<JIAdWrapper>> wrappers_;
  JIAdDelegate* delegate_ = nullptr;  // not owned
};

}  // namespace QOR
