/*
 * Keeps one advert wrapper per network id and forwards the game's requests to it. Load turns each
 * element of the advert file into a property map. AddNetwork resolves the map's name to an id,
 * asks CreateWrapper for a wrapper and keeps it only if its Init accepts the settings. Here
 * CreateWrapper always makes a JCAdWrapperTest, whose Init refuses, so a network is kept only when
 * SetWrapper installs one. Each request looks its id up in wrappers_ and does nothing for an
 * absent network.
 */
#include "engine/services/JCAdManager.h"

#include <pugixml.hpp>

#include <iterator>

#include "engine/core/JCPropertyMap.h"
#include "engine/services/JCAdWrapperTest.h"

namespace QOR {
namespace {

// Names of networks 0..11, by id.
constexpr const char* kNetworkNames[JCAdManager::kNetworkCount] = {
    "iad",   "iad_fs",      "admob",           "chartboost", "adbuddiz", "adcolony",
    "house", "flurry",      "millennialmedia", "sponsorpay", "tapjoy",   "unityads"};

// The order used for kAllNetworks requests: each id from 0 to 11 appears exactly once, with 2
// placed after 10.
constexpr int32_t kDefaultOrder[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 2, 11};

}  // namespace

JCAdManager& JCAdManager::Instance() {
  // A function-local static is built on the first call, with initialisation synchronised since
  // C++11, and lives until the process exits.
  static JCAdManager manager;
  return manager;
}

int32_t JCAdManager::NetworkIdFromName(const std::string& name) {
  // The search is linear and case-sensitive, so "AdMob" gives kUnknownNetwork.
  for (int32_t id = 0; id < kNetworkCount; ++id) {
    if (name == kNetworkNames[id]) return id;
  }
  return kUnknownNetwork;
}

const int32_t* JCAdManager::DefaultOrder(int32_t* count) {
  // The count is optional; a null pointer skips it. The array holds 12 entries.
  if (count) *count = static_cast<int32_t>(std::size(kDefaultOrder));
  return kDefaultOrder;
}

bool JCAdManager::Load(const pugi::xml_node& root) {
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    JCPropertyMap settings;
    settings.LoadFromXml(child);
    AddNetwork(settings);
  }
  // Always true, even when no network was kept.
  return true;
}

void JCAdManager::AddNetwork(const JCPropertyMap& settings) {
  const int32_t id = NetworkIdFromName(settings.Get(kKeyName).GetText());
  // For a duplicate name the first kept wrapper wins. Unknown names map to 13, for which
  // CreateWrapper returns null.
  if (wrappers_.count(id) != 0) return;
  std::unique_ptr<JIAdWrapper> wrapper = CreateWrapper(id);
  // A refused wrapper is destroyed when it leaves scope.
  if (wrapper && wrapper->Init(settings)) wrappers_[id] = std::move(wrapper);
}

std::unique_ptr<JIAdWrapper> JCAdManager::CreateWrapper(int32_t id) {
  // Rejects negative ids, kAllNetworks and kUnknownNetwork.
  if (id < 0 || id >= kNetworkCount) return nullptr;
  return std::make_unique<JCAdWrapperTest>(this);
}

void JCAdManager::SetWrapper(int32_t id, std::unique_ptr<JIAdWrapper> wrapper) {
  if (wrapper) {
    // Replacing a wrapper destroys the previous one.
    wrappers_[id] = std::move(wrapper);
  } else {
    wrappers_.erase(id);
  }
}

JIAdWrapper* JCAdManager::FindWrapper(int32_t id) const {
  const auto found = wrappers_.find(id);
  return found == wrappers_.end() ? nullptr : found->second.get();
}

bool JCAdManager::ShowAd(int32_t id, int kind, const std::string& place) {
  JIAdWrapper* wrapper = FindWrapper(id);
  if (!wrapper) return false;
  // Whether the wrapper actually showed the ad is not reported back.
  wrapper->ShowAd(kind, place);
  return true;
}

void JCAdManager::HideAds(int32_t id, int kind, const std::string& place) {
  // A request for a single id that has no wrapper is ignored.
  if (id != kAllNetworks) {
    if (JIAdWrapper* wrapper = FindWrapper(id)) wrapper->HideAd(kind, place);
    return;
  }
  // Walks the default order, so only ids 0 to 11 are reached.
  for (int32_t network : kDefaultOrder) {
    if (JIAdWrapper* wrapper = FindWrapper(network)) wrapper->HideAd(kind, place);
  }
}

void JCAdManager::ShowLoadedAd(int32_t id, int kind, int argument) {
  if (JIAdWrapper* wrapper = FindWrapper(id)) wrapper->ShowLoadedAd(kind, argument);
}

void JCAdManager::ShowOfferwall(int32_t id) {
  if (JIAdWrapper* wrapper = FindWrapper(id)) wrapper->ShowOfferwall();
}

void JCAdManager::Slot6(int32_t id) {
  if (JIAdWrapper* wrapper = FindWrapper(id)) wrapper->Slot6();
}

void JCAdManager::Slot7(int32_t id, const std::string& text) {
  if (JIAdWrapper* wrapper = FindWrapper(id)) wrapper->Slot7(text);
}

void JCAdManager::ShowOffer(int32_t id, const std::string& text) {
  if (JIAdWrapper* wrapper = FindWrapper(id)) wrapper->ShowOffer(text);
}

}  // namespace QOR
