#include "game/app/gcGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/Closure.h"
#include "engine/core/JCAppWindow.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCInput.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/sound/JCSoundBank.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCTrophyList.h"
#include "engine/gui/JCWindow_Confirm.h"
#include "engine/gui/JC_GUI_LISTBOX.h"
#include "game/app/GameMain.h"
#include "game/screens/SG_WINDOW_PLAYERS.h"
#include "game/screens/SG_WINDOW_TITLE_TOP.h"
#include "game/screens/gcTutorialObject.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/app/GameTree.h"

namespace QOR::test {
namespace {

// What the controller asked of the level's side, in order.
struct LinkLog {
  std::vector<std::string> calls;
  bool startAnswer = true;
  bool takesPointer = true;
};

class RecordingLink : public gcIGameplayLink {
 public:
  explicit RecordingLink(LinkLog& log) : log_(log) {}
  void SetCardBack(int32_t id) override { log_.calls.push_back("back " + std::to_string(id)); }
  void SetCardFaces(JCTexture*) override { log_.calls.push_back("faces"); }
  void CreateGameplay() override {
    created_ = true;
    log_.calls.push_back("create");
  }
  bool HasGameplay() const override { return created_; }
  bool IsLevelRunning() const override { return running_; }
  void Prepare() override { log_.calls.push_back("prepare"); }
  bool StartLevel(const std::string& key) override {
    log_.calls.push_back("start " + key);
    running_ = running_ || log_.startAnswer;
    return log_.startAnswer;
  }
  void Unload() override { log_.calls.push_back("unload"); }
  void Update() override {}
  void Draw() override {}
  bool OnPointerDown(int32_t code) override {
    log_.calls.push_back("down " + std::to_string(code));
    return log_.takesPointer;
  }
  bool OnPointerUp(int32_t) override { return log_.takesPointer; }
  void OnPointerMove() override {}
  void OnCommand(const std::string& command) override { log_.calls.push_back("command " + command); }
  void Resume() override { log_.calls.push_back("resume"); }
  void SetBackground(const std::string& sprite) override { log_.calls.push_back("background " + sprite); }

 private:
  LinkLog& log_;
  bool created_ = false;
  bool running_ = false;
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& c : calls) {
    if (c == call) return true;
  }
  return false;
}

bool IsOpen(const char* name) {
  JCWindowManager* windows = gcGlobals::Instance().GetWindowManager();
  if (!windows) return false;
  for (const JCWindow* window : windows->GetPendingOpens()) {
    if (window->GetName() == name) return true;
  }
  return windows->FindOpenWindow(name) != nullptr;
}

bool IsQueuedOrOpen(const char* name) {
  JCWindowManager* windows = gcGlobals::Instance().GetWindowManager();
  for (const JCWindow* window : windows->GetQueue()) {
    if (window->GetName() == name) return true;
  }
  return IsOpen(name);
}

gPlayer_Solitaire* Player() { return gcGlobals::Instance().GetPlayer(); }


TEST(gcGame, FirstStartWithAndWithoutDefaultPlayerWritesBothSaveFiles) {
  for (const bool defaultPlayer : {true, false}) {
    SCOPED_TRACE(defaultPlayer ? "default_player" : "no default_player");
    GameTree tree;
    tree.SetEditionKey("default_player", defaultPlayer ? "<true/>" : "<false/>");
    gcGame* game = tree.LoadGame();
    ASSERT_NE(game, nullptr);
    FinishStartup();  // the hand-over at the end of loading
    JCPlayerManager* players = gcGlobals::Instance().GetPlayerManager();
    const std::string saved = ReadFile(tree.SaveFolder() + "players.xml");
    EXPECT_FALSE(saved.empty());
    EXPECT_FALSE(ReadFile(tree.SaveFolder() + "game.plist").empty());
    if (defaultPlayer) {
      ASSERT_EQ(players->GetPlayerCount(), 1);
      ASSERT_NE(Player(), nullptr);
      EXPECT_EQ(Player()->GetName(), L"player");
      EXPECT_NE(saved.find("name=\"player\""), std::string::npos) << saved;
    } else {
      EXPECT_EQ(players->GetPlayerCount(), 0);
      EXPECT_EQ(Player(), nullptr);
      // The template player's volumes stand in.
      EXPECT_FLOAT_EQ(gcGlobals::Instance().GetSoundBanks()->FindBank("sounds")->GetVolume(), 0.5f);
    }
    EXPECT_TRUE(IsOpen("title"));
  }
}

TEST(gcGame, BuyTable) {
  struct Case {
    const char* command;
    int money;
    int moneyAfter;
    const char* counter;
    int counterGain;
    const char* window;  // opened or queued afterwards, or null
  };
  const Case cases[] = {
      {"buy player_shuffle_amount", 100, 0, "player_shuffle_amount", 1, nullptr},
      {"buy player_shuffle_amount", 99, 99, "player_shuffle_amount", 0, nullptr},
      {"buy_thanks player_shuffle_amount", 100, 0, "player_shuffle_amount", 1, "purchase_success"},
      {"buy_fail player_shuffle_amount", 99, 99, "player_shuffle_amount", 0, "money_not_enough"},
      {"buy_fail player_shuffle_amount", 100, 0, "player_shuffle_amount", 1, nullptr},
      {"buy_force player_shuffle_amount", 100, 0, "player_shuffle_amount", 1, nullptr},
      // Money short: the coin shop opens instead.
      {"buy_force player_shuffle_amount", 99, 99, "player_shuffle_amount", 0, "shop_money"},
      {"buy player_undo_amount", 50, 0, "player_undo_bought", 1, nullptr},
      {"buy player_nothing_such", 500, 500, "player_shuffle_amount", 0, nullptr},
      {"buy", 500, 500, "player_shuffle_amount", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " with " + std::to_string(c.money));
    GameTree tree;
    gcGame* game = tree.LoadGame(false);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(Player(), nullptr);
    Player()->SetCounter("player_money", c.money);
    const int moneyCounter = Player()->GetCounter("player_money_counter");
    const int counterBefore = Player()->GetCounter(c.counter);
    game->ExecuteCommand(c.command);
    EXPECT_EQ(Player()->GetCounter("player_money"), c.moneyAfter);
    EXPECT_EQ(Player()->GetCounter(c.counter), counterBefore + c.counterGain);
    // A price paid does not count as money earned.
    EXPECT_EQ(Player()->GetCounter("player_money_counter"), moneyCounter);
    for (const char* window : {"purchase_success", "money_not_enough", "shop_money"}) {
      EXPECT_EQ(IsQueuedOrOpen(window), c.window && std::string(c.window) == window) << window;
    }
    if (c.moneyAfter != c.money) {
      // The purchase is saved at once.
      EXPECT_NE(ReadFile(tree.SaveFolder() + "players.xml").find("<integer>" + std::to_string(c.moneyAfter)),
                std::string::npos);
    }
  }
}

TEST(gcGame, UndoPurchaseCountsBothCounters) {
  GameTree tree;
  gcGame* game = tree.LoadGame(false);
  Player()->SetCounter("player_money", 120);
  const int undos = Player()->GetCounter("player_undo_amount");
  game->ExecuteCommand("buy player_undo_amount");
  game->ExecuteCommand("buy player_undo_amount");
  game->ExecuteCommand("buy player_undo_amount");  // 20 left: refused
  EXPECT_EQ(Player()->GetCounter("player_undo_amount"), undos + 2);
  EXPECT_EQ(Player()->GetCounter("player_undo_bought"), 2);
  EXPECT_EQ(Player()->GetCounter("player_money"), 20);
}

TEST(gcGame, StoreLookups) {
  GameTree tree;
  gcGame* game = tree.LoadGame(false);
  // The slots are steps: the first one not reached is offered.
  ASSERT_NE(game->FindStoreItem("player_slots_amount"), nullptr);
  EXPECT_EQ(game->FindStoreItem("player_slots_amount")->GetPrice(), 500);
  Player()->SetCounter("player_slots_amount", 3);
  EXPECT_EQ(game->FindStoreItem("player_slots_amount")->GetPrice(), 1000);
  ASSERT_NE(game->GetStoreProperty("store.player_joker_amount.price"), nullptr);
  EXPECT_EQ(game->GetStoreProperty("store.player_joker_amount.price")->GetInt(), 150);
  EXPECT_EQ(game->GetStoreProperty("shop.player_joker_amount.price"), nullptr);
  gcGlobals::Instance().GetPlayerManager()->RemovePlayer(L"player");
  EXPECT_EQ(Player(), nullptr);
  EXPECT_EQ(game->FindStoreItem("player_joker_amount"), nullptr);
  game->ExecuteCommand("buy player_joker_amount");  // nobody to buy: nothing happens
}

// A price below zero in the shop's list would pay the player for buying, and
// the lowest one wrapped the money round: the list is refused when it loads,
// naming the file and the item, and the start ends there.
TEST(gcGame, ANegativePriceInTheShopIsRefusedWhenTheListLoads) {
  GameTree tree;
  tree.Edit("data/share/main/other/shop_items.xml", "name=\"player_undo_amount\" price=\"50\"",
            "name=\"player_undo_amount\" price=\"-2147483648\"");
  tree.StartEngine();
  gcGame* game = GetGameController();
  ASSERT_NE(game, nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(game->LoadData());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  const std::string told = "shop_items.xml: the item \"player_undo_amount\" has the price -2147483648";
  EXPECT_NE(game->GetLoadError().find(told), std::string::npos) << game->GetLoadError();
  EXPECT_NE(printed.find(told), std::string::npos) << printed;
}

// Every card of every level is drawn from one of the listed card-face
// pictures: one that cannot be loaded ends the start, naming it and the list,
// before the title is ever shown.
TEST(gcGame, ACardFacePictureThatCannotBeLoadedEndsTheStartNamingIt) {
  const struct {
    const char* picture;
    bool remove;  // else its bytes are no picture
    const char* told;
  } cases[] = {
      {"cards_bright.png", true, "id 1, \"data/share/image/cards cards_bright.png\""},
      {"cards_classic.png", false, "id 0, \"data/share/image/cards cards_classic.png\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    GameTree tree;
    // The tree's own copies: the shipped pictures stay as they are.
    const std::string path = tree.Own(std::string("data/share/image/cards/") + c.picture);
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    if (c.remove) {
      fs::remove(path);
    } else {
      WriteFile(path, "\x89PNG not really");
    }
    tree.StartEngine();
    gcGame* game = GetGameController();
    ASSERT_NE(game, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(game->LoadData());
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const std::string told = std::string("data/share/main/other cards_faces.xml: the card faces of ") + c.told +
                             ", cannot be loaded";
    EXPECT_NE(game->GetLoadError().find(told), std::string::npos) << game->GetLoadError();
    EXPECT_NE(printed.find(told), std::string::npos) << printed;
    // Nothing else was read: no player was made.
    EXPECT_EQ(gcGlobals::Instance().GetPlayerManager()->GetPlayerCount(), 0);
  }
}

TEST(gcGame, LevelWonTable) {
  struct Case {
    const char* name;
    int level;            // the won level of Pack01 (three levels)
    int openLevels;       // records of Pack01 before the win
    bool reachScore;      // Pack01's total reaches its score to win
    bool free;            // free edition
    const char* pack02Key;  // Pack02's in-app key
    int openLevelsAfter;
    bool pack02Open;
  };
  const Case cases[] = {
      {"first level opens the second", 0, 1, false, false, "", 2, false},
      {"a repeated win opens nothing more", 0, 2, false, false, "", 2, false},
      {"the last level opens no level", 2, 3, false, false, "", 3, false},
      {"the pack total opens the next pack", 2, 3, true, false, "", 3, true},
      {"a free edition keeps a sold pack closed", 2, 3, true, true, "pack_02", 3, false},
      {"a free edition opens a pack that is not sold", 2, 3, true, true, "", 3, true},
      {"a full edition opens a sold pack", 2, 3, true, false, "pack_02", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameTree tree;
    tree.Edit("Pack02/Description.xml", "inapp_key=\"pack02_unlock all_packs_unlock\"",
              std::string("inapp_key=\"") + c.pack02Key + "\"");
    if (c.free) tree.SetEditionKey("free", "<true/>");
    gcGame* game = tree.LoadGame(false);
    gPackList* packs = gcGlobals::Instance().GetPackList();
    packs->SetCurrentPackName("Pack01");
    packs->SetCurrentLevelIndex(c.level);
    gPackProgress* progress = Player()->FindPackProgress("Pack01", 0);
    ASSERT_NE(progress, nullptr);
    while (static_cast<int>(progress->levels.size()) < c.openLevels) progress->OpenNextLevel();
    const int scoreToWin = packs->FindPack("Pack01")->GetScoreToWin();
    progress->levels[0].progress = {static_cast<uint32_t>(c.reachScore ? scoreToWin : scoreToWin - 1)};
    ASSERT_EQ(progress->GetTotalScore() >= scoreToWin, c.reachScore);

    game->OnLevelWon();
    EXPECT_EQ(static_cast<int>(Player()->FindPackProgress("Pack01", 0)->levels.size()), c.openLevelsAfter);
    EXPECT_EQ(Player()->FindPackProgress("Pack02", 0) != nullptr, c.pack02Open);
    // Only the difficulty played.
    EXPECT_EQ(Player()->FindPackProgress("Pack02", 1), nullptr);
  }
}

TEST(gcGame, PackPurchaseOpensBothDifficulties) {
  GameTree tree;
  tree.Edit("Pack02/Description.xml", "inapp_key=\"pack02_unlock all_packs_unlock\"",
            "inapp_key=\"pack_02 pack_all\"");
  gcGame* game = tree.LoadGame();
  JCInAppProduct product;
  product.name = "pack_all";
  product.productId = "pack_all";
  game->OnPurchaseStarted();
  game->OnPurchaseSucceeded(&product);
  game->OnPurchaseFinished(0, 1);
  EXPECT_NE(Player()->FindPackProgress("Pack02", 0), nullptr);
  EXPECT_NE(Player()->FindPackProgress("Pack02", 1), nullptr);
  EXPECT_TRUE(Player()->IsInAppBought());
  EXPECT_TRUE(IsOpen("purchase_success"));
  EXPECT_FALSE(IsOpen("purchase_fail"));
  EXPECT_NE(ReadFile(tree.SaveFolder() + "players.xml").find("Pack02"), std::string::npos);
}

TEST(gcGame, PurchaseAnswersWithoutPlayerOrItemAreGuarded) {
  GameTree tree;
  gcGame* game = tree.LoadGame();
  JCInAppProduct unknown;
  unknown.productId = "money_unheard_of";
  game->OnPurchaseStarted();
  game->OnPurchaseSucceeded(&unknown);  // no store item of that id: no money, no crash
  game->OnPurchaseFinished(0, 1);
  EXPECT_EQ(Player()->GetCounter("player_money"), 0);
  game->OnPurchaseSucceeded(nullptr);

  JCInAppProduct money;
  money.productId = "money_small";
  game->OnPurchaseStarted();
  game->OnPurchaseSucceeded(&money);
  game->OnPurchaseFinished(0, 1);
  EXPECT_EQ(Player()->GetCounter("player_money"), 1000);
  EXPECT_EQ(Player()->GetCounter("player_money_counter"), 1000);
  EXPECT_EQ(game->GetSubmittedMoney(), 1000);

  gcGlobals::Instance().GetPlayerManager()->RemovePlayer(L"player");
  ASSERT_EQ(Player(), nullptr);
  gcGlobals::Instance().GetWindowManager()->CloseAll(true);
  game->OnPurchaseStarted();
  game->OnPurchaseSucceeded(&money);  // nobody to give it to
  game->OnPurchaseFinished(0, 1);
  EXPECT_FALSE(game->IsPurchaseSucceeded());
  EXPECT_TRUE(IsOpen("purchase_fail"));
}

TEST(gcGame, AdvertRewardSavesThePlayersFile) {
  GameTree tree;
  gcGame* game = tree.LoadGame(false);
  game->OnReward(75, 0);
  EXPECT_EQ(Player()->GetCounter("player_money"), 75);
  EXPECT_EQ(Player()->GetCounter("player_money_counter"), 75);
  JCPlayerManager reread;
  ASSERT_TRUE(reread.Load(tree.SaveFolder()));
  EXPECT_EQ(dynamic_cast<gPlayer_Solitaire*>(reread.GetCurrentPlayer())->GetCounter("player_money"), 75);
}

// A new current player sends every option event once, in one order, each
// heard with the new player already current (the listeners read its
// options), and after the old player's counters have stopped telling the game.
TEST(gcGame, APlayerSwitchSendsTheOptionEventsInOrderWithTheNewPlayerCurrent) {
  GameTree tree;
  gcGame* game = tree.LoadGame(false);
  gPlayer_Solitaire* first = Player();
  ASSERT_NE(first, nullptr);
  gPlayer_Solitaire* second = game->CreatePlayer(L"Second");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(Player(), first);

  struct Options : gListener {
    std::vector<std::pair<int32_t, gPlayer_Solitaire*>> heard;
    void Note(int32_t id) { heard.emplace_back(id, gcGlobals::Instance().GetPlayer()); }
    void Sounds() { Note(kEventSoundsChanged); }
    void Music() { Note(kEventMusicChanged); }
    void Fullscreen() { Note(kEventFullscreenChanged); }
    void Cursor() { Note(kEventCursorChanged); }
    void CardBack() { Note(kEventCardBackChanged); }
    void CardFaces() { Note(kEventCardFacesChanged); }
  } options;
  options.SetHandler(kEventSoundsChanged, Closure<void()>::Bind<&Options::Sounds>(&options));
  options.SetHandler(kEventMusicChanged, Closure<void()>::Bind<&Options::Music>(&options));
  options.SetHandler(kEventFullscreenChanged, Closure<void()>::Bind<&Options::Fullscreen>(&options));
  options.SetHandler(kEventCursorChanged, Closure<void()>::Bind<&Options::Cursor>(&options));
  options.SetHandler(kEventCardBackChanged, Closure<void()>::Bind<&Options::CardBack>(&options));
  options.SetHandler(kEventCardFacesChanged, Closure<void()>::Bind<&Options::CardFaces>(&options));
  gcGlobals::Instance().GetEventBus()->AddListener(&options);

  game->SetCurrentPlayer(second);
  const std::vector<std::pair<int32_t, gPlayer_Solitaire*>> expected = {
      {kEventSoundsChanged, second},   {kEventMusicChanged, second},      {kEventCardBackChanged, second},
      {kEventCardFacesChanged, second}, {kEventFullscreenChanged, second}, {kEventCursorChanged, second}};
  EXPECT_EQ(options.heard, expected);
  // The old player's counters no longer reach the game; the new one's do.
  std::vector<std::string> values;
  struct Values : gListener {
    std::vector<std::string>* keys = nullptr;
    void OnValue(const char* key, const gPlist*) { keys->push_back(key); }
  } hud;
  hud.keys = &values;
  hud.SetHandler(kEventValueChanged, Closure<void(const char*, const gPlist*)>::Bind<&Values::OnValue>(&hud));
  gcGlobals::Instance().GetEventBus()->AddListener(&hud);
  first->AddCounter("player_joker_amount", 5);
  second->AddCounter("player_money", 7);  // money earned counts as earned too
  EXPECT_EQ(values, (std::vector<std::string>{"player_money_counter", "player_money"}));
  gcGlobals::Instance().GetEventBus()->RemoveListener(&hud);
  gcGlobals::Instance().GetEventBus()->RemoveListener(&options);
}

TEST(gcGame, PlayerSwitchEvaluatesTrophiesWithoutShowingThem) {
  GameTree tree;
  gcGame* game = tree.LoadGame(false);
  JCTrophyList* trophies = gcGlobals::Instance().GetTrophyList();
  gPlayer_Solitaire* rich = game->CreatePlayer(L"Rich");
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(game->CreatePlayer(L"Rich"), nullptr);  // the name is taken
  EXPECT_EQ(game->CreatePlayer(L""), nullptr);
  rich->SetCounter("player_money", 1000000);
  rich->SetCounter("player_joker_counter", 100000);
  game->SetCurrentPlayer(rich);
  EXPECT_EQ(Player(), rich);
  int earned = 0;
  for (const auto& trophy : trophies->GetTrophies()) earned += trophy->IsEarned() ? 1 : 0;
  EXPECT_GT(earned, 0);
  EXPECT_TRUE(gcGlobals::Instance().GetWindowManager()->GetQueue().empty());
  EXPECT_FALSE(IsOpen("trophy_get"));
  // Already earned: no second reward.
  const int money = rich->GetCounter("player_money");
  EXPECT_FALSE(gcGlobals::Instance().ReportTrophyProgress("achievements_txt_joker01_name",
                                                          JS_TROPHY_STAT::FromInt(100000)));
  EXPECT_EQ(rich->GetCounter("player_money"), money);

  // Back to a player without progress: everything is evaluated again.
  game->SetCurrentPlayer(dynamic_cast<gPlayer_Solitaire*>(gcGlobals::Instance().GetPlayerManager()->FindPlayer(L"player")));
  for (const auto& trophy : trophies->GetTrophies()) {
    if (trophy->GetName() == "achievements_txt_joker01_name") {
      EXPECT_FALSE(trophy->IsEarned());
    }
  }
  // A trophy earned in play pays its reward and is saved.
  const G_TROPHY* joker = trophies->Find("achievements_txt_joker01_name");
  ASSERT_NE(joker, nullptr);
  ASSERT_FALSE(joker->IsEarned());
  gcGlobals::Instance().ReportTrophyProgress("achievements_txt_joker01_name", JS_TROPHY_STAT::FromInt(100000));
  EXPECT_TRUE(joker->IsEarned());
  EXPECT_EQ(Player()->GetCounter("player_money"), joker->GetBonus());
  EXPECT_NE(ReadFile(tree.SaveFolder() + "players.xml").find("<integer>" + std::to_string(joker->GetBonus())),
            std::string::npos);
}

// Answers the confirm window of that name (it must be open).
void Answer(GameTree& tree, gcGame* game, const char* name, bool yes) {
  tree.RunFrames(game, 40);
  JCWindow* confirm = gcGlobals::Instance().GetWindowManager()->FindOpenWindow(name);
  ASSERT_NE(confirm, nullptr) << name;
  confirm->OnButton(yes ? JCWindow_Confirm::kYesId : JCWindow_Confirm::kNoId);
  tree.RunFrames(game, 40);
}

TEST(gcGame, DeletingTheCurrentPlayerMidTutorialLeavesNoHolderOfTheFreedProfile) {
  GameTree tree;
  tree.tutorialObjectFactory = [] { return std::unique_ptr<gcITutorialObject>(std::make_unique<gcTutorialObject>()); };
  gcGame* game = tree.LoadGame(true);
  gcGlobals& globals = gcGlobals::Instance();
  JCWindowManager* windows = globals.GetWindowManager();
  JCTutorial* tutorial = globals.GetTutorial();
  gPlayer_Solitaire* player = Player();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->GetName(), L"player");
  ASSERT_NE(game->CreatePlayer(L"Other"), nullptr);
  ASSERT_EQ(Player(), player);
  tutorial->StartStepAt(0);
  ASSERT_EQ(tutorial->GetCurrentIndex(), 0);
  ASSERT_TRUE(windows->OpenWindow("player_list", true));
  tree.RunFrames(game, 40);
  auto* list = dynamic_cast<SG_WINDOW_PLAYERS*>(windows->FindOpenWindow("player_list"));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetList(), nullptr);
  auto* top = dynamic_cast<SG_WINDOW_TITLE_TOP*>(windows->FindWindow("title_top"));
  ASSERT_NE(top, nullptr);

  // Another player deleted: nothing changes for the current one.
  list->GetList()->SelectItem(L"Other");
  list->OnButton(SG_WINDOW_PLAYERS::kDelete);
  Answer(tree, game, "player_confirm_delete", true);
  EXPECT_EQ(globals.GetPlayerManager()->FindPlayer(L"Other"), nullptr);
  EXPECT_EQ(Player(), player);
  EXPECT_EQ(tutorial->GetPlayer(), player);
  EXPECT_EQ(tutorial->GetCurrentIndex(), 0);

  // The current player deleted through the window's question.
  list->GetList()->SelectItem(L"player");
  list->OnButton(SG_WINDOW_PLAYERS::kDelete);
  Answer(tree, game, "player_confirm_delete", true);
  EXPECT_EQ(globals.GetPlayerManager()->GetPlayerCount(), 0);
  EXPECT_EQ(Player(), nullptr);
  EXPECT_EQ(tutorial->GetPlayer(), nullptr);
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
  EXPECT_EQ(top->GetPlayerName(), L"Guest");
  // The saved file no longer lists the deleted player.
  EXPECT_EQ(ReadFile(tree.SaveFolder() + "players.xml").find("name=\"player\""), std::string::npos);

  // The tutorial's skip question answered yes: under ASan a write into the
  // freed profile fails here.
  auto* adapter = dynamic_cast<JITutorialDelegate*>(game->GetTutorialObject());
  ASSERT_NE(adapter, nullptr);
  EXPECT_FALSE(adapter->AskSkip());
  Answer(tree, game, "tutorial_skip", true);
  EXPECT_EQ(tutorial->GetPlayer(), nullptr);
  EXPECT_EQ(Player(), nullptr);
}

// The tutorial acts for whoever the player manager says plays now, however
// the player changed: a switch or a deletion the game controller never hears
// of leaves it neither the old player nor a freed one, and the game's own
// switch to the player already current is no change.
TEST(gcGame, TheTutorialFollowsThePlayerManagerThroughChangesTheGameIsNotToldOf) {
  GameTree tree;
  tree.tutorialObjectFactory = [] { return std::unique_ptr<gcITutorialObject>(std::make_unique<gcTutorialObject>()); };
  gcGame* game = tree.LoadGame(true);
  gcGlobals& globals = gcGlobals::Instance();
  JCPlayerManager* players = globals.GetPlayerManager();
  JCTutorial* tutorial = globals.GetTutorial();
  gPlayer_Solitaire* first = Player();
  ASSERT_NE(first, nullptr);
  gPlayer_Solitaire* second = game->CreatePlayer(L"Other");
  ASSERT_NE(second, nullptr);
  tutorial->StartStepAt(0);
  ASSERT_EQ(tutorial->GetCurrentIndex(), 0);

  game->SetCurrentPlayer(first);
  EXPECT_EQ(tutorial->GetCurrentIndex(), 0) << "the same player again restarted the tutorial";

  // Switched by the manager alone: the step shown for the first player goes.
  ASSERT_TRUE(players->SetCurrentPlayerByName(L"Other"));
  ASSERT_EQ(tutorial->GetPlayer(), second);
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);

  // The first player deleted while the second plays: finishing the tutorial
  // marks the second (under ASan a write into the freed profile fails here).
  ASSERT_TRUE(players->RemovePlayer(first->GetName()));
  tutorial->StartStepAt(static_cast<int32_t>(tutorial->GetStepCount()));
  EXPECT_TRUE(second->HasPassedTutorial());
  EXPECT_EQ(tutorial->GetPlayer(), second);
}

// A trophy's window and bonus come once per player, whatever its statistic
// does afterwards.
TEST(gcGame, ATrophyIsShownAndPaidOncePerPlayer) {
  constexpr const char* kSaver = "achievements_txt_score01_name";  // 5000 coins
  constexpr const char* kPacks = "achievements_txt_easy_score01_name";  // one easy pack completed
  struct Step {
    enum Kind { kReport, kSpend, kSwitchAway, kSwitchBack, kRestartPack } kind;
    int value;
  };
  struct Case {
    const char* name;
    const char* trophy;
    bool oldFile;  // the player comes from a players file written before the record, money 6000
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"coins: earn, spend below, restart, earn again", kSaver, false,
       {{Step::kReport, 5000}, {Step::kSpend, 200}, {Step::kReport, 4800}, {Step::kSwitchBack, 0},
        {Step::kReport, 5000}}},
      {"pack: earn, start the pack again, win again", kPacks, false,
       {{Step::kReport, 1}, {Step::kRestartPack, 0}, {Step::kSwitchBack, 0}, {Step::kReport, 0},
        {Step::kReport, 1}}},
      {"switch away and back", kSaver, false,
       {{Step::kReport, 5000}, {Step::kSwitchAway, 0}, {Step::kSwitchBack, 0}, {Step::kReport, 5000}}},
      {"old players file already past the mark", kSaver, true, {{Step::kReport, 6000}, {Step::kSwitchBack, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameTree tree;
    if (c.oldFile) {
      fs::create_directories(tree.SaveFolder());
      WriteFile(tree.SaveFolder() + "players.xml",
                "<?xml version=\"1.0\"?>\n<Players current=\"Ann\"><player name=\"Ann\" sound_volume=\"0.5\" "
                "music_volume=\"0.5\" passed_tutorial=\"true\" game_cursor=\"true\"><playeritems/>"
                "<plist version=\"1.0\"><dict><key>player_money</key><integer>6000</integer>"
                "<key>player_money_counter</key><integer>6000</integer><key>player_slots_amount</key>"
                "<integer>2</integer></dict></plist></player></Players>\n");
    }
    gcGame* game = tree.LoadGame(false);
    gcGlobals& globals = gcGlobals::Instance();
    JCWindowManager* windows = globals.GetWindowManager();
    auto* window = dynamic_cast<gcWindow_TrophyGet*>(windows->FindWindow("trophy_get"));
    ASSERT_NE(window, nullptr);
    G_TROPHY* trophy = globals.GetTrophyList()->Find(c.trophy);
    ASSERT_NE(trophy, nullptr);
    gPlayer_Solitaire* player = Player();
    ASSERT_NE(player, nullptr);
    gPlayer_Solitaire* other = game->CreatePlayer(L"Other");
    ASSERT_NE(other, nullptr);
    if (c.oldFile) {
      EXPECT_TRUE(trophy->IsEarned());
      EXPECT_EQ(player->GetCounter("player_money"), 6000);  // no bonus at the first load
    }
    int shown = 0;
    int paid = 0;
    for (const Step& step : c.steps) {
      const size_t queued = window->GetQueue().size();
      const bool wasOpen = IsQueuedOrOpen("trophy_get");
      const int money = player->GetCounter("player_money");
      switch (step.kind) {
        case Step::kReport: globals.ReportTrophyProgress(c.trophy, JS_TROPHY_STAT::FromInt(step.value)); break;
        case Step::kSpend: player->SubtractCounter("player_money", step.value); break;
        case Step::kSwitchAway: game->SetCurrentPlayer(other); break;
        case Step::kSwitchBack: game->SetCurrentPlayer(player); break;
        case Step::kRestartPack:
          for (int d : {0, 1}) {
            for (const std::string& pack : {std::string("Pack01"), std::string("Pack02")}) {
              if (gPackProgress* progress = player->FindPackProgress(pack, d)) progress->Reset();
            }
          }
          break;
      }
      // Queued on the window, or the window opened (which takes it off the window's queue).
      shown += static_cast<int>(window->GetQueue().size() - queued) + (!wasOpen && IsQueuedOrOpen("trophy_get") ? 1 : 0);
      if (step.kind == Step::kReport && player->GetCounter("player_money") > money) ++paid;
      if (Player() == player) {
        EXPECT_TRUE(trophy->IsEarned() || shown == 0);
      }
    }
    EXPECT_EQ(shown, c.oldFile ? 0 : 1);
    EXPECT_EQ(paid, c.oldFile ? 0 : 1);
    EXPECT_TRUE(trophy->IsEarned());
    // The record is in the players file, among the player's items.
    EXPECT_NE(ReadFile(tree.SaveFolder() + "players.xml").find(std::string("trophy:") + c.trophy),
              std::string::npos);
  }
}

TEST(gcGame, OptionEventsFollowTheCurrentPlayer) {
  LinkLog log;
  GameTree tree;
  tree.gameplayFactory = [&log] { return std::make_unique<RecordingLink>(log); };
  gcGame* game = tree.LoadGame(false);
  JCSoundBankSet* banks = gcGlobals::Instance().GetSoundBanks();
  Player()->SetSoundVolume(0.25f);
  Player()->SetMusicVolume(0.75f);
  Player()->SetCounter("player_back_id", 3);
  log.calls.clear();
  game->SetCurrentPlayer(Player());
  EXPECT_FLOAT_EQ(banks->FindBank("sounds")->GetVolume(), 0.25f);
  EXPECT_FLOAT_EQ(banks->FindBank("music")->GetVolume(), 0.75f);
  EXPECT_TRUE(Has(log.calls, "back 3"));
  EXPECT_TRUE(Has(log.calls, "faces"));
  EXPECT_TRUE(game->GetCursor().IsVisible());
  Player()->SetGameCursor(false);
  gcGlobals::Instance().GetEventBus()->Send(kEventCursorChanged, false);
  EXPECT_FALSE(game->GetCursor().IsVisible());

  // Focus: lost mutes both groups, regained gives the player's volumes back.
  SetGameState(1);
  OnAppDeactivate();
  EXPECT_FLOAT_EQ(banks->FindBank("sounds")->GetVolume(), 0.0f);
  EXPECT_FLOAT_EQ(banks->FindBank("music")->GetVolume(), 0.0f);
  OnAppActivate();
  EXPECT_FLOAT_EQ(banks->FindBank("sounds")->GetVolume(), 0.25f);
  EXPECT_FLOAT_EQ(banks->FindBank("music")->GetVolume(), 0.75f);
  gcGlobals::Instance().GetPlayerManager()->RemovePlayer(L"player");
  OnAppDeactivate();
  OnAppActivate();
  EXPECT_FLOAT_EQ(banks->FindBank("sounds")->GetVolume(), 0.8f);
  EXPECT_FLOAT_EQ(banks->FindBank("music")->GetVolume(), 0.8f);
  // While loading, focus changes nothing.
  SetGameState(0);
  OnAppDeactivate();
  EXPECT_FLOAT_EQ(banks->FindBank("music")->GetVolume(), 0.8f);
}

TEST(gcGame, LevelsStartThroughTheLink) {
  LinkLog log;
  GameTree tree;
  tree.gameplayFactory = [&log] { return std::make_unique<RecordingLink>(log); };
  gcGame* game = tree.LoadGame();
  EXPECT_TRUE(Has(log.calls, "create"));
  EXPECT_TRUE(Has(log.calls, "prepare"));
  ASSERT_TRUE(IsOpen("title"));

  // The value-changed events the HUD hears.
  struct Hud : gListener {
    std::vector<std::string> keys;
    void OnValue(const char* key, const gPlist*) { keys.push_back(key); }
  } hud;
  hud.SetHandler(kEventValueChanged, Closure<void(const char*, const gPlist*)>::Bind<&Hud::OnValue>(&hud));
  gcGlobals::Instance().GetEventBus()->AddListener(&hud);

  Player()->SetPassedTutorial(false);
  EXPECT_FALSE(game->IsLevelRunning());
  game->StartLevel(1, "Pack01");
  EXPECT_TRUE(game->IsLevelRunning());
  tree.RunFrames(game, 120);
  EXPECT_TRUE(Has(log.calls, "start Pack01 level02.xml"));
  EXPECT_TRUE(Has(log.calls, "background data/share/image/title bg_game_green.png"));
  EXPECT_FALSE(IsOpen("title"));
  EXPECT_EQ(Player()->GetCounter("player_undo_amount"), 1);  // one undo for a player learning the game
  const std::vector<std::string> expected = {"player_undo_amount", "player_joker_amount", "player_shuffle_amount",
                                             "player_undo_amount", "player_money"};
  EXPECT_EQ(hud.keys, expected);
  game->StartLevel(0, "");
  EXPECT_TRUE(Has(log.calls, "start Pack01 level01.xml"));
  EXPECT_EQ(Player()->GetCounter("player_undo_amount"), 1);  // not a second one

  // The pointer reaches the gameplay once no window takes it.
  log.calls.clear();
  game->OnPress(1);
  EXPECT_TRUE(Has(log.calls, "down 1"));
  game->ExecuteCommand("level_pause");
  EXPECT_TRUE(Has(log.calls, "command level_pause"));

  // A failed level leaves the windows alone.
  game->ShowTitle(false);
  tree.RunFrames(game, 120);
  log.startAnswer = false;
  game->StartLevel(0, "Pack01");
  tree.RunFrames(game, 120);
  EXPECT_TRUE(IsOpen("title"));

  // The command line's path becomes a resource key; nothing outside the tree.
  log.startAnswer = true;
  log.calls.clear();
  EXPECT_TRUE(game->StartLevelFile("Pack01/level01.xml"));
  EXPECT_TRUE(Has(log.calls, "start Pack01 level01.xml"));
  EXPECT_TRUE(Has(log.calls, "background "));
  for (const char* bad : {"../Pack01/level01.xml", "/etc/passwd", "", "Pack01/../../x.xml"}) {
    EXPECT_FALSE(game->StartLevelFile(bad)) << bad;
  }
  gcGlobals::Instance().GetEventBus()->RemoveListener(&hud);
}

// A command-line level of a pack is that pack's level (the HUD names both);
// any other file is no pack's level.
TEST(gcGame, ALevelFileOfAPackMakesThePackAndLevelCurrent) {
  LinkLog log;
  GameTree tree;
  tree.gameplayFactory = [&log] { return std::make_unique<RecordingLink>(log); };
  gcGame* game = tree.LoadGame();
  gPackList* packs = gcGlobals::Instance().GetPackList();
  ASSERT_NE(packs, nullptr);
  struct Case {
    const char* file;
    const char* pack;
    int level;
  };
  const Case cases[] = {{"Pack03/level05.xml", "Pack03", 4},
                        {"Pack04/level10.xml", "Pack04", 9},
                        {"Pack03/level99.xml", "", -1},
                        {"Elsewhere/level05.xml", "", -1},
                        {"level05.xml", "", -1}};
  // The player has played the pack: the level file reaches none of it.
  ASSERT_NE(Player(), nullptr);
  Player()->OpenPack("Pack03", -1);
  for (int i = 0; i < 4; ++i) Player()->OpenNextLevel("Pack03", -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    packs->SetCurrentPackName("Pack01");
    packs->SetCurrentLevelIndex(2);
    EXPECT_TRUE(game->StartLevelFile(c.file));
    EXPECT_EQ(packs->GetCurrentPackName(), c.pack);
    EXPECT_EQ(packs->GetCurrentLevelIndex(), c.level);
    EXPECT_TRUE(packs->IsPlayingLevelFile());
    EXPECT_EQ(packs->GetCurrentLevelInfo(), nullptr);
    EXPECT_EQ(packs->GetCurrentPackProgress(), nullptr);
  }
  // Winning it opens nothing.
  ASSERT_TRUE(game->StartLevelFile("Pack03/level05.xml"));
  game->OnLevelWon();
  EXPECT_EQ(Player()->FindPackProgress("Pack03", -1)->GetLevelInfo(5), nullptr);
  // The title ends the level file's play; so does a pack's level.
  game->ShowTitle(false);
  EXPECT_FALSE(packs->IsPlayingLevelFile());
  ASSERT_TRUE(game->StartLevelFile("Pack03/level05.xml"));
  game->StartLevel(4, "Pack03");
  EXPECT_FALSE(packs->IsPlayingLevelFile());
  ASSERT_NE(packs->GetCurrentLevelInfo(), nullptr);
  // A level file that does not start leaves no level file played.
  log.startAnswer = false;
  EXPECT_FALSE(game->StartLevelFile("Pack03/level05.xml"));
  EXPECT_FALSE(packs->IsPlayingLevelFile());
  EXPECT_EQ(packs->GetCurrentPackName(), "");
}

TEST(gcGame, StartLevelWithoutPlayerShowsTheTitle) {
  LinkLog log;
  GameTree tree;
  tree.gameplayFactory = [&log] { return std::make_unique<RecordingLink>(log); };
  gcGame* game = tree.LoadGame(false);
  gcGlobals::Instance().GetPlayerManager()->RemovePlayer(L"player");
  ASSERT_EQ(Player(), nullptr);
  game->StartLevel(0, "Pack01");
  EXPECT_FALSE(Has(log.calls, "start Pack01 level01.xml"));
  EXPECT_TRUE(IsOpen("title"));
}

// The game loaded on a recording link, its title shown and at rest.
gcGame* LoadToTheTitle(GameTree& tree, LinkLog& log) {
  tree.gameplayFactory = [&log] { return std::make_unique<RecordingLink>(log); };
  gcGame* game = tree.LoadGame();
  if (game) tree.RunFrames(game, 120);  // the title's show effect ends
  return game;
}

TEST(gcGame, PointerGoesToTheWindowsBeforeTheGameplay) {
  LinkLog log;
  GameTree tree;
  gcGame* game = LoadToTheTitle(tree, log);
  ASSERT_NE(game, nullptr);
  JCInput input;
  auto send = [&input](JS_PLATFORM_EVENT::Kind kind, int32_t x, int32_t y) { SendPointer(input, kind, x, y); };
  // Where no window has anything, the press goes on to the gameplay.
  send(JS_PLATFORM_EVENT::Kind::PointerMove, 5, 5);
  game->OnPointerMove();
  log.calls.clear();
  send(JS_PLATFORM_EVENT::Kind::ButtonDown, 5, 5);
  game->OnPress(1);
  EXPECT_TRUE(Has(log.calls, "down 1"));
  send(JS_PLATFORM_EVENT::Kind::ButtonUp, 5, 5);
  game->OnRelease(1);
  input.Update();
  // Over the title's first button: the window takes it.
  send(JS_PLATFORM_EVENT::Kind::PointerMove, 512, 404);
  game->OnPointerMove();
  log.calls.clear();
  send(JS_PLATFORM_EVENT::Kind::ButtonDown, 512, 404);
  game->OnPress(1);
  EXPECT_FALSE(Has(log.calls, "down 1"));
}

// While a tutorial step is shown a press goes to it first: on its panel the
// tutorial keeps it (neither the screen nor the level hear of it); anywhere
// else it goes on to the windows and then the level. A paused step lets every
// press through.
TEST(gcGame, ATutorialStepTakesThePressesOnItsPanelBeforeTheScreenAndTheLevel) {
  LinkLog log;
  GameTree tree;
  gcGame* game = LoadToTheTitle(tree, log);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(IsOpen("title"));
  // A step whose panel lies over the title's first button.
  JCTutorial& tutorial = *gcGlobals::Instance().GetTutorial();
  int32_t step = 0;
  while (tutorial.GetStep(static_cast<std::size_t>(step))) ++step;
  pugi::xml_document steps;
  ASSERT_TRUE(steps.load_string(R"(<tutorial><s open="test.panel"><GUI>
      <BUTTON5 ID="4" TEXTURE="data/share/image/gui button_close.png"><POSITION>512 404</POSITION></BUTTON5>
    </GUI></s></tutorial>)"));
  ASSERT_TRUE(tutorial.Load(steps.document_element(), nullptr));
  tutorial.LoadResources();
  Player()->SetPassedTutorial(false);
  tutorial.SetPlayer(Player());  // the steps start anew, as after a switch
  tutorial.StartStep(step);
  ASSERT_EQ(tutorial.GetCurrentStep(), tutorial.GetStep(static_cast<std::size_t>(step)));

  JCInput input;
  auto click = [&](int32_t x, int32_t y) {
    SendPointer(input, JS_PLATFORM_EVENT::Kind::PointerMove, x, y);
    game->OnPointerMove();
    SendPointer(input, JS_PLATFORM_EVENT::Kind::ButtonDown, x, y);
    game->OnPress(1);
    input.Update();
    SendPointer(input, JS_PLATFORM_EVENT::Kind::ButtonUp, x, y);
    game->OnRelease(1);
    input.Update();
    tree.RunFrames(game, 60);
  };
  // Off the panel, where no window has anything: the level has it.
  log.calls.clear();
  click(5, 5);
  EXPECT_TRUE(Has(log.calls, "down 1"));
  // On the step's panel: the tutorial keeps the press from the title's button
  // under it and from the level.
  log.calls.clear();
  click(512, 404);
  EXPECT_FALSE(Has(log.calls, "down 1"));
  EXPECT_TRUE(IsOpen("title"));
  EXPECT_FALSE(IsOpen("mode_select"));
  // The step paused: the title's button has the press and leads on.
  tutorial.Pause();
  log.calls.clear();
  click(512, 404);
  EXPECT_FALSE(Has(log.calls, "down 1"));
  EXPECT_TRUE(IsOpen("mode_select"));
  tutorial.Resume();
  tutorial.ReleaseResources();
}

TEST(GameMain, CompanionFilesStayBelowTheGameFolder) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case cases[] = {
      {"readme.html", true},     {"docs/manual.pdf", true}, {"../outside.sh", false}, {"docs/../../x", false},
      {"/usr/bin/xterm", false}, {"~/x", false},            {"", false},              {"a\\..\\b", false},
      {"http://x.example", false}, {"..", false},           {"a..b.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCompanionPathSafe(c.path), c.safe) << c.path;
}

}  // namespace
}  // namespace QOR::test

namespace QOR::test {
namespace {

TEST(GameMain, ExitOpensOnlyCompanionFilesBelowTheGameFolderAndSaves) {
  GameTree tree;
  tree.SetEditionKey("url_file", "<string>docs/readme.html</string>");
  tree.SetEditionKey("exe_file", "<string>../outside.sh</string>");
  gcGame* game = tree.LoadGame();
  ASSERT_NE(game, nullptr);
  FinishStartup();
  SetGameState(1);
  Player()->SetCounter("player_money", 321);
  OnAppExit();
  const std::vector<std::string> opened = tree.platform.OpenedAddresses();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(JCFileSystem::Instance().GetBaseFolder()) + "docs/readme.html");
  // The game was torn down and its players saved on the way.
  EXPECT_EQ(gcGlobals::Instance().GetGame(), nullptr);
  EXPECT_NE(ReadFile(tree.SaveFolder() + "players.xml").find("<integer>321</integer>"), std::string::npos);
  ResetGameStart();
}

}  // namespace
}  // namespace QOR::test

namespace QOR::test {
namespace {

TEST(gcGame, LoadingOnTheLoaderThreadLeavesTheWindowToTheMainThread) {
  GameTree tree;
  tree.StartEngine();
  JCAppWindow window;
  window.Create("test");
  Window = &window;
  gcGame* game = GetGameController();
  ASSERT_NE(game, nullptr);
  const int32_t before = tree.platform.CursorCalls();
  bool loaded = false;
  std::thread loader([&] { loaded = game->LoadData(); });
  loader.join();
  ASSERT_TRUE(loaded) << game->GetLoadError();
  // The player switch of the loading set the game's cursor, not the window's.
  EXPECT_EQ(tree.platform.CursorCalls(), before);
  EXPECT_TRUE(game->GetCursor().IsVisible());
  // The hand-over on the main thread applies it to the window.
  FinishStartup();
  EXPECT_GT(tree.platform.CursorCalls(), before);
  EXPECT_FALSE(window.IsSystemCursorVisible());
  EXPECT_EQ(tree.platform.LastWindow()->title, "Tarnisk Solitaire");
  gcGlobals::Instance().Shutdown();
  Window = nullptr;
}

}  // namespace
}  // namespace QOR::test

namespace QOR::test {
namespace {

TEST(gcGame, MoneyBoughtThroughTheTestStoreArrivesAfterItsPurchase) {
  GameTree tree;
  gcGame* game = tree.LoadGame();
  ASSERT_EQ(JCInAppCatalogue::Instance().GetDelegate(), game);
  // An item sold as an in-app product goes to the store, not to the coins.
  game->ExecuteCommand("buy_thanks money_small");
  EXPECT_FALSE(game->IsPurchaseSucceeded());
  EXPECT_EQ(Player()->GetCounter("player_money"), 0);
  tree.RunFrames(game, 150);  // the test store answers after two seconds
  EXPECT_EQ(Player()->GetCounter("player_money"), 1000);
  EXPECT_TRUE(game->IsPurchaseSucceeded());
  EXPECT_TRUE(Player()->IsInAppBought());
  EXPECT_TRUE(IsOpen("purchase_success"));
  EXPECT_NE(ReadFile(tree.SaveFolder() + "players.xml").find("<integer>1000</integer>"), std::string::npos);
}

}  // namespace
}  // namespace QOR::test
