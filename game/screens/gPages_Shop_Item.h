#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/JCPagesItem.h"

namespace QOR {

class JCStoreItem;

// One offer on the shop's pages: the store item named by "type" with its
// text, picture and price, and a buy button (widget 1) that shows whether the
// player can buy it now.
class gPages_Shop_Item : public JCPagesItem {
 public:
  static constexpr int32_t kButtonBuy = 1;
  static constexpr int32_t kLabelName = 2;
  static constexpr int32_t kLabelAnnotation = 3;
  static constexpr int32_t kLabelPrice = 4;
  static constexpr int32_t kImage = 5;
  static constexpr int32_t kWidgetMissing = 6;

  gPages_Shop_Item(const pugi::xml_node& node, const JCStringTable* strings);

  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;
  void LoadResources() override;
  void ReleaseResources() override;
  int32_t OnPointerDown() override;
  int32_t OnPointerUp() override;
  void Refresh() override;

  const std::string& GetType() const { return type_; }
  const std::wstring& GetAnnotation() const { return annotation_; }
  const std::string& GetImage() const { return image_; }
  const std::wstring& GetPriceText() const { return priceText_; }
  const JCStoreItem* GetStoreItem() const { return storeItem_; }
  bool IsGameplayOnly() const { return gameplayOnly_; }
  const std::string& GetButtonSound() const { return buttonSound_; }

 private:
  void Display();

  std::wstring defaultAnnotation_;
  std::string defaultImage_;
  std::string type_;
  std::wstring annotation_;
  std::string image_;
  std::wstring priceText_;
  JCStoreItem* storeItem_ = nullptr;  // the game controller's
  bool loaded_ = false;
  bool gameplayOnly_ = false;
  std::string buttonSound_;
};

}  // namespace QOR
