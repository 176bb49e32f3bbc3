/*
 * Reads in-app products from the "item" elements and routes store actions to the catalogue's
 * wrapper. Load appends the products, then initialises the wrapper with the catalogue itself, and
 * requests products only once Init succeeds. Purchases look a product up by name and forward its
 * product id.
 */
#include "engine/services/JCInAppCatalogue.h"

#include <pugixml.hpp>

#include <locale>
#include <sstream>

#include "engine/services/JC_IGP_WRAPPER_TEST.h"

namespace QOR {

int32_t JCInAppProduct::TypeFromText(const char* text) {
  // Only the first letter counts: "cat" gives 0, while null or empty text gives 2.
  switch (text ? text[0] : '\0') {
    case 'C':
    case 'c':
      return 0;
    case 'N':
    case 'n':
      return 1;
    default:
      return 2;
  }
}

void JCInAppProduct::SetPrice(double value) {
  price = value;
  std::ostringstream out;
  // The classic locale keeps '.' as the decimal point whatever the global locale is. The default
  // precision is 6 digits, so 1234567.0 becomes "1.23457e+06".
  out.imbue(std::locale::classic());
  out << value;
  priceText = out.str();
}

// The window handle is ignored and the result is always true.
bool JC_IGP_WRAPPER_I::Init(const std::string& appKey, void*, JCInAppCatalogue* catalogue) {
  appKey_ = appKey;
  catalogue_ = catalogue;
  return true;
}

JCInAppCatalogue& JCInAppCatalogue::Instance() {
  static JCInAppCatalogue catalogue;
  return catalogue;
}

// Starts with the test wrapper, so Load and purchases run without a store.
JCInAppCatalogue::JCInAppCatalogue() : wrapper_(std::make_unique<JC_IGP_WRAPPER_TEST>()) {}

JCInAppCatalogue::~JCInAppCatalogue() = default;

// The previous wrapper is destroyed when it is replaced.
void JCInAppCatalogue::SetWrapper(std::unique_ptr<JC_IGP_WRAPPER_I> wrapper) { wrapper_ = std::move(wrapper); }

bool JCInAppCatalogue::Load(const pugi::xml_node& root, const std::string& appKey, void* windowHandle) {
  // An empty root adds no products but still initialises the wrapper; its missing attribute makes
  // the appKey argument the one used.
  if (!root.empty()) {
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
      // Only children named exactly "item" are read.
      if (child.type() != pugi::node_element || std::string(child.name()) != kNodeItem) continue;
      auto product = std::make_unique<JCInAppProduct>();
      product->type = JCInAppProduct::TypeFromText(child.attribute(kAttrType).value());
      product->name = child.attribute(kAttrName).value();
      product->productId = child.attribute(kAttrProductId).value();
      // Products are appended, so loading twice duplicates them, and the lookups return the first
      // match.
      products_.push_back(std::move(product));
    }
  }
  if (!wrapper_) return true;
  const pugi::xml_attribute rootKey = root.attribute(kAttrAppKey);
  const bool ready = wrapper_->Init(rootKey ? std::string(rootKey.value()) : appKey, windowHandle, this);
  if (ready) wrapper_->RequestProducts();
  return ready;
}

JCInAppProduct* JCInAppCatalogue::FindProduct(const std::string& name) const {
  for (const auto& product : products_) {
    if (product->name == name) return product.get();
  }
  return nullptr;
}

JCInAppProduct* JCInAppCatalogue::FindProductCStr(const char* name) const {
  return name ? FindProduct(std::string(name)) : nullptr;
}

JCInAppProduct* JCInAppCatalogue::FindProductById(const std::string& productId) const {
  for (const auto& product : products_) {
    if (product->productId == productId) return product.get();
  }
  return nullptr;
}

bool JCInAppCatalogue::Purchase(const std::string& name) {
  const JCInAppProduct* product = FindProduct(name);
  // Availability is checked before the wrapper sees the request, so a product the store has not
  // confirmed is never bought.
  if (!product || !product->available || !wrapper_) return false;
  return wrapper_->Purchase(product->productId);
}

bool JCInAppCatalogue::PurchaseCStr(const char* name) { return name ? Purchase(std::string(name)) : false; }

void JCInAppCatalogue::RestorePurchases() {
  if (wrapper_) wrapper_->RestorePurchases();
}

void JCInAppCatalogue::Update() {
  if (wrapper_) wrapper_->Update();
}

}  // namespace QOR
