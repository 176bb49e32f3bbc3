/*
 * Fills one shop offer from the game's store item named by the node's "type" and keeps its buy
 * button's frame in step with whether the offer can be bought. The constructor keeps the layout's
 * own annotation and image as fallbacks. LoadResources loads once and refreshes, and a kMsgRefresh
 * message refreshes too. Refresh looks up the store item and works out the price text and button
 * frame from the in-app catalogue or the player's money. Display then writes the name, annotation,
 * price and image to the widgets.
 */
#include "game/screens/gPages_Shop_Item.h"

#include <pugixml.hpp>

#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCStoreItem.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
constexpr int kEasy = 0;

JC_GUI_IMAGE* Image(const JCGuiTree* tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree ? tree->FindById(id) : nullptr;
  // The widget is cast only after its type check, so a widget of another kind at that id gives
  // null.
  return widget && widget->GetType() == kGuiTypeImage ? static_cast<JC_GUI_IMAGE*>(widget) : nullptr;
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }
}  // namespace

gPages_Shop_Item::gPages_Shop_Item(const pugi::xml_node& node, const JCStringTable* strings) {
  Load(node, strings);
  type_ = node.attribute("type").as_string();
  gameplayOnly_ = node.attribute("gameplayonly").as_bool(false);
  buttonSound_ = node.attribute("button_sound").as_string();
  if (tree_) {
    // Read before any Refresh, these are the layout's own text and texture, shown when the store
    // has no such item.
    if (JC_GUI_WLABEL* label = screens::Label(*tree_, kLabelAnnotation)) defaultAnnotation_ = label->GetText();
    if (JC_GUI_IMAGE* image = Image(tree_.get(), kImage)) defaultImage_ = image->GetTextureName();
  }
}

int32_t gPages_Shop_Item::OnMessage(int32_t message, float a, float b, float c, void* d) {
  if (message == kMsgRefresh) {
    Refresh();
    return 1;
  }
  return JCPagesItem::OnMessage(message, a, b, c, d);
}

void gPages_Shop_Item::LoadResources() {
  // loaded_ turns a second load or release in a row into nothing, so the base never loads or
  // releases twice.
  if (loaded_) return;
  JCPagesItem::LoadResources();
  loaded_ = true;
  Refresh();
}

void gPages_Shop_Item::ReleaseResources() {
  if (!loaded_) return;
  JCPagesItem::ReleaseResources();
  loaded_ = false;
}

int32_t gPages_Shop_Item::OnPointerDown() {
  if (tree_ && tree_->OnPointerDown()) return -109;
  return 0;
}

int32_t gPages_Shop_Item::OnPointerUp() {
  if (!tree_) return 0;
  const JS_GUI_EVENT* event = tree_->OnPointerUp();
  // Only a click on the buy button counts; any other event from the tree gives 0 and plays no
  // sound.
  if (!event || event->id != kButtonBuy || event->kind != kGuiClick) return 0;
  if (!buttonSound_.empty()) screens::PlaySound(buttonSound_);
  return -109;
}

void gPages_Shop_Item::Refresh() {
  if (!tree_) return;
  // Hidden first, so the missing marker shows only when the lookup below fails.
  screens::SetVisible(*tree_, kWidgetMissing, false);
  gcIGame* game = screens::Game();
  storeItem_ = game ? game->FindStoreItem(type_) : nullptr;
  JC_GUI_BUTTON5* button = screens::Button(*tree_, kButtonBuy);
  // Without a store item, the defaults are shown, the price is blank, the button is disabled and
  // the missing marker is visible.
  if (!storeItem_) {
    annotation_ = defaultAnnotation_;
    image_ = defaultImage_;
    priceText_.clear();
    if (button) button->ShowDisabledFrame();
    screens::SetVisible(*tree_, kWidgetMissing, true);
    Display();
    return;
  }
  annotation_ = screens::Text(storeItem_->GetAnnotation());
  // The store price stands as the text until an available in-app product replaces it.
  priceText_ = std::to_wstring(storeItem_->GetPrice());
  image_ = storeItem_->GetImage();
  const std::string& key = storeItem_->GetInAppKey();
  gPlayer_Solitaire* player = screens::Player();
  // While the product is unknown or unavailable, the button is disabled and the price reads as
  // loading.
  if (gcGlobals::Instance().HasInApp() && !key.empty()) {
    const JCInAppProduct* product = JCInAppCatalogue::Instance().FindProductCStr(key.c_str());
    if (product && product->available) {
      priceText_ = Widen(product->GetPriceText());
      bool normal = true;
      // rfind at position 0 tests whether type_ begins with "pack_".
      if (type_.rfind("pack_", 0) == 0) {
        // A pack offer is spent once every pack it sells is open in easy.
        normal = false;
        gPackList* packs = screens::Packs();
        for (gPackInfo* pack : packs ? packs->FindPacksByInAppKey(key) : std::vector<gPackInfo*>()) {
          // A single pack without easy progress, or no player at all, keeps the offer buyable; if
          // the key finds no packs, the button stays disabled.
          if (!player || !player->FindPackProgress(pack->GetName(), kEasy)) normal = true;
        }
      }
      if (button) normal ? button->ShowNormalFrame() : button->ShowDisabledFrame();
    } else {
      priceText_ = screens::Text("loading_txt_loading");
      if (button) button->ShowDisabledFrame();
    }
  } else if (key.empty()) {
    const int money = player ? player->GetCounter(counter::kMoney) : 0;
    if (button) storeItem_->GetPrice() <= money ? button->ShowNormalFrame() : button->ShowDisabledFrame();
  }
  // A frame shown afresh forgets the pointer standing on the button, and a
  // page item's buttons get no hover test of their own each frame: without
  // this pass a second click at the same place would wait for a pointer move.
  tree_->OnPointerMove();
  Display();
}

void gPages_Shop_Item::Display() {
  if (!tree_) return;
  screens::SetLabel(*tree_, kLabelName, screens::Text(type_));
  std::wstring annotation = annotation_;
  if (storeItem_ && !storeItem_->GetInAppKey().empty()) {
    // For in-app offers the annotation is a format filled with the store item's value.
    annotation = screens::FormatInt(annotation_, storeItem_->GetValue());
  }
  screens::SetLabel(*tree_, kLabelAnnotation, annotation);
  screens::SetLabel(*tree_, kLabelPrice, priceText_);
  if (JC_GUI_IMAGE* image = Image(tree_.get(), kImage)) {
    // The texture is set only when a name is known and differs, so an empty name keeps the current
    // picture and repeated displays do not set it again.
    if (!image_.empty() && image->GetTextureName() != image_) image->SetTexture(image_);
  }
}

}  // namespace QOR
