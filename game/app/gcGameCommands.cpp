// The game controller's commands, shop, options, delegates, progress and trophies.
#include <cstdio>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCText.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/sound/JCSoundBankSet.h"
#include "engine/platform/JIPlatform.h"
#include "engine/services/G_TROPHY.h"
#include "engine/services/JCInAppCatalogue.h"
#include "engine/services/JCLeaderboards.h"
#include "engine/services/JCTrophyList.h"
#include "game/app/gcGame.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// Prefixes that route names. A store name starting with kPlayerPrefix is a player counter whose
// value picks the store step. kPackProduct and kMoneyProduct choose the branch taken in
// OnPurchaseSucceeded.
constexpr const char* kPlayerPrefix = "player_";
constexpr const char* kPackProduct = "pack_";
constexpr const char* kMoneyProduct = "money_";

// Advert kinds and network numbers as handed to JCAdManager. On the platform kPlatformBanner0,
// ShowBanner also queues kNetworkBannerPlatform2.
constexpr int kAdBanner = 0;
constexpr int kAdInterstitial = 2;
constexpr int32_t kNetworkBannerPlatform2 = 0;
constexpr int32_t kNetworkBanner = 2;
constexpr int32_t kNetworkInterstitial = 3;
constexpr int32_t kNetworkNotified = 5;
constexpr int kPlatformBanner0 = 2;
// The score passed to CountPacksWithScore for the two pack-score trophy groups, once per
// difficulty.
constexpr int kPackTrophyScore = 300;

// With position 0, rfind only tests a match starting at index 0, so this is a prefix test. An
// empty prefix always matches.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// One trophy group has a statistic source, the counter name read when the source is Counter (null
// otherwise), and up to three trophy names that all get that one statistic. Null names are
// skipped.
struct TrophyGroup {
  enum class Source { Counter, AllEasyWon, AllHardWon, EasyPacksScored, HardPacksScored, EasyCompleted, HardCompleted };
  Source source;
  const char* counter;  // for Source::Counter
  const char* trophies[3];
};

// The trophies re-evaluated on every player switch, in this order, with the
// statistic each group reads.
constexpr TrophyGroup kTrophyGroups[] = {
    {TrophyGroup::Source::Counter, counter::kShuffleCounter,
     {"achievements_txt_reshuffle01_name", "achievements_txt_reshuffle02_name", "achievements_txt_reshuffle03_name"}},
    {TrophyGroup::Source::Counter, counter::kJokerCounter,
     {"achievements_txt_joker01_name", "achievements_txt_joker02_name", "achievements_txt_joker03_name"}},
    {TrophyGroup::Source::Counter, counter::kSlotsAmount, {"trophy_slots", nullptr, nullptr}},
    {TrophyGroup::Source::Counter, counter::kUndoBought, {"achievements_txt_mulligan_name", nullptr, nullptr}},
    {TrophyGroup::Source::Counter, counter::kStrikeCounterMax,
     {"achievements_txt_score_max01_name", "achievements_txt_score_max02_name", "achievements_txt_score_max03_name"}},
    {TrophyGroup::Source::Counter, counter::kMoney,
     {"achievements_txt_score01_name", "achievements_txt_score02_name", "achievements_txt_score03_name"}},
    {TrophyGroup::Source::AllEasyWon, nullptr, {"achievements_txt_easy_all_levels_name", nullptr, nullptr}},
    {TrophyGroup::Source::AllHardWon, nullptr, {"achievements_txt_hard_all_levels_name", nullptr, nullptr}},
    {TrophyGroup::Source::EasyPacksScored, nullptr,
     {"trophy_packs_normalmode_01", "trophy_packs_normalmode_02", "trophy_packs_normalmode_03"}},
    {TrophyGroup::Source::HardPacksScored, nullptr,
     {"trophy_packs_hardmode_01", "trophy_packs_hardmode_02", "trophy_packs_hardmode_03"}},
    {TrophyGroup::Source::EasyCompleted, nullptr,
     {"achievements_txt_easy_score01_name", "achievements_txt_easy_score02_name", "achievements_txt_easy_score03_name"}},
    {TrophyGroup::Source::HardCompleted, nullptr,
     {"achievements_txt_hard_score01_name", "achievements_txt_hard_score02_name", "achievements_txt_hard_score03_name"}},
};

}  // namespace

// ---- Commands and the shop ----

void gcGame::ExecuteCommand(const std::string& command) {
  // Commands go by prefix. "level_" reaches the gameplay only once it has been created. Anything
  // starting with "buy" (buy, buy_thanks, buy_force, buy_fail) goes to BuyStoreItem. Any other
  // text is ignored.
  if (StartsWith(command, "level_")) {
    if (gameplay_ && gameplay_->HasGameplay()) gameplay_->OnCommand(command);
  } else if (StartsWith(command, "buy")) {
    BuyStoreItem(command);
  }
}

void gcGame::BuyStoreItem(const std::string& command) {
  const std::deque<std::string> words = Split(command, ' ', true);
  // The command is "verb item", for example "buy_thanks money_small". With fewer than two words no
  // item is named and nothing happens.
  if (words.size() < 2) return;
  const std::string& verb = words[0];
  JCStoreItem* item = FindStoreItem(words[1]);
  gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  // With no current player FindStoreItem already answers null, so both checks stop a purchase that
  // has nobody to credit.
  if (!item || !player) return;

  // In a build with in-app purchases, an item carrying a store key goes to the real store. No
  // money is taken here; the outcome arrives later through OnPurchaseStarted, OnPurchaseSucceeded
  // and OnPurchaseFinished.
  if (gcGlobals::Instance().HasInApp() && !item->GetInAppKey().empty()) {
    JCInAppCatalogue::Instance().Purchase(item->GetInAppKey());
    return;
  }

  // Otherwise the item is paid in game money. Money 500 and price 300: the item's counter gains 1,
  // money drops to 200, and everything is saved. Money 200: "buy_force" opens shop_money,
  // "buy_fail" opens money_not_enough, and "buy" or "buy_thanks" do nothing.
  const int32_t price = item->GetPrice();
  if (player->GetCounter(counter::kMoney) >= price) {
    // The undo item also counts in kUndoBought, the counter the mulligan trophy group reads in
    // CheckAchievements.
    if (item->GetName() == counter::kUndoAmount) player->AddCounter(counter::kUndoBought, 1);
    // The item's name is the counter it raises, one step per purchase.
    player->AddCounter(item->GetName().c_str(), 1);
    player->SubtractCounter(counter::kMoney, price);
    if (verb == "buy_thanks" && windows_) {
      if (JCWindow* thanks = windows_->FindWindow("purchase_success")) {
        // The shown-callback is attached before the window is queued, so the success sound plays
        // when it appears. The thunk turns the void* back into this object.
        thanks->SetCallback(kCallbackShown, this, &gcGame::PlayPurchaseSuccessSoundThunk);
      }
      windows_->QueueWindow("purchase_success", false);
    }
    SaveAll();
  } else if (verb == "buy_force") {
    OpenWindow("shop_money", false);
  } else if (verb == "buy_fail") {
    OpenWindow("money_not_enough", false);
  }
}

JCStoreItem* gcGame::FindStoreItem(const std::string& name) {
  gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  if (!player) return nullptr;
  // Items of one counter are steps: the first step the player has not reached.
  const int32_t reached = StartsWith(name, kPlayerPrefix) ? player->GetCounter(name.c_str()) : 0;
  return const_cast<JCStoreItem*>(storeItems_.FindAvailable(name, reached));
}

JCPropertyValue* gcGame::GetStoreProperty(const std::string& path) {
  std::deque<std::string> words = Split(path, '.', true);
  // A path must start with "store". For example "store.a.b" asks the list for the words "a" and
  // "b", while any other first word gives null.
  if (words.empty() || words.front() != "store") return nullptr;
  words.pop_front();
  return const_cast<JCPropertyValue*>(&storeItems_.GetPropertyByPath(words));
}

// A plain function pointer with a void* lets the window's callback reach this object. The pointer
// it gets is the this given to SetCallback.
void gcGame::PlayPurchaseSuccessSoundThunk(void* game) { static_cast<gcGame*>(game)->PlayPurchaseSuccessSound(); }

void gcGame::PlayPurchaseSuccessSound() { PlaySound("success_purchase_open"); }

// ---- Progress ----

void gcGame::OnLevelWon() {
  // Opens the next level and, once the pack's score is high enough, the next pack, both only at
  // the player's current difficulty.
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  gPackList* packs = globals.GetPackList();
  // A level file is played outside the progress: it opens nothing.
  if (!player || !packs || packs->IsPlayingLevelFile()) return;
  const gPackInfo* pack = packs->GetCurrentPack();
  if (!pack) return;
  const std::string& name = pack->GetName();
  const int level = packs->GetCurrentLevelIndex();
  const int difficulty = player->GetDifficulty();
  gPackProgress* progress = player->FindPackProgress(name, difficulty);

  // With a 10-level pack, winning index 3 opens index 4 unless progress already has info for it.
  // Winning index 9, the last, opens no level. Winning an already opened level again opens
  // nothing.
  if (level + 1 < pack->GetLevelCount() && progress && !progress->GetLevelInfo(level + 1)) {
    player->OpenNextLevel(name, difficulty);
  }
  player->SetLastLevel(name, level);

  // The next pack is found by number: the current pack's number plus one.
  const gPackInfo* next = packs->GetPack(pack->GetNumber() + 1);
  if (!next || !progress) return;
  // With a score to win of 1000, a total of 950 opens nothing, while 1000 or more goes on to open
  // the next pack.
  if (progress->GetTotalScore() < pack->GetScoreToWin()) return;
  // A next pack already open at this difficulty is left as it is.
  if (player->FindPackProgress(next->GetName(), difficulty)) return;
  // A free edition sells the packs that have a product; winning does not open them.
  if (globals.IsFreeEdition() && !next->GetInAppKey().empty()) return;
  player->OpenPack(next->GetName(), difficulty);
}

// ---- Trophies and leaderboards ----

void gcGame::ReportTrophyProgress(const std::string& trophy, const JS_TROPHY_STAT& stat) {
  gcGlobals::Instance().ReportTrophyProgress(trophy, stat);
}

void gcGame::ShowTrophyGot(G_TROPHY* trophy) {
  // Leaderboard scores are handed over even when no window can show the trophy.
  if (!trophy) return;
  SubmitLeaderboardScores();
  if (!windows_) return;
  JCWindow* window = windows_->FindWindow("trophy_get");
  // The trophy_get window must implement gcITrophyQueue. Otherwise the trophy is neither queued
  // nor shown.
  auto* queue = dynamic_cast<gcITrophyQueue*>(window);
  if (!queue) return;
  queue->QueueTrophy(trophy);
  windows_->QueueWindow("trophy_get", false);
}

void gcGame::SubmitLeaderboardScores() {
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  if (!player) return;
  // The scores go to the leaderboards' ids; this program reaches no network,
  // so they are only kept as the last ones handed over.
  submittedMoney_ = player->GetCounter(counter::kMoneyCounter);
  submittedScore_ = player->GetEasyTotal() + player->GetHardTotal();
  if (JCLeaderboards* boards = globals.GetLeaderboards()) {
    (void)boards->GetId("money");
    (void)boards->GetId("score");
  }
}

void gcGame::CheckAchievements() {
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  JCTrophyList* trophies = globals.GetTrophyList();
  if (!trophies) return;
  // Earned flags are cleared first so that one player's trophies do not carry over to the next
  // player after a switch.
  trophies->ResetEarned();
  // Nobody current holds no trophy.
  if (!player) return;
  // What the player has earned stays earned.
  for (const auto& trophy : trophies->GetTrophies()) {
    if (player->HasTrophy(trophy->GetName())) trophy->SetEarned(true);
  }
  gPackList* packs = globals.GetPackList();
  // Gives a pack's special card total to CountPacksCompleted, or -1 when the pack or the pack list
  // is missing.
  auto specialCards = [packs](const std::string& name) {
    const gPackInfo* pack = packs ? packs->FindPack(name) : nullptr;
    return pack ? pack->GetSpecialCardTotal() : -1;
  };
  // Each group's statistic is worked out once and given to all its trophies. The difficulty
  // argument 0 is easy and 1 is hard, matching the AllEasyWon and AllHardWon cases.
  for (const TrophyGroup& group : kTrophyGroups) {
    JS_TROPHY_STAT stat;
    switch (group.source) {
      case TrophyGroup::Source::Counter: stat = JS_TROPHY_STAT::FromInt(player->GetCounter(group.counter)); break;
      case TrophyGroup::Source::AllEasyWon: stat = JS_TROPHY_STAT::FromBool(packs && packs->AllPacksWon(0)); break;
      case TrophyGroup::Source::AllHardWon: stat = JS_TROPHY_STAT::FromBool(packs && packs->AllPacksWon(1)); break;
      case TrophyGroup::Source::EasyPacksScored:
        stat = JS_TROPHY_STAT::FromInt(player->CountPacksWithScore(kPackTrophyScore, 0));
        break;
      case TrophyGroup::Source::HardPacksScored:
        stat = JS_TROPHY_STAT::FromInt(player->CountPacksWithScore(kPackTrophyScore, 1));
        break;
      case TrophyGroup::Source::EasyCompleted:
        stat = JS_TROPHY_STAT::FromInt(player->CountPacksCompleted(0, specialCards));
        break;
      case TrophyGroup::Source::HardCompleted:
        stat = JS_TROPHY_STAT::FromInt(player->CountPacksCompleted(1, specialCards));
        break;
    }
    // Only the trophy list's own test: nothing is shown or paid here.
    for (const char* name : group.trophies) {
      if (name) trophies->Update(name, stat);
    }
  }
  // A trophy met here was earned before it was recorded (a players file from
  // before the record, or a trophy added since): it counts as earned and paid.
  for (const auto& trophy : trophies->GetTrophies()) {
    if (trophy->IsEarned()) player->RecordTrophy(trophy->GetName());
  }
}

// ---- Adverts ----

void gcGame::ShowInterstitial(const std::string& placement) {
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  // Interstitials only appear in a free edition on a mobile platform, and never for a player who
  // has made an in-app purchase. With no current player they can still show.
  if (!globals.IsFreeEdition() || !globals.IsMobilePlatform() || (player && player->IsInAppBought())) return;
  JCAdManager& adverts = JCAdManager::Instance();
  // The queue is a fallback list refilled only when empty. Networks are tried from the back and
  // each one is popped even when it fails. The loop stops at the first ShowAd success, and a
  // failed run leaves the queue empty for the next refill.
  if (interstitialQueue_.empty() && adverts.HasNetwork(kNetworkInterstitial)) {
    interstitialQueue_.push_back(kNetworkInterstitial);
  }
  while (!interstitialQueue_.empty()) {
    const int32_t network = interstitialQueue_.back();
    interstitialQueue_.pop_back();
    if (adverts.ShowAd(network, kAdInterstitial, placement)) break;
  }
}

void gcGame::ShowBanner() {
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  // Banners, unlike interstitials, are not limited to mobile platforms.
  if (!globals.IsFreeEdition() || (player && player->IsInAppBought())) return;
  // Banners already up are hidden first, so only the one shown below remains.
  HideBanners();
  JCAdManager& adverts = JCAdManager::Instance();
  // On kPlatformBanner0 both networks are queued. Popping from the back tries kNetworkBanner first
  // and falls back to kNetworkBannerPlatform2. If the first succeeds, the fallback stays queued,
  // so the next call skips the refill and tries only that one.
  if (bannerQueue_.empty()) {
    if (globals.GetPlatform() == kPlatformBanner0 && adverts.HasNetwork(kNetworkBannerPlatform2)) {
      bannerQueue_.push_back(kNetworkBannerPlatform2);
    }
    if (adverts.HasNetwork(kNetworkBanner)) bannerQueue_.push_back(kNetworkBanner);
  }
  while (!bannerQueue_.empty()) {
    const int32_t network = bannerQueue_.back();
    bannerQueue_.pop_back();
    if (adverts.ShowAd(network, kAdBanner, std::string())) break;
  }
}

void gcGame::HideBanners() { JCAdManager::Instance().HideAds(JCAdManager::kAllNetworks, kAdBanner, std::string()); }

void gcGame::NotifyNetwork5() { JCAdManager::Instance().Slot7(kNetworkNotified, std::string()); }

// ---- Options ----

const gPlayer_Solitaire& gcGame::VolumeSource() const {
  const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  // With no current player, the template player's volumes apply.
  return player ? *player : templatePlayer_;
}

void gcGame::OnSoundsChanged() {
  if (JCSoundBankSet* banks = gcGlobals::Instance().GetSoundBanks()) {
    banks->SetVolume("sounds", VolumeSource().GetSoundVolume());
  }
}

void gcGame::OnMusicChanged() {
  if (JCSoundBankSet* banks = gcGlobals::Instance().GetSoundBanks()) {
    banks->SetVolume("music", VolumeSource().GetMusicVolume());
  }
}

void gcGame::OnFullscreenChanged() {
  // The window belongs to the main thread. The loader's player switch is
  // followed by the main thread's own at the end of loading, which applies it.
  if (!OnMainThread()) return;
  gcGlobals::Instance().ApplyScreenMode();
}

void gcGame::OnCursorChanged() {
  gcGlobals& globals = gcGlobals::Instance();
  // On mobile the drawn cursor is always hidden, whatever the player's option.
  if (globals.IsMobilePlatform()) {
    cursor_.SetVisible(false);
    return;
  }
  const gPlayer_Solitaire* player = globals.GetPlayer();
  // With no current player the game's own cursor shows. The system cursor is shown exactly when
  // the game's cursor is not.
  const bool own = !player || player->IsGameCursor();
  cursor_.SetVisible(own);
  // The system cursor is the window's, of the main thread (see OnFullscreenChanged).
  if (Window && OnMainThread()) Window->SetSystemCursorVisible(!own);
}

void gcGame::OnCardBackChanged() {
  const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  // Needs both a current player and a gameplay link. The card sheet itself exists as soon as the
  // link does.
  if (player && gameplay_) gameplay_->SetCardBack(player->GetCounter(counter::kBackId));
}

void gcGame::OnCardFacesChanged() {
  const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  if (player && gameplay_) gameplay_->SetCardFaces(player->GetCardFaces());
}

// ---- Purchase delegate ----

void gcGame::OnProductsReceived() {}

void gcGame::OnPurchaseStarted() {
  OpenWindow("shop_freeze", false);
  // The flag is cleared so that an earlier purchase's success is not credited to this one.
  purchaseSucceeded_ = false;
}

void gcGame::OnPurchaseFinished(int status, int result) {
  (void)status, (void)result;
  if (windows_) windows_->CloseWindow("shop_freeze", false);
  if (purchaseSucceeded_) {
    if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->Send(kEventPurchaseSucceeded, true);
  } else {
    OpenWindow("purchase_fail", false);
  }
}

void gcGame::OnPurchaseSucceeded(JCInAppProduct* product) {
  if (!product) return;
  gcGlobals& globals = gcGlobals::Instance();
  gPlayer_Solitaire* player = globals.GetPlayer();
  // Bought with nobody playing: nothing can be given, so it is not told as a
  // success (the purchase's end then opens the failure window).
  if (!player) {
    std::fprintf(stderr, "purchase: \"%s\" bought with no current player; nothing given\n", product->productId.c_str());
    return;
  }
  const std::string& id = product->productId;
  // A pack product opens every pack carrying that key at both difficulties, 0 and 1, for the
  // current player.
  if (StartsWith(id, kPackProduct)) {
    if (gPackList* packs = globals.GetPackList()) {
      for (const gPackInfo* pack : packs->FindPacksByInAppKey(id)) {
        player->OpenPack(pack->GetName(), 0);
        player->OpenPack(pack->GetName(), 1);
      }
    }
    if (windows_) {
      windows_->CloseWindow("pack_purchase", false);
      windows_->RefreshWindow("packs");
    }
  } else if (StartsWith(id, kMoneyProduct)) {
    // A money product gives the value of the store item named by the product id.
    if (const JCStoreItem* item = FindStoreItem(id)) {
      player->AddCounter(counter::kMoney, item->GetValue());
    } else {
      std::fprintf(stderr, "purchase: no store item for \"%s\"; no money given\n", id.c_str());
    }
    SubmitLeaderboardScores();
  }
  // Any product reaching here counts as a success, including an id that matched neither prefix.
  purchaseSucceeded_ = true;
  if (windows_) {
    if (JCWindow* thanks = windows_->FindWindow("purchase_success")) {
      thanks->SetCallback(kCallbackShown, this, &gcGame::PlayPurchaseSuccessSoundThunk);
    }
    OpenWindow("purchase_success", false);
  }
  // The first in-app purchase marks the player, which stops ShowBanner and ShowInterstitial from
  // then on. Banners already showing are hidden at once.
  if (!player->IsInAppBought()) {
    player->SetInAppBought(true);
    JCAdManager::Instance().HideAds(JCAdManager::kAllNetworks, kAdBanner, std::string());
  }
  SaveAll();
}

// ---- Advert delegate ----

void gcGame::OnReward(int amount, int network) {
  (void)network;
  gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  if (!player) return;
  // The rewarded amount goes into the money counter. With no player nothing is given, and the
  // network is ignored.
  player->AddCounter(counter::kMoney, amount);
  // Money lives in the players file: that is what must be saved.
  SaveAll();
}

void gcGame::Notify2(int argument) {
  (void)argument;
  // Banners are hidden on every platform except kPlatformWithOwnFocus. Notify3 does the same.
  if (gcGlobals::Instance().GetPlatform() != kPlatformWithOwnFocus) {
    JCAdManager::Instance().HideAds(JCAdManager::kAllNetworks, kAdBanner, std::string());
  }
}

void gcGame::Notify3(int argument) { Notify2(argument); }

void gcGame::Notify4(int network) {
  // Runs in order: gameplay resumed if present, the manager's Slot6 for that network, banners
  // hidden and shown again through the queue, then network kNetworkNotified told.
  if (gameplay_ && gameplay_->HasGameplay()) gameplay_->Resume();
  JCAdManager::Instance().Slot6(network);
  ShowBanner();
  NotifyNetwork5();
}

void gcGame::OnAdLoaded(int network, int kind, int argument) {
  // Only banner and interstitial kinds are shown once loaded; other kinds are left alone.
  if (kind == kAdBanner || kind == kAdInterstitial) JCAdManager::Instance().ShowLoadedAd(network, kind, argument);
}

void gcGame::OnOfferAvailable(int network, int argument) {
  (void)argument;
  if (!windows_) return;
  // The offerwall window must implement gcIOfferwall. Otherwise the offer is dropped.
  if (auto* wall = dynamic_cast<gcIOfferwall*>(windows_->FindWindow("offerwall"))) wall->AddNetwork(network);
}

// ---- Game-service delegate: nothing to show ----

void gcGame::OnSignInChanged(bool signedIn) { (void)signedIn; }

void gcGame::OnScoresReported() {}

}  // namespace QOR
