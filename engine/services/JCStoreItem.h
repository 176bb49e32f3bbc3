#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCPropertyMap.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// One offer of the shop, read from an "item" element of "shop_items.xml": what
// it costs in in-game money, which in-app product sells it, what it gives and
// how often it can be bought. Items may nest (an offer that groups further
// offers, such as the steps of one upgrade).
class JCStoreItem : public JCPropertyMap {
 public:
  // Property keys, each read from the XML attribute of the same name but "inapp"
  // (attribute "InAppKey").
  static constexpr const char* kKeyName = "name";
  static constexpr const char* kKeyPrice = "price";
  static constexpr const char* kKeyAnnotation = "annotation";
  static constexpr const char* kKeyImage = "image";
  static constexpr const char* kKeyInApp = "inapp";
  static constexpr const char* kKeyValue = "value";
  static constexpr const char* kKeyEndless = "endless";
  static constexpr const char* kAttrInApp = "InAppKey";
  static constexpr const char* kNodeItem = "item";
  // Items nested deeper than this are not read: a hostile file cannot make the
  // reading or the search recurse without bound.
  static constexpr int kMaxDepth = 32;

  // Reads the attributes (a missing one stores the empty text; "endless" is a
  // bool, false when missing), then, from the element's first child "item" on,
  // that child and every following sibling element as a nested item.
  explicit JCStoreItem(const pugi::xml_node& node, int depth = 0);
  ~JCStoreItem() override = default;
  JCStoreItem(const JCStoreItem&) = delete;
  JCStoreItem& operator=(const JCStoreItem&) = delete;

  const std::string& GetName() const { return Get(kKeyName).GetText(); }
  const std::string& GetAnnotation() const { return Get(kKeyAnnotation).GetText(); }
  const std::string& GetImage() const { return Get(kKeyImage).GetText(); }
  // Empty for an item bought with in-game money.
  const std::string& GetInAppKey() const { return Get(kKeyInApp).GetText(); }
  int32_t GetPrice() const { return Get(kKeyPrice).GetInt(); }
  int32_t GetValue() const { return Get(kKeyValue).GetInt(); }
  bool IsEndless() const { return Get(kKeyEndless).GetBool(); }

  // The item named `name` that may still be bought when `count` of it are held
  // (-1: any whose value is not negative), searched depth first: this item when
  // the name matches and it is endless or its value is above count, else the
  // first answer among the nested items; null when none qualifies.
  const JCStoreItem* FindAvailable(const std::string& name, int32_t count) const;

  const std::vector<std::unique_ptr<JCStoreItem>>& GetItems() const { return items_; }

 private:
  std::vector<std::unique_ptr<JCStoreItem>> items_;  // nested, in document order
};

}  // namespace QOR
