#include "game/gameplay/gcGameplay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCText.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticlesFont.h"
#include "engine/media/particles/JCParticlesSprite.h"
#include "engine/services/G_TROPHY.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcScoreMultiplier.h"
#include "game/gameplay/gcScoreText.h"
#include "game/gameplay/sgCommands.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kPlayerPrefix = "player_";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

gcGlobals& Globals() { return gcGlobals::Instance(); }
gPlayer_Solitaire* Player() { return Globals().GetPlayer(); }
gcIGame* Game() { return Globals().GetGame(); }
gcITutorial* Tutorial() { return Globals().GetTutorial(); }
JCEventBus* Bus() { return Globals().GetEventBus(); }
bool IsBowling() { return Globals().GetEdition().GetBool("bowling"); }
bool IsChain() { return Globals().IsChainMode(); }

void Sound(const char* name) { Globals().PlaySound(name); }

// Points and bonus amounts from the data: never negative, and small enough
// that a score times the multiplier, or a counter plus a bonus, stays an int.
constexpr int32_t kMaxDataAmount = 1000000;
int32_t DataAmount(const pugi::xml_attribute& attribute) {
  const long long value = attribute.as_llong();
  return static_cast<int32_t>(std::clamp<long long>(value, 0, kMaxDataAmount));
}

int32_t AddClamped(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

void SaveAll() {
  if (gcIGame* game = Game()) game->SaveAll();
}

int32_t CurrentLevelIndex() {
  const gPackList* packs = Globals().GetPackList();
  return packs ? packs->GetCurrentLevelIndex() : 0;
}

// Counters whose change counts towards trophies, with the trophies they feed.
struct TrophyFeed {
  const char* key;
  std::vector<const char*> trophies;
};

const std::vector<TrophyFeed>& TrophyFeeds() {
  static const std::vector<TrophyFeed> feeds = {
      {"player_joker_counter",
       {"achievements_txt_joker01_name", "achievements_txt_joker02_name", "achievements_txt_joker03_name"}},
      {"player_shuffle_counter",
       {"achievements_txt_reshuffle01_name", "achievements_txt_reshuffle02_name",
        "achievements_txt_reshuffle03_name"}},
      {"player_slots_amount", {"trophy_slots"}},
      {"player_strike_counter_max",
       {"achievements_txt_score_max01_name", "achievements_txt_score_max02_name",
        "achievements_txt_score_max03_name"}},
      {"player_money",
       {"achievements_txt_score01_name", "achievements_txt_score02_name", "achievements_txt_score03_name"}},
      {"player_undo_bought", {"achievements_txt_mulligan_name"}},
  };
  return feeds;
}

void Report(const std::vector<const char*>& trophies, const JS_TROPHY_STAT& stat) {
  gcIGame* game = Game();
  if (!game) return;
  for (const char* trophy : trophies) game->ReportTrophyProgress(trophy, stat);
}

}  // namespace

// The undo stack tells its delegate after each run and each undo.
class gcGameplay::StackDelegate : public JICommandDelegate {
 public:
  explicit StackDelegate(gcGameplay* owner) : owner_(owner) {}
  void OnCommandDone(JICommandBase* command) override { owner_->OnCommandDone(command); }
  void OnCommandUndone(JICommandBase* command) override { owner_->OnCommandUndone(command); }

 private:
  gcGameplay* owner_;
};

gcGameplay::gcGameplay(gcCardSheet* sheet)
    : multiplier_(std::make_unique<gcScoreMultiplier>()),
      stackDelegate_(std::make_unique<StackDelegate>(this)),
      commands_(std::make_unique<JCCommandStack>()),
      board_(std::make_unique<gcBoard>(sheet)),
      hud_(std::make_unique<gcHUDManager>(Globals().GetStringTable())) {
  commands_->SetDelegate(stackDelegate_.get());
  hud_->SetClickCallback(nullptr, PlayWindowSound);
  // The HUD's "open.", "close." and "click." texts are trigger texts of the
  // tutorial; the adapter is looked up per text, since the game controller
  // may make it after this object.
  hud_->SetListener(this, &gcGameplay::OnHudText);
  hud_->SetLevelValues(&levelValues_);
  hud_->LoadEditionWindows();
  // Seeded once per run; the level driver seeds it again for a replayable run.
  bonusTable_.GetRandom().SetSeed(static_cast<uint32_t>(std::time(nullptr)) * 1000u);
  LoadSettings();
  BindEvents();
  if (JCEventBus* bus = Bus()) bus->AddListener(this);
  levelValues_.SetObserver(&gcGameplay::OnLevelValueChanged, this);
}

gcGameplay::~gcGameplay() {
  // Nothing may reach this object once its parts start to go: off the bus
  // first, then the level values' observer and the score window's follow-up.
  if (JCEventBus* bus = Bus()) bus->RemoveListener(this);
  levelValues_.SetObserver(nullptr, nullptr);
  if (JCWindowManager* windows = Globals().GetWindowManager())
    if (JCWindow* score = windows->FindWindow("gameplay_score")) score->SetCallback(kCallbackHidden, nullptr, nullptr);
  if (hud_) {
    hud_->SetLevelValues(nullptr);
    hud_->SetListener(nullptr, nullptr);
  }
  commands_->Clear();
  hud_.reset();
  board_.reset();
}

void gcGameplay::LoadSettings() {
  const std::string key = Globals().GetEdition().GetString("gameplay_settings");
  if (key.empty() || !Repository) return;
  pugi::xml_document* document = Repository->AcquireXml(key);
  if (!document) return;
  LoadSettingsFrom(*document);
  Repository->ReleaseByData(document);
}

void gcGameplay::LoadSettingsFrom(const pugi::xml_node& root) {
  pugi::xml_node process = root.child("gameprocess");
  if (!process) process = root.first_child().child("gameprocess");
  const pugi::xml_node multiplier = process.child("multipler");
  multiplier_->Configure(multiplier.attribute("action_to_multipler").as_uint(),
                         multiplier.attribute("time_decrease").as_float(),
                         multiplier.attribute("time_reduction").as_float());
  const pugi::xml_node score = process.child("score");
  for (const char* name : {"no_special", "special_one", "special_two"})
    scoreTable_.SetInt(name, DataAmount(score.attribute(name)));
  const pugi::xml_node bonuses = process.child("bonuses");
  bonusTable_.Clear();
  bonusValues_.clear();
  bonusTexts_.clear();
  bonusTable_.Load(bonuses);
  const JCStringTable* strings = Globals().GetStringTable();
  for (pugi::xml_node child = bonuses.first_child(); child; child = child.next_sibling()) {
    const std::string type = child.attribute("type").as_string();
    if (child.attribute("value")) bonusValues_[type] = DataAmount(child.attribute("value"));
    if (child.attribute("text")) {
      const std::string text = child.attribute("text").as_string();
      bonusTexts_[type] = strings ? strings->GetWide(text) : pugi::as_wide(text);
    }
  }
  const pugi::xml_node shake = process.child("shake_card");
  const float shift = shake.attribute("shift").as_float(3.0f);
  const float speed = shake.attribute("speed").as_float(100.0f);
  const float damping = shake.attribute("damping").as_float(100.0f);
  // The swing's period is shift / speed: a speed of 0 or a value that is not
  // finite would give the bots an endless or undefined swing.
  if (shake && std::isfinite(shift) && std::isfinite(speed) && std::isfinite(damping) && speed > 0.0f &&
      std::fabs(shift) < 1000.0f)
    gcCard::SetShakeSettings(shift, speed, damping);
}

void gcGameplay::BindEvents() {
  SetHandler(kEventTutorialStepStarted, Closure<void(::JCTutorialStep*)>::Bind<&gcGameplay::OnTutorialStep>(this));
  SetHandler(kEventTutorialStepHidden,
             Closure<void(::JCTutorialStep*)>::Bind<&gcGameplay::OnTutorialStepHidden>(this));
  SetHandler(kEventTutorialFinished, Closure<void()>::Bind<&gcGameplay::OnTutorialFinished>(this));
  SetHandler(kEventLevelLoaded, Closure<void()>::Bind<&gcGameplay::OnLevelLoaded>(this));
  SetHandler(kEventLevelCleared, Closure<void()>::Bind<&gcGameplay::OnLevelCleared>(this));
  SetHandler(kEventDealFromEmptyStock, Closure<void()>::Bind<&gcGameplay::OnAddDeckEmpty>(this));
  SetHandler(kEventValueChanged, Closure<void(const char*, const gPlist*)>::Bind<&gcGameplay::OnValueChanged>(this));
  SetHandler(kEventNextLevel, Closure<void()>::Bind<&gcGameplay::OnNextLevel>(this));
  SetHandler(kEventMoneyBonus, Closure<void(unsigned int)>::Bind<&gcGameplay::OnMoneyBonus>(this));
  SetHandler(kEventDealBegins, Closure<void()>::Bind<&gcGameplay::OnCardDealt>(this));
  SetHandler(kEventCardSelected, Closure<void(gcCard*)>::Bind<&gcGameplay::OnCardSelected>(this));
  SetHandler(kEventPairFound, Closure<void(gcCard*, gcCard*)>::Bind<&gcGameplay::OnPairMatch>(this));
  SetHandler(kEventPairRemoved, Closure<void(gcCard*, gcCard*)>::Bind<&gcGameplay::OnPairRemoved>(this));
  SetHandler(kEventPairRestored, Closure<void(gcCard*, gcCard*)>::Bind<&gcGameplay::OnPairRestored>(this));
  SetHandler(kEventCardCompared, Closure<void(gcCard*)>::Bind<&gcGameplay::OnCardCompared>(this));
  SetHandler(kEventChainMatch, Closure<void(gcCard*)>::Bind<&gcGameplay::OnChainMatch>(this));
  SetHandler(kEventChainCardRemoved, Closure<void(gcCard*)>::Bind<&gcGameplay::OnChainCardRemoved>(this));
}

void gcGameplay::Prepare() {
  board_->LoadSettings();
  hud_->PrepareAll();
}

bool gcGameplay::StartLevel(const std::string& key) {
  levelLoaded_ = false;
  pugi::xml_document* document = Repository ? Repository->AcquireXml(key) : nullptr;
  if (!document) return false;
  // A file that is not a level (a pack's description, say) would lay out an
  // empty board whose stock never ends: it is refused like a missing one.
  const pugi::xml_node levelElement = document->child("level");
  if (!levelElement) {
    Repository->ReleaseByData(document);
    return false;
  }
  jokerArmed_ = false;
  removeSpecialsPending_ = false;
  levelEnded_ = false;
  endResult_ = -1;
  history_.clear();
  drawnBonuses_.clear();
  multiplier_->Reset();
  ResetLevelValues();
  // The slot outlines and the empty stock's hints are the board's own images;
  // leaving a level (Unload) lets them go, so each level takes them again.
  board_->LoadResources();
  levelLoaded_ = board_->LoadLevel(levelElement, Player());
  board_->GetDeckPanel().SetLevelLoaded(levelLoaded_);
  Repository->ReleaseByData(document);
  hud_->OpenAll();
  return levelLoaded_;
}

void gcGameplay::SetLevelValue(const char* key, int32_t value) { levelValues_.SetInt(key, value); }

void gcGameplay::ResetLevelValues() {
  const JCStringTable* strings = Globals().GetStringTable();
  const std::wstring format = strings ? strings->GetWide("game_txt_level_number") : L"game_txt_level_number";
  // A format from the data: only a text with one integer placeholder is filled.
  // A level that is no level of a pack (one named on the command line) has no number.
  const int32_t index = CurrentLevelIndex();
  levelValues_.SetString("name_level", index < 0 ? std::string() : pugi::as_utf8(FormatCountText(format, index + 1)));
  std::string packName;
  if (const gPackList* packs = Globals().GetPackList())
    if (const gPackInfo* pack = packs->GetCurrentPack())
      packName = strings ? pugi::as_utf8(strings->GetWide(pack->GetNameInGame())) : pack->GetNameInGame();
  levelValues_.SetString("name_pack", packName);
  gPlayer_Solitaire* player = Player();
  SetLevelValue("score_start", player ? player->GetCounter("player_money") : 0);
  SetLevelValue("score_earned", 0);
  SetLevelValue("actions", 0);
  levelValues_.SetFloat("multipler_percent", multiplier_->GetPercent());
  SetLevelValue("multipler_value", multiplier_->GetValue());
  if (player)
    if (JCEventBus* bus = Bus())
      for (const char* key : {"player_joker_amount", "player_shuffle_amount", "player_slots_amount", "player_money",
                              "player_undo_amount"})
        bus->SendWithTwoArgs(kEventValueChanged, key, &player->GetPlist());
}

void gcGameplay::OnLevelValueChanged(void* self, const char* key) {
  auto* gameplay = static_cast<gcGameplay*>(self);
  if (JCEventBus* bus = Bus()) bus->SendWithTwoArgs(kEventValueChanged, key, &gameplay->levelValues_);
}

void gcGameplay::Update() {
  if (pauseCount_ > 0) return;
  board_->Update();
  hud_->Update();
  if (multiplier_->Update()) UpdateMultiplierValues();
}

void gcGameplay::UpdateMultiplierValues() {
  levelValues_.SetFloat("multipler_percent", multiplier_->GetPercent());
  const int32_t value = multiplier_->GetValue();
  const int32_t before = levelValues_.GetInt("multipler_value");
  if (value != before) {
    SetLevelValue("multipler_value", value);
    if (value > before) Sound("multiplier");
  }
}

void gcGameplay::Draw() {
  if (!levelLoaded_) return;
  if (background_) background_->Draw();
  board_->Draw();
  hud_->Draw();
}

bool gcGameplay::OnPointerDown(int32_t button) {
  if (pauseCount_ > 0 || board_->IsBusy()) return false;
  if (hud_->OnPointerDown(button)) return true;
  return board_->OnPointerDown(button) != 0;
}

bool gcGameplay::OnPointerUp(int32_t button) {
  if (pauseCount_ > 0 || board_->IsBusy()) return false;
  return hud_->OnPointerUp(button);
}

void gcGameplay::OnPointerMove() {
  if (pauseCount_ <= 0 && !board_->IsBusy()) hud_->OnPointerMove();
  board_->OnPointerMove();
}

void gcGameplay::SetBackground(const std::string& spriteName) {
  if (background_) background_->ReleaseResources();
  background_.reset();
  backgroundName_ = spriteName;
  if (spriteName.empty()) return;
  background_ = std::make_unique<G_SPRITE>(spriteName);
  background_->SetHotSpot(0, 0.0f, 0.0f);
  background_->SetSizeWH(static_cast<float>(gcGlobals::kDesignWidth), static_cast<float>(gcGlobals::kDesignHeight));
  background_->LoadResources();
}

// ---------------------------------------------------------------- commands

void gcGameplay::OnCommand(const std::string& command) {
  if (command == "level_use_joker") {
    if (IsChain())
      UseJokerOnCurrent();
    else
      ArmJoker();
  } else if (command == "level_use_shuffle") {
    ExecuteCommand(std::make_unique<sgCommand_ShuffleUse>(board_.get()));
  } else if (command == "level_take_from_add_deck") {
    ExecuteCommand(std::make_unique<sgCommand_TakeFromAddDeck>(&board_->GetDeckPanel()));
  } else if (command == "level_close_levels" || command == "level_close_main_menu") {
    const bool toLevels = command == "level_close_levels";
    Resume();
    auto leave = toLevels ? +[](void* self) { static_cast<gcGameplay*>(self)->GoToLevels(); }
                          : +[](void* self) { static_cast<gcGameplay*>(self)->GoToMainMenu(); };
    if (!board_->Hide(this, leave)) leave(this);
    hud_->CloseAll(false);
    RefundLevelItems();
    if (gcITutorial* tutorial = Tutorial()) {
      if (tutorial->HasCurrentNonCheckpointStep()) tutorial->RestartFromCheckpoint();
      tutorial->RestartFromCheckpoint();
    }
  } else if (command == "level_pause") {
    Pause();
  } else if (command == "level_resume") {
    Resume();
  } else if (command == "level_restart") {
    // A restart refused while cards fly changes nothing, the tutorial
    // included: a step moved back for a level that goes on could not be done.
    if (board_->IsBusy()) return;
    if (gcITutorial* tutorial = Tutorial())
      if (tutorial->HasCurrentNonCheckpointStep()) tutorial->RestartFromCheckpoint();
    RestartLevel();
  } else if (command == "level_block_input") {
    BlockInput();
  } else if (command == "level_unblock_input") {
    UnblockInput();
  } else if (command == "level_next_level") {
    NextLevel();
  } else if (command == "level_undo") {
    gPlayer_Solitaire* player = Player();
    if (player && player->GetCounter("player_undo_amount") > 0 && !board_->IsBusy() && commands_->Undo()) {
      player->SubtractCounter("player_undo_amount", 1);
      player->AddCounter("player_undo_counter", 1);
    }
  } else if (StartsWith(command, "level_open")) {
    // Exactly two words: "level_open", one blank, a window name.
    const std::string prefix = "level_open ";
    if (!StartsWith(command, prefix.c_str())) return;
    const std::string name = command.substr(prefix.size());
    if (name.empty() || name.find(' ') != std::string::npos) return;
    if (JCWindowManager* windows = Globals().GetWindowManager()) windows->OpenWindow(name, false);
  }
}

void gcGameplay::ExecuteCommand(std::unique_ptr<JICommandBase> command) {
  commands_->Execute(command.release());
}

void gcGameplay::OnCommandDone(JICommandBase* command) {
  (void)command;
  SetLevelValue("actions", levelValues_.GetInt("actions") + 1);
  // The removal that drew a "remove the remaining specials" bonus is over and
  // its cards count as removed: only now are the other specials collected.
  RunPendingSpecialsRemoval();
}

void gcGameplay::OnCommandUndone(JICommandBase* command) {
  SetLevelValue("actions", levelValues_.GetInt("actions") - 1);
  // A pair's undo takes back exactly what that pair's command scored.
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    if (it->command != command) continue;
    if (it->pair) {
      SetLevelValue("score_earned", AddClamped(levelValues_.GetInt("score_earned"), -static_cast<int64_t>(it->points)));
      if (gPlayer_Solitaire* player = Player()) player->SubtractCounter("player_money", it->points);
      UndoBonus(it->bonusType);
      // Saved once the pair and its bonus are both taken back.
      SaveAll();
    }
    history_.erase(std::next(it).base());
    break;
  }
}

void gcGameplay::RunPendingSpecialsRemoval() {
  if (!removeSpecialsPending_) return;
  removeSpecialsPending_ = false;
  // The removals below belong to no command: nothing undoes them.
  JICommandBase* running = running_;
  running_ = nullptr;
  removingSpecials_ = true;
  board_->RemoveRemainingSpecials();
  removingSpecials_ = false;
  running_ = running;
}

void gcGameplay::ForgetCommands() {
  commands_->Clear();
  for (ScoreEntry& entry : history_) entry.command = nullptr;
}

void gcGameplay::Pause() {
  ++pauseCount_;
  if (gcITutorial* tutorial = Tutorial()) tutorial->Pause();
}

void gcGameplay::Resume() {
  // More resumes than pauses (leaving a level resumes, and so may the window
  // that sent the leave) must not bank a pause: the next pause still pauses.
  pauseCount_ = std::max(0, pauseCount_ - 1);
  if (pauseCount_ < 1) {
    if (JCWindowManager* windows = Globals().GetWindowManager()) windows->CloseWindow("gameplay_pause", false);
    if (gcITutorial* tutorial = Tutorial()) tutorial->Resume();
  }
}

void gcGameplay::RestartLevel() {
  if (board_->IsBusy()) return;
  if (gcITutorial* tutorial = Tutorial()) tutorial->HideCurrentStep();
  jokerArmed_ = false;
  levelEnded_ = false;
  endResult_ = -1;
  RefundLevelItems();
  board_->Restart();
  Resume();
}

void gcGameplay::NextLevel() {
  const gPackList* packs = Globals().GetPackList();
  const gPackInfo* pack = packs ? packs->GetCurrentPack() : nullptr;
  if (!pack) return;
  if (packs->GetCurrentLevelIndex() + 1 >= pack->GetLevelCount()) {
    auto leave = +[](void* self) { static_cast<gcGameplay*>(self)->GoToLevels(); };
    if (!board_->Hide(this, leave)) leave(this);
    hud_->CloseAll(false);
    return;
  }
  Resume();
  auto next = +[](void*) {
    if (JCEventBus* bus = Bus()) bus->Send(kEventNextLevel, true);
  };
  if (!board_->Hide(this, next)) next(this);
}

void gcGameplay::GoToLevels() {
  board_->SetActive(false);
  board_->GetDeckPanel().SetLevelLoaded(false);
  if (JCWindowManager* windows = Globals().GetWindowManager()) windows->OpenWindow("levels", false);
  levelLoaded_ = false;
}

void gcGameplay::GoToMainMenu() {
  board_->SetActive(false);
  board_->GetDeckPanel().SetLevelLoaded(false);
  const bool free = Globals().GetEdition().GetBool("free") || Globals().GetEdition().GetBool("f2p");
  gcIGame* game = Game();
  if (game) game->ShowTitle(free);
  levelLoaded_ = false;
  if (free && game) game->ShowInterstitial("LevelGameToMainMenu");
}

void gcGameplay::RefundLevelItems() {
  gPlayer_Solitaire* player = Player();
  if (player && !player->HasPassedTutorial()) {
    // Every joker the level took comes back, on its card or spent on a pair,
    // except one that a reshuffle already gave back: it is not given twice.
    std::map<const gcCard*, int32_t> givenBack = board_->CountJokersGivenBack();
    for (JICommandBase* command : commands_->GetCommands()) {
      if (command->GetName() == "joker_use") {
        const auto* joker = static_cast<const sgCommand_JokerUse*>(command);
        if (int32_t& given = givenBack[joker->GetCard()]; given > 0) {
          --given;
          continue;
        }
        player->AddCounter("player_joker_amount", 1);
      } else if (command->GetName() == "shuffle_use") {
        player->AddCounter("player_shuffle_amount", 1);
      }
    }
    if (player->GetCounter("player_undo_amount") == 0) player->SetCounter("player_undo_amount", 1);
  }
  // Refunds run at restart, at leaving and at unload: what was refunded once
  // must not be found again, so the stack goes with it.
  ForgetCommands();
}

void gcGameplay::Unload() {
  RefundLevelItems();
  if (background_) background_->ReleaseResources();
  board_->Unload();
  hud_->FinishHideAll(true);
  levelLoaded_ = false;
  board_->GetDeckPanel().SetLevelLoaded(false);
}

// ---------------------------------------------------------------- scoring

const char* gcGameplay::ScoreKey(bool firstSpecial, bool secondSpecial) {
  if (firstSpecial && secondSpecial) return "special_two";
  if (firstSpecial || secondSpecial) return "special_one";
  return "no_special";
}

void gcGameplay::ScoreRemoval(const char* key, bool bonus, bool pair) {
  Sound("card_match");
  Sound("card_fly");
  const int32_t points = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(scoreTable_.GetInt(key)) * multiplier_->GetValue(), kMaxDataAmount));
  SetLevelValue("score_earned", AddClamped(levelValues_.GetInt("score_earned"), points));
  if (gPlayer_Solitaire* player = Player()) player->AddCounter("player_money", points);
  multiplier_->AddAction();
  std::string type;
  if (bonus && !removingSpecials_) type = ApplyBonus();
  history_.push_back(ScoreEntry{points, type, removingSpecials_ ? nullptr : running_, pair});
  // Saved once the removal is whole: its points and the counter bonus it drew.
  SaveAll();
  ShowPointsEffect(points);
}

void gcGameplay::OnPairRemoved(gcCard* a, gcCard* b) {
  if (!a || !b) return;
  ScoreRemoval(ScoreKey(a->IsSpecial(), b->IsSpecial()), a->IsBonus() || b->IsBonus(), true);
}

void gcGameplay::OnChainCardRemoved(gcCard* card) {
  if (!card) return;
  const gcCard* current = board_->GetDeck().GetCurrentCard();
  ScoreRemoval(ScoreKey(card->IsSpecial(), current && current->IsSpecial()), card->IsBonus(), false);
}

void gcGameplay::OnPairRestored(gcCard* a, gcCard* b) {
  // The score goes back with the command's undo (OnCommandUndone), which knows
  // which removal it undoes; a restore does not.
  (void)a, (void)b;
}

void gcGameplay::ShowPointsEffect(int32_t points) {
  JCFxLibrary* fx = Globals().GetFxLibrary();
  if (!fx) return;
  const float x = PointerPosition ? static_cast<float>(PointerPosition[0]) : 0.0f;
  const float y = PointerPosition ? static_cast<float>(PointerPosition[1]) : 0.0f;
  if (auto* font = dynamic_cast<JCParticlesFont*>(fx->Find("pair_font"))) {
    if (!pointsEffectPlaced_) {
      const JS_VECTOR2 own = font->GetPosition();
      pointsEffectX_ = own.x;
      pointsEffectY_ = own.y;
      pointsEffectPlaced_ = true;
    }
    font->SetText(IntToString(points));
    font->SetPosition(x + pointsEffectX_, y + pointsEffectY_);
    font->Start();
  }
  if (auto* sprite = dynamic_cast<JCParticlesSprite*>(fx->Find("pair_sprite"))) {
    sprite->SetPosition(x, y);
    sprite->Start();
  }
}

std::string gcGameplay::ApplyBonus() {
  gPlayer_Solitaire* player = Player();
  const bool passed = player && player->HasPassedTutorial();
  // A player still in the tutorial gets only counter bonuses: the draw is made
  // among those types at once (one generator, one draw), never by redrawing.
  std::string type = bonusTable_.Pick(
      passed ? std::function<bool(const std::string&)>() : [](const std::string& t) { return StartsWith(t, kPlayerPrefix); });
  drawnBonuses_.push_back(type);
  if (type.empty()) return type;
  if (StartsWith(type, kPlayerPrefix)) {
    const int32_t value = bonusValues_.count(type) ? bonusValues_[type] : 0;
    if (player) player->AddCounter(type.c_str(), value);
    ShowBonusWindow(FormatCountText(bonusTexts_[type], value));
  } else {
    removeSpecialsPending_ = true;
  }
  return type;
}

void gcGameplay::UndoBonus(const std::string& type) {
  if (!StartsWith(type, kPlayerPrefix)) return;
  const int32_t value = bonusValues_.count(type) ? bonusValues_[type] : 0;
  if (gPlayer_Solitaire* player = Player()) player->SubtractCounter(type.c_str(), value);
}

std::vector<std::string> gcGameplay::TakeDrawnBonuses() {
  std::vector<std::string> drawn;
  drawn.swap(drawnBonuses_);
  return drawn;
}

// ---------------------------------------------------------------- cards

void gcGameplay::OnCardDealt() {
  std::vector<gcCard*> tops;
  board_->GetDeckPanel().CollectSlotTopCards(tops);
  for (gcCard* top : tops) {
    if (gcCard* match = board_->FindMatchFor(top)) {
      match->Shake();
      return;
    }
  }
}

void gcGameplay::OnCardSelected(gcCard* card) {
  if (jokerArmed_) {
    if (commands_->Execute(new sgCommand_JokerUse(card))) jokerArmed_ = false;
  } else {
    Sound("card_select");
  }
}

void gcGameplay::ArmJoker() {
  gPlayer_Solitaire* player = Player();
  if (!player || player->GetCounter("player_joker_amount") == 0) return;
  board_->GetDeck().ClearSelection();
  Sound("joker_click");
  jokerArmed_ = true;
}

void gcGameplay::UseJokerOnCurrent() {
  gPlayer_Solitaire* player = Player();
  if (!player || player->GetCounter("player_joker_amount") == 0) return;
  board_->GetDeck().ClearSelection();
  Sound("joker_click");
  if (gcCard* current = board_->GetDeck().GetCurrentCard()) ExecuteCommand(std::make_unique<sgCommand_JokerUse>(current));
}

void gcGameplay::OnPairMatch(gcCard* a, gcCard* b) {
  // The removal scored while this command runs belongs to it (its undo takes
  // back exactly that).
  auto command = std::make_unique<sgCommand_RemovePair>(&board_->GetDeck(), a, b);
  running_ = command.get();
  commands_->Execute(command.release());
  running_ = nullptr;
}

void gcGameplay::OnCardCompared(gcCard* card) { (void)card; }

void gcGameplay::OnChainMatch(gcCard* card) {
  auto command = std::make_unique<sgCommand_RemoveChain>(&board_->GetDeck(), card);
  running_ = command.get();
  commands_->Execute(command.release());
  running_ = nullptr;
}

// ---------------------------------------------------------------- level end

bool gcGameplay::IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) {
  int64_t sum = 0;
  for (int32_t pins : throws) sum += pins;
  const size_t count = throws.size();
  if (frame != 10) return count < 2 && sum < 10;
  if (count >= 3) return false;
  if (count == 2 && sum < 10) return false;
  return true;
}

bool gcGameplay::IsAnotherThrow() const {
  if (!IsBowling()) return false;
  return IsAnotherThrow(CurrentLevelIndex() + 1, board_->GetThrows());
}

void gcGameplay::OnAddDeckEmpty() {
  if (levelEnded_) return;
  gcDeckPanel& panel = board_->GetDeckPanel();
  if (!IsBowling()) {
    if (panel.NextReservePile())
      ShowScoreWindow(nullptr, nullptr);
    else
      OnLevelCleared();
    return;
  }
  const bool opened = panel.NextReservePile();
  if (opened && IsAnotherThrow())
    ShowScoreWindow(nullptr, nullptr);
  else
    OnLevelCleared();
}

void gcGameplay::OnLevelCleared() {
  // One end per level: a stock that ran out and a win check that follows it
  // must not count the frame, the strike and the level's win twice.
  if (levelEnded_) return;
  if (IsAnotherThrow()) {
    board_->Rethrow();
    ShowScoreWindow(nullptr, nullptr);
    return;
  }
  levelEnded_ = true;
  endResult_ = board_->GetFrameResult();
  if (gPlayer_Solitaire* player = Player()) {
    if (endResult_ == 0) {
      const int32_t strikes = player->GetCounter("player_strike_counter") + 1;
      player->SetCounter("player_strike_counter", strikes);
      if (strikes > player->GetCounter("player_strike_counter_max"))
        player->SetCounter("player_strike_counter_max", strikes);
    } else {
      player->SetCounter("player_strike_counter", 0);
    }
  }
  UpdateBestThrows();
  if (gcIGame* game = Game()) game->SubmitLeaderboardScores();
  ShowScoreWindow(this, &gcGameplay::ShowFinishThunk);
}

void gcGameplay::UpdateBestThrows() {
  const gPackList* packs = Globals().GetPackList();
  gLevelInfo* record = packs ? packs->GetCurrentLevelInfo() : nullptr;
  if (!record) return;
  const std::vector<int32_t>& throws = board_->GetThrows();
  const int64_t stored = SumValues(record->progress);
  const int64_t total = board_->GetThrowTotal();
  if (stored < total || (stored == total && record->progress.size() > throws.size())) {
    record->progress.clear();
    for (int32_t pins : throws) record->progress.push_back(static_cast<uint32_t>(std::max(0, pins)));
  }
  if (gcIGame* game = Game()) game->OnLevelWon();
  SaveAll();
  ReportPackTrophies();
}

void gcGameplay::ShowScoreWindow(void* context, FollowUp function) {
  JCWindowManager* windows = Globals().GetWindowManager();
  JCWindow* window = windows ? windows->FindWindow("gameplay_score") : nullptr;
  if (!window) {
    if (function) function(context);
    return;
  }
  if (auto* score = dynamic_cast<gcILevelScoreWindow*>(window)) {
    // Each showing of the banner keeps its own follow-up.
    score->SetFollowUp(context, function);
    score->ShowThrowWord(board_->GetFrameResult(), board_->GetRemovedSpecialCount());
  } else {
    window->SetCallback(kCallbackHidden, context, function);
  }
  windows->QueueWindow("gameplay_score", false);
}

void gcGameplay::ShowBonusWindow(const std::wstring& text) {
  JCWindowManager* windows = Globals().GetWindowManager();
  JCWindow* window = windows ? windows->FindWindow("gameplay_score") : nullptr;
  if (!window) return;
  if (auto* score = dynamic_cast<gcILevelScoreWindow*>(window)) {
    score->SetFollowUp(nullptr, nullptr);
    score->SetBonusText(text);
  } else {
    window->SetCallback(kCallbackHidden, nullptr, nullptr);
  }
  windows->QueueWindow("gameplay_score", false);
}

void gcGameplay::ShowFinishThunk(void* context) { static_cast<gcGameplay*>(context)->ShowFinish(); }

void gcGameplay::ShowFinish() {
  JCWindowManager* windows = Globals().GetWindowManager();
  if (!windows) return;
  windows->QueueWindow("gameplay_finish", false);
  auto* panel = dynamic_cast<gcIFinishPanel*>(windows->FindWindow("gameplay_finish"));
  const gPackList* packs = Globals().GetPackList();
  const gLevelInfo* record = packs ? packs->GetCurrentLevelInfo() : nullptr;
  if (!panel) return;
  // The level's result (its word and sound) stands without a stored record too.
  panel->ShowThrowWord(board_->GetFrameResult(), board_->GetRemovedSpecialCount());
  const std::wstring separator = IsBowling() ? L" " : L"/";
  const uint32_t specials = static_cast<uint32_t>(std::max(0, board_->GetSpecialCount()));
  std::vector<uint32_t> throws;
  for (int32_t pins : board_->GetThrows()) throws.push_back(static_cast<uint32_t>(std::max(0, pins)));
  const std::wstring thisTime = FormatBowlingScore(throws, specials, separator);
  // A level with no stored record (one opened from a file) has this play as
  // its best: the panel's formats are filled either way, never shown raw.
  panel->SetResults(record ? FormatBowlingScore(record->progress, specials, separator) : thisTime, thisTime);
}

void gcGameplay::ReportPackTrophies() {
  gPlayer_Solitaire* player = Player();
  gPackList* packs = Globals().GetPackList();
  if (!player || !packs) return;
  auto specials = [packs](const std::string& name) {
    const gPackInfo* pack = packs->FindPack(name);
    return pack ? pack->GetSpecialCardTotal() : -1;
  };
  Report({"trophy_packs_normalmode_01", "trophy_packs_normalmode_02", "trophy_packs_normalmode_03"},
         JS_TROPHY_STAT::FromInt(player->CountPacksWithScore(300, 0)));
  Report({"trophy_packs_hardmode_01", "trophy_packs_hardmode_02", "trophy_packs_hardmode_03"},
         JS_TROPHY_STAT::FromInt(player->CountPacksWithScore(300, 1)));
  Report({"achievements_txt_easy_score01_name", "achievements_txt_easy_score02_name",
          "achievements_txt_easy_score03_name"},
         JS_TROPHY_STAT::FromInt(player->CountPacksCompleted(0, specials)));
  Report({"achievements_txt_hard_score01_name", "achievements_txt_hard_score02_name",
          "achievements_txt_hard_score03_name"},
         JS_TROPHY_STAT::FromInt(player->CountPacksCompleted(1, specials)));
  Report({"achievements_txt_easy_all_levels_name"}, JS_TROPHY_STAT::FromBool(packs->AllPacksWon(0)));
  Report({"achievements_txt_hard_all_levels_name"}, JS_TROPHY_STAT::FromBool(packs->AllPacksWon(1)));
}

// ---------------------------------------------------------------- events

void gcGameplay::OnLevelLoaded() {
  ForgetCommands();
  multiplier_->Reset();
  levelValues_.SetFloat("multipler_percent", multiplier_->GetPercent());
  SetLevelValue("multipler_value", multiplier_->GetValue());
}

void gcGameplay::OnValueChanged(const char* key, const gPlist* values) {
  (void)values;
  gPlayer_Solitaire* player = Player();
  if (!key || !player) return;
  for (const TrophyFeed& feed : TrophyFeeds())
    if (std::string(key) == feed.key) Report(feed.trophies, JS_TROPHY_STAT::FromInt(player->GetCounter(feed.key)));
}

void gcGameplay::OnNextLevel() {
  if (gcIGame* game = Game()) game->StartLevel(CurrentLevelIndex() + 1, "");
}

void gcGameplay::OnMoneyBonus(unsigned int amount) {
  if (gPlayer_Solitaire* player = Player()) {
    player->AddCounter("player_money", static_cast<int>(std::min<unsigned int>(amount, 0x7fffffffu)));
    SaveAll();
  }
}

void gcGameplay::BlockInput() {
  hud_->SetInputLocked(true);
  board_->GetDeckPanel().SetBlocked(true);
  board_->SetInputBlocked(true);
}

void gcGameplay::UnblockInput() {
  hud_->SetInputLocked(false);
  board_->GetDeckPanel().SetBlocked(false);
  board_->SetInputBlocked(false);
  board_->GetDeck().ClearAllowedCards();
}

void gcGameplay::OnTutorialStep(::JCTutorialStep* step) {
  gcITutorial* tutorial = Tutorial();
  uint32_t index = 0;
  std::vector<std::string> elements;
  if (!tutorial || !tutorial->DescribeStep(step, index, elements)) return;
  if (index < 3) return;
  hud_->SetInputLocked(true);
  bool boardBlocked = true;
  bool stockBlocked = true;
  gcDeck& deck = board_->GetDeck();
  gcCard* previous = nullptr;
  for (const std::string& name : elements) {
    if (StartsWith(name, "card_")) {
      const int32_t id = StringToInt(name.c_str() + 5);
      gcCard* card = nullptr;
      if (id == -1) {
        // The first slot's top card, made to match the card named before it
        // by rank (also over a value the level fixed for its stock: the step
        // promises the player a pair), without a second copy of a card.
        card = board_->GetDeckPanel().GetFirstSlotTopCard();
        if (card) {
          deck.GiveRankOf(card, previous);
          deck.AllowCard(card->GetId());
        }
      } else {
        card = deck.AllowCard(id);
      }
      previous = card;
      boardBlocked = false;
    } else if (StartsWith(name, "HUD_")) {
      hud_->SetInputLocked(false, name);
    } else if (name == "add_deck") {
      stockBlocked = false;
    } else if (name == "all_card") {
      boardBlocked = false;
    }
  }
  board_->SetInputBlocked(boardBlocked);
  board_->GetDeckPanel().SetBlocked(stockBlocked);
}

void gcGameplay::OnTutorialStepHidden(::JCTutorialStep* step) {
  (void)step;
  UnblockInput();
}

void gcGameplay::OnTutorialFinished() {
  UnblockInput();
  SaveAll();
}

void gcGameplay::OnHudText(void* self, const std::string& text) {
  (void)self;
  if (gcIGame* game = Game())
    if (gcITutorialObject* tutorial = game->GetTutorialObject()) tutorial->OnTrigger(text);
}

}  // namespace QOR
