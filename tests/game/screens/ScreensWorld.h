#pragma once

// The game's screens over a data tree as the game runs them: the globals with
// their managers, the shipped string table, packs (with the screens' level
// pages), trophies, the in-app catalogue on its test store, the scenes list,
// and a stand-in game controller that records what the screens ask of it and
// carries out "buy" commands and purchases as the real one does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/media/fonts/JCFontSet.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCStoreItem.h"
#include "engine/services/JCStoreItemList.h"
#include "engine/services/JCTrophyList.h"
#include "game/screens/gcChoiceWindowTypes.h"
#include "game/screens/gcGameWindows.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/shell/gcManagers.h"

namespace qor_test {

// The game controller as far as these screens need it.
class FakeGame : public QOR::gcIGame, public QOR::JC_IGP_DELEGATE {
 public:
  void ExecuteCommand(const std::string& command) override {
    commands.push_back(command);
    if (command.rfind("buy ", 0) == 0) Buy(command.substr(4));
  }
  void SaveAll() { ++saves; }  // the globals' saver
  // As the game controller: the background and the title, when asked to.
  void ShowTitle(bool) override {
    ++titles;
    if (!showTitleWindows) return;
    if (auto* windows = QOR::gcGlobals::Instance().GetWindowManager()) {
      windows->OpenWindow("window_background", false);
      windows->OpenWindow("title", true);
    }
  }
  void StartLevel(int32_t level, const std::string& pack) override { started.emplace_back(level, pack); }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  void ShowInterstitial(const std::string& placement) override { interstitials.push_back(placement); }
  QOR::JCStoreItem* FindStoreItem(const std::string& name) override {
    for (const auto& item : store.GetItems()) {
      if (item->GetName() == name) return item.get();
    }
    return nullptr;
  }
  bool IsLevelRunning() const override { return levelRunning; }

  // A store item for money when the player has it; an in-app one through the catalogue.
  void Buy(const std::string& name) {
    QOR::gPlayer_Solitaire* player = QOR::gcGlobals::Instance().GetPlayer();
    const QOR::JCStoreItem* item = FindStoreItem(name);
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
  void TellMoney() {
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
    for (const auto& item : store.GetItems()) {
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

  QOR::JCStoreItemList store;
  std::vector<std::string> commands;
  std::vector<std::string> sounds;
  std::vector<std::string> interstitials;
  std::vector<std::pair<int32_t, std::string>> started;
  int titles = 0;
  int saves = 0;
  bool levelRunning = false;
  bool showTitleWindows = false;
};

// Builds the world over the repository's tree (its main root holds game.plist).
class ScreensWorld {
 public:
  // `resources` is the tree's Resources folder (for the packs).
  void Start(QOR::JCResourceRepository& repository, const std::string& resources) {
    for (const char* group : {"data/share/main/other", "data/share/image/gui", "data/share/image/title",
                              "data/share/image/trophy", "data/share/font", "data/en"}) {
      repository.AddGroup(group);
    }
    home_ = std::filesystem::temp_directory_path() / ("qor_screens_home_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home_);
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    globals.SetDesktopSize([](int32_t& w, int32_t& h) { w = 1024, h = 768; });
    globals.SetDefaultWindowCreator(&QOR::CreateGameWindow);
    globals.SetGameFactory([this, &globals] {
      auto made = std::make_unique<FakeGame>();
      game = made.get();
      globals.SetSaver([game = game] { game->SaveAll(); });
      return std::unique_ptr<QOR::gcIGame>(std::move(made));
    });
    QOR::RegisterGuiTypes();
    QOR::RegisterGameWindowTypes();
    ASSERT_TRUE(globals.Init("game.plist"));

    pugi::xml_document* strings = repository.AcquireXml("data/en strings.xml");
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(globals.GetStringTable()->LoadWorkbook(*strings, 0, 0));
    repository.ReleaseByData(strings);

    ASSERT_TRUE(globals.GetFontSet()->Load("data/share/font fonts.xml"));

    pugi::xml_document* shop = repository.AcquireXml("data/share/main/other shop_items.xml");
    ASSERT_NE(shop, nullptr);
    game->store.Load(shop->document_element());
    repository.ReleaseByData(shop);

    pugi::xml_document* trophies = repository.AcquireXml("data/share/main/other trophies.xml");
    ASSERT_NE(trophies, nullptr);
    globals.GetTrophyList()->Load(trophies->document_element());
    repository.ReleaseByData(trophies);

    // The catalogue is one per process: its products are read once.
    QOR::JCInAppCatalogue& catalogue = QOR::JCInAppCatalogue::Instance();
    catalogue.SetDelegate(game);
    if (catalogue.GetProducts().empty()) {
      pugi::xml_document* inapp = repository.AcquireXml(globals.GetEdition().GetString("inapp"));
      ASSERT_NE(inapp, nullptr);
      catalogue.Load(inapp->document_element(), "", nullptr);
      repository.ReleaseByData(inapp);
    }

    QOR::InstallLevelPagesFactory(*globals.GetPackList());
    globals.GetPackList()->Load(resources);
    ASSERT_GE(globals.GetPackList()->GetPackCount(), 2);

    auto* made = new QOR::gPlayer_Solitaire();
    made->SetName(L"Tester");
    ASSERT_TRUE(globals.GetPlayerManager()->AddPlayer(made));
    globals.GetPlayerManager()->SetCurrentPlayer(made);
    player = globals.GetPlayer();
    ASSERT_EQ(player, made);
    // A tutorial of three steps, the second a checkpoint, for this player.
    pugi::xml_document tutorial;
    ASSERT_TRUE(tutorial.load_string(
        "<tutorial><step compleat=\"open.packs\"/><step open=\"open.packs\" checkpoint=\"1\"/>"
        "<step open=\"open.levels\"/></tutorial>"));
    ASSERT_TRUE(globals.GetTutorial()->Load(tutorial.document_element(), nullptr));
    globals.GetTutorial()->SetPlayer(player);
    globals.GetWindowManager()->LoadWindows(globals.GetEdition().GetString("scenes"));
  }

  void Stop() {
    QOR::JCInAppCatalogue::Instance().SetDelegate(nullptr);
    QOR::gcGlobals::Instance().Shutdown();
    game = nullptr;
    player = nullptr;
    unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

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

  FakeGame* game = nullptr;
  QOR::gPlayer_Solitaire* player = nullptr;

 private:
  std::filesystem::path home_;
};

}  // namespace qor_test
