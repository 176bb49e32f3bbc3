/*
 * Shows the purchase offers for the current pack and starts a purchase or a restore. LoadSettings
 * maps in-app keys to image textures and to bundle description keys. On open, OnOpen reads the
 * current pack's first three in-app keys, switches the two images to the mapped textures, and
 * fills the price, title and bundle labels. OnHidden puts back the textures the images had when
 * first opened. The buy buttons pass their index to Buy.
 */
#include "game/screens/gcWindow_PackBuy.h"

#include <pugixml.hpp>

#include "engine/core/JCText.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/services/JCInAppCatalogue.h"
#include "game/shell/gPackList.h"

namespace QOR {

namespace {
// Index i in both tables goes with in-app key i. For example, button 5 buys key 1, whose price
// goes into label 6.
constexpr int32_t kPriceLabels[3] = {3, 6, 9};
constexpr int32_t kBuyButtons[3] = {2, 5, 8};

// A missing node leaves id at its default. Element children map their "inapp" key to an "image"
// texture, and a repeated key keeps the later image.
void ReadImages(const pugi::xml_node& node, int32_t& id, std::map<std::string, std::string>& images) {
  if (!node) return;
  id = node.attribute("id").as_int(-1);
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    images[child.attribute("inapp").as_string()] = child.attribute("image").as_string();
  }
}

// Gives null unless the widget really is an image, so a wrong id in the settings leaves nothing to
// change instead of casting another widget.
JC_GUI_IMAGE* Image(const JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == kGuiTypeImage ? static_cast<JC_GUI_IMAGE*>(widget) : nullptr;
}

// An empty result means no mapping, and callers then leave the texture as it is.
std::string Find(const std::map<std::string, std::string>& map, const std::string& key) {
  auto found = map.find(key);
  return found == map.end() ? std::string() : found->second;
}
}  // namespace

std::unique_ptr<JCWindow> gcWindow_PackBuy::Create() { return std::make_unique<gcWindow_PackBuy>(); }

void gcWindow_PackBuy::LoadSettings(const pugi::xml_node& settings) {
  for (pugi::xml_node child : settings.child("bundles").children()) {
    if (child.type() != pugi::node_element) continue;
    bundleDescriptions_[child.attribute("inapp").as_string()] = child.attribute("label_desc_key").as_string();
  }
  ReadImages(settings.child("packs_this"), thisImageId_, thisImages_);
  ReadImages(settings.child("packs_bundles"), bundleImageId_, bundleImages_);
}

void gcWindow_PackBuy::OnOpen() {
  const JCGuiTree& tree = GetGuiTree();
  thisImage_ = Image(tree, thisImageId_);
  bundleImage_ = Image(tree, bundleImageId_);
  // The default texture is recorded only while none is kept. Later opens therefore never record a
  // pack texture that is still showing as the default.
  if (thisImage_ && thisImageDefault_.empty()) thisImageDefault_ = thisImage_->GetTextureName();
  if (bundleImage_ && bundleImageDefault_.empty()) bundleImageDefault_ = bundleImage_->GetTextureName();
  gPackList* packs = screens::Packs();
  const gPackInfo* pack = packs ? packs->GetCurrentPack() : nullptr;
  // With fewer than three keys, the images and labels keep whatever they show.
  if (!pack || pack->GetInAppKeys().size() < 3) return;
  const std::vector<std::string>& keys = pack->GetInAppKeys();
  // The images hold their textures while the window's resources are loaded.
  const std::string thisImage = Find(thisImages_, keys[0]);
  const std::string bundleImage = Find(bundleImages_, keys[1]);
  if (thisImage_ && !thisImage.empty()) thisImage_->SetTexture(thisImage);
  if (bundleImage_ && !bundleImage.empty()) bundleImage_->SetTexture(bundleImage);
  for (int i = 0; i < 3; ++i) SetPriceLabel(kPriceLabels[i], keys[i]);
  std::wstring name = screens::Text(pack->GetName());
  // A pack name written on two lines reads as one line in the title.
  ReplaceAllW(name, L"\n", L" ");
  screens::SetLabel(tree, kLabelTitle, screens::FormatText(titleFormat_.Of(tree, kLabelTitle), name));
  screens::SetLabel(tree, kLabelBundle, screens::Text(Find(bundleDescriptions_, keys[1])));
}

void gcWindow_PackBuy::SetPriceLabel(int32_t id, const std::string& key) {
  JC_GUI_WLABEL* label = screens::Label(GetGuiTree(), id);
  if (!label) return;
  // The first label found gives the fallback text once. All three labels then share it whenever a
  // product is missing or unavailable.
  if (!priceDefaultKept_) {
    priceDefault_ = label->GetText();
    priceDefaultKept_ = true;
  }
  const JCInAppProduct* product = JCInAppCatalogue::Instance().FindProduct(key);
  if (product && product->available) {
    const std::string price = product->GetPriceText();
    label->SetTextW(std::wstring(price.begin(), price.end()));
  } else {
    label->SetTextW(priceDefault_);
  }
}

void gcWindow_PackBuy::RestoreImages() {
  if (thisImage_ && !thisImageDefault_.empty()) thisImage_->SetTexture(thisImageDefault_);
  if (bundleImage_ && !bundleImageDefault_.empty()) bundleImage_->SetTexture(bundleImageDefault_);
}

void gcWindow_PackBuy::OnHidden() { RestoreImages(); }

void gcWindow_PackBuy::OnButton(int32_t widgetId) {
  if (widgetId == kButtonClose) {
    screens::Close(GetName());
    return;
  }
  if (widgetId == kButtonRestore) {
    // The window closes right after the restore is started; it does not wait for its result.
    JCInAppCatalogue::Instance().RestorePurchases();
    screens::Close(GetName());
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (widgetId == kBuyButtons[i]) Buy(i);
  }
}

void gcWindow_PackBuy::Buy(int32_t index) {
  gPackList* packs = screens::Packs();
  const gPackInfo* pack = packs ? packs->GetCurrentPack() : nullptr;
  // The index is checked against the pack's key count, because Buy can be called from outside
  // OnButton with any index.
  if (!pack || index < 0 || static_cast<size_t>(index) >= pack->GetInAppKeys().size()) return;
  JCInAppCatalogue::Instance().Purchase(pack->GetInAppKeys()[static_cast<size_t>(index)]);
}

}  // namespace QOR
