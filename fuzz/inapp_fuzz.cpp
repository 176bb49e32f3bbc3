// The in-app product file read into a catalogue with the test store, then a
// purchase of every product (the store refuses all but one at a time) and
// enough frames for each started purchase to finish.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCCallback.h"
#include "engine/services/JCInAppCatalogue.h"
#include "fuzz/FuzzSupport.h"

namespace {

class Delegate : public QOR::JC_IGP_DELEGATE {
 public:
  void OnProductsReceived() override {}
  void OnPurchaseStarted() override {}
  void OnPurchaseFinished(int, int) override {}
  void OnPurchaseSucceeded(QOR::JCInAppProduct* product) override {
    if (product) product->GetPriceText();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  Delegate delegate;
  QOR::JCInAppCatalogue catalogue;
  catalogue.SetDelegate(&delegate);
  catalogue.Load(document.document_element(), "key", nullptr);
  QOR::FrameTime = 0.5f;
  int bought = 0;
  for (const auto& product : catalogue.GetProducts()) {
    if (++bought > 64) break;
    catalogue.FindProductById(product->productId);
    if (catalogue.Purchase(product->name)) {
      for (int i = 0; i < 5; ++i) catalogue.Update();
    }
  }
  QOR::FrameTime = 0.0f;
  return 0;
}
