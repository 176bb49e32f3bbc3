#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/gui/JCWindow.h"
#include "game/screens/gcScreenSupport.h"

namespace QOR {

class JC_GUI_IMAGE;

// Sells the current pack ("pack_purchase"): the pack alone (in-app key 0), a
// bundle (key 1) and everything (key 2), with their prices from the in-app
// catalogue, and a restore of earlier purchases.
class gcWindow_PackBuy : public JCWindow {
 public:
  static constexpr int32_t kButtonClose = 0;
  static constexpr int32_t kButtonRestore = 1;
  static constexpr int32_t kLabelTitle = 4;
  static constexpr int32_t kLabelBundle = 7;

  static std::unique_ptr<JCWindow> Create();

  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnHidden() override;
  void OnButton(int32_t widgetId) override;

  // Buys the current pack's in-app key at that index; nothing without one.
  void Buy(int32_t index);
  void SetPriceLabel(int32_t id, const std::string& key);

  JC_GUI_IMAGE* GetThisImage() const { return thisImage_; }
  JC_GUI_IMAGE* GetBundleImage() const { return bundleImage_; }

 private:
  // The images show what their description names again once the window is
  // hidden, so their textures go with the window's other resources.
  void RestoreImages();

  std::map<std::string, std::string> bundleDescriptions_;
  int32_t thisImageId_ = -1;
  std::map<std::string, std::string> thisImages_;
  int32_t bundleImageId_ = -1;
  std::map<std::string, std::string> bundleImages_;
  std::wstring priceDefault_;
  bool priceDefaultKept_ = false;
  screens::FirstText titleFormat_;
  JC_GUI_IMAGE* thisImage_ = nullptr;
  JC_GUI_IMAGE* bundleImage_ = nullptr;
  std::string thisImageDefault_;
  std::string bundleImageDefault_;
};

}  // namespace QOR
