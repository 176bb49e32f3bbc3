#pragma once

// The game's screens over a data tree as the game runs them, on the game's
// test world: the globals with their managers, the shipped string table and
// fonts, packs (with the screens' level pages), trophies, the in-app catalogue
// on its test store, the scenes list, a current player "Tester" with a
// tutorial of three steps, and the recording game controller, which carries
// out "buy" commands and purchases as the real one does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCStoreItem.h"
#include "engine/services/JCStoreItemList.h"
#include "engine/services/JCTrophyList.h"
#include "game/screens/gcChoiceWindowTypes.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/testing/gcTestWorld.h"

namespace qor_test {

// What the game controller does with "buy" commands and the catalogue's
// purchases, over the recording controller's store items.
class ScreensPurchases : public QOR::JC_IGP_DELEGATE {
 public:
  // A store item for money when the player has it; an in-app one through the catalogue.
  void Buy(const std::string& name) {
    QOR::gPlayer_Solitaire* player = QOR::gcGlobals::Instance().GetPlayer();
    const QOR::JCStoreItem* item = game ? game->FindStoreItem(name) : nullptr;
    if (!item || !player) return;
    if (!item->GetInAppKey().empty()) {
      QOR::JCInAppCatalogue::Instance().Purchase(item->GetInAppKey());
      return;
    }
    if (player->GetCounter("player_money") < item->GetPrice()) return;
    player->SubtractCounter("player_money", item->GetPrice());
    player->AddCounter(item->GetName().c_str(), item->GetValue());
    TellMoney();
  }
  static void TellMoney() {
    if (QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus()) {
      QOR::gPlayer_Solitaire* player = QOR::gcGlobals::Instance().GetPlayer();
      bus->SendWithTwoArgs(QOR::kEventValueChanged, "player_money", player ? &player->GetPlist() : nullptr);
    }
  }

  void OnProductsReceived() override {}
  void OnPurchaseStarted() override {
    if (auto* windows = QOR::gcGlobals::Instance().GetWindowManager()) windows->OpenWindow("shop_freeze", false);
  }
  void OnPurchaseFinished(int, int) override {
    if (auto* windows = QOR::gcGlobals::Instance().GetWindowManager()) windows->CloseWindow("shop_freeze", false);
  }
  void OnPurchaseSucceeded(QOR::JCInAppProduct* product) override {
    QOR::gPlayer_Solitaire* player = QOR::gcGlobals::Instance().GetPlayer();
    for (const auto& item : game->store.GetItems()) {
      if (product && player && item->GetInAppKey() == product->name) player->AddCounter("player_money", item->GetValue());
    }
    // A pack's key opens every pack it sells, in both difficulties.
    QOR::gPackList* packs = QOR::gcGlobals::Instance().GetPackList();
    if (product && player && packs) {
      for (QOR::gPackInfo* pack : packs->FindPacksByInAppKey(product->name)) {
        player->OpenPack(pack->GetName(), 0);
        player->OpenPack(pack->GetName(), 1);
      }
    }
    TellMoney();
    if (QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus()) bus->Send(QOR::kEventPurchaseSucceeded, true);
  }

  QOR::gcRecordingGame* game = nullptr;
};

class ScreensWorld {
 public:
  // The edition over a tree of its own; `shippedPacks` keeps the shipped packs
  // in place of the hand-made ones, `editTree` changes the tree first. With a
  // `repository` (the caller's, published) the caller's renderer draws; without
  // one the world has its own and a recording renderer.
  void Start(const std::string& edition, bool shippedPacks, QOR::JCResourceRepository* repository,
             const std::function<void(QOR::gcTestTree&)>& editTree = {}) {
    world_ = std::make_unique<QOR::gcTestWorld>([&](QOR::gcTestWorldOptions& o) {
      o.edition = edition;
      o.fixturePacks = !shippedPacks;
      o.recording = repository == nullptr;
      o.editTree = editTree;
      o.repository = repository;
      o.groups = {"data/share/main/other",   "data/share/image/gui", "data/share/image/title",
                  "data/share/image/trophy", "data/share/font",      "data/en"};
      o.fonts = true;
      o.packs = false;
      o.screens = true;
      o.player = false;
      o.beforeScreens = [this](QOR::gcTestWorld& world) { Prepare(world); };
    });
    ASSERT_TRUE(world_->Ok()) << world_->Error();
  }

  void Stop() {
    QOR::JCInAppCatalogue::Instance().SetDelegate(nullptr);
    world_.reset();
    game = nullptr;
    player = nullptr;
    purchases_.game = nullptr;
  }

  QOR::JCResourceRepository& Repository() const { return world_->Repository(); }
  QOR::JCWindowManager& Windows() const { return *QOR::gcGlobals::Instance().GetWindowManager(); }
  QOR::gPackList& Packs() const { return *QOR::gcGlobals::Instance().GetPackList(); }
  template <class T>
  T* Window(const std::string& name) const {
    return dynamic_cast<T*>(Windows().FindWindow(name));
  }
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const QOR::JCWindow* window : Windows().GetOpenWindows()) names.push_back(window->GetName());
    return names;
  }
  bool IsOpen(const std::string& name) const { return Windows().FindOpenWindow(name) != nullptr; }

  QOR::gcRecordingGame* game = nullptr;
  QOR::gPlayer_Solitaire* player = nullptr;

 private:
  // What the screens read when their list is loaded.
  void Prepare(QOR::gcTestWorld& world) {
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    game = world.Game();
    purchases_.game = game;
    game->onCommand = [this](const std::string& command) {
      if (command.rfind("buy ", 0) == 0) purchases_.Buy(command.substr(4));
    };
    QOR::JCResourceRepository& repository = world.Repository();
    pugi::xml_document* shop = repository.AcquireXml("data/share/main/other shop_items.xml");
    ASSERT_NE(shop, nullptr);
    game->store.Load(shop->document_element());
    repository.ReleaseByData(shop);

    // The edition's own trophies, as its trophy window lists them.
    pugi::xml_document* trophies = repository.AcquireXml(globals.GetEdition().GetString("trophies"));
    ASSERT_NE(trophies, nullptr);
    globals.GetTrophyList()->Load(trophies->document_element());
    repository.ReleaseByData(trophies);

    // The catalogue is one per process: its products are read once.
    QOR::JCInAppCatalogue& catalogue = QOR::JCInAppCatalogue::Instance();
    catalogue.SetDelegate(&purchases_);
    if (catalogue.GetProducts().empty()) {
      pugi::xml_document* inapp = repository.AcquireXml(globals.GetEdition().GetString("inapp"));
      ASSERT_NE(inapp, nullptr);
      catalogue.Load(inapp->document_element(), "", nullptr);
      repository.ReleaseByData(inapp);
    }

    QOR::InstallLevelPagesFactory(*globals.GetPackList());
    globals.GetPackList()->Load(QOR::JCFileSystem::Instance().GetResourcesFolder());
    ASSERT_GE(globals.GetPackList()->GetPackCount(), 2);

    player = world.AddPlayer(L"Tester");
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(globals.GetPlayer(), player);
    // A tutorial of three steps, the second a checkpoint, for this player.
    pugi::xml_document tutorial;
    ASSERT_TRUE(tutorial.load_string(
        "<tutorial><step compleat=\"open.packs\"/><step open=\"open.packs\" checkpoint=\"1\"/>"
        "<step open=\"open.levels\"/></tutorial>"));
    ASSERT_TRUE(globals.GetTutorial()->Load(tutorial.document_element(), nullptr));
  }

  std::unique_ptr<QOR::gcTestWorld> world_;
  ScreensPurchases purchases_;
};

}  // namespace qor_test
