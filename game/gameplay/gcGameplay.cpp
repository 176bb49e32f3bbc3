#include "game/gameplay/gcGameplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCText.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplaySupport.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcScoreMultiplier.h"
#include "game/gameplay/gcScoreText.h"
#include "game/gameplay/sgCommands.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

using namespace gameplay_support;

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
      rules_(Globals().GetRules()),
      board_(std::make_unique<gcBoard>(sheet, rules_)),
      hud_(std::make_unique<gcHUDManager>(Globals().GetStringTable())),
      levelEnd_(std::make_unique<gcGameplayLevelEnd>(board_.get())),
      score_(std::make_unique<gcGameplayScore>(levelValues_, multiplier_.get(), board_.get(), levelEnd_.get())),
      commands_(std::make_unique<gcGameplayCommands>(board_.get(), score_.get(), stackDelegate_.get())) {
  hud_->SetClickCallback(nullptr, PlayWindowSound);
  // The HUD's "open.", "close." and "click." texts are trigger texts of the
  // tutorial; the adapter is looked up per text, since the game controller
  // may make it after this object.
  hud_->SetListener(this, &gcGameplay::OnHudText);
  hud_->SetLevelValues(&levelValues_);
  hud_->LoadEditionWindows();
  // An armed joker waits for the card it goes to: its button stays held so
  // long, which is all that tells the player a card press will spend it.
  commands_->SetArmedListener(this, [](void* self, bool armed) {
    if (auto& hud = static_cast<gcGameplay*>(self)->hud_) hud->SetActionHeld(kJokerCommand, armed);
  });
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
  commands_->SetArmedListener(nullptr, nullptr);
  commands_->GetCommandStack()->Clear();
  hud_.reset();
  board_.reset();
}

void gcGameplay::LoadSettings() {
  const std::string key = Globals().GetEdition().GetString("gameplay_settings");
  if (key.empty() || !Repository) return;
  const JCXmlHandle document(Repository, key);
  if (document) LoadSettingsFrom(*document);
}

void gcGameplay::LoadSettingsFrom(const pugi::xml_node& root) {
  pugi::xml_node process = root.child("gameprocess");
  if (!process) process = root.first_child().child("gameprocess");
  const pugi::xml_node multiplier = process.child("multipler");
  multiplier_->Configure(multiplier.attribute("action_to_multipler").as_uint(),
                         multiplier.attribute("time_decrease").as_float(),
                         multiplier.attribute("time_reduction").as_float());
  score_->LoadSettingsFrom(process);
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
  JCXmlHandle document(Repository, key);
  if (!document) return false;
  // A file that is not a level (a pack's description, say) would lay out an
  // empty board whose stock never ends: it is refused like a missing one.
  const pugi::xml_node levelElement = document->child("level");
  if (!levelElement) return false;
  // The one place a level asks which edition is played.
  rules_ = Globals().GetRules();
  commands_->DisarmJoker();
  score_->Reset();
  levelEnd_->Reset();
  multiplier_->Reset();
  ResetLevelValues();
  // The slot outlines and the empty stock's hints are the board's own images;
  // leaving a level (Unload) lets them go, so each level takes them again.
  board_->LoadResources();
  levelLoaded_ = board_->LoadLevel(levelElement, Player());
  board_->GetDeckPanel().SetLevelLoaded(levelLoaded_);
  document.Reset();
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
  SetLevelValue("score_start", player ? player->GetCounter(counter::kMoney) : 0);
  SetLevelValue("score_earned", 0);
  SetLevelValue("actions", 0);
  levelValues_.SetFloat("multipler_percent", multiplier_->GetPercent());
  SetLevelValue("multipler_value", multiplier_->GetValue());
  if (player)
    if (JCEventBus* bus = Bus())
      for (const char* key : {counter::kJokerAmount, counter::kShuffleAmount, counter::kSlotsAmount, counter::kMoney,
                              counter::kUndoAmount})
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
  if (command == kJokerCommand) {
    if (rules_.JokerTurnsCurrentCard())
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
    // A joker armed and never spent stays with the player, not with the level.
    commands_->DisarmJoker();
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
    commands_->Undo();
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
  commands_->ExecuteCommand(std::move(command));
}

void gcGameplay::OnCommandDone(JICommandBase* command) {
  (void)command;
  SetLevelValue("actions", levelValues_.GetInt("actions") + 1);
  // The removal that drew a "remove the remaining specials" bonus is over and
  // its cards count as removed: only now are the other specials collected.
  score_->RunPendingSpecialsRemoval();
}

void gcGameplay::OnCommandUndone(JICommandBase* command) {
  SetLevelValue("actions", levelValues_.GetInt("actions") - 1);
  score_->OnCommandUndone(command);
}

void gcGameplay::ForgetCommands() { commands_->ForgetCommands(); }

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
  commands_->DisarmJoker();
  levelEnd_->Reset();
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

void gcGameplay::RefundLevelItems() { commands_->RefundLevelItems(); }

void gcGameplay::Unload() {
  commands_->DisarmJoker();
  RefundLevelItems();
  if (background_) background_->ReleaseResources();
  board_->Unload();
  hud_->FinishHideAll(true);
  levelLoaded_ = false;
  board_->GetDeckPanel().SetLevelLoaded(false);
}

// ---------------------------------------------------------------- scoring

const char* gcGameplay::ScoreKey(bool firstSpecial, bool secondSpecial) {
  return gcGameplayScore::ScoreKey(firstSpecial, secondSpecial);
}

void gcGameplay::OnPairRemoved(gcCard* a, gcCard* b) { score_->OnPairRemoved(a, b); }

void gcGameplay::OnChainCardRemoved(gcCard* card) { score_->OnChainCardRemoved(card); }

void gcGameplay::OnPairRestored(gcCard* a, gcCard* b) {
  // The score goes back with the command's undo (OnCommandUndone), which knows
  // which removal it undoes; a restore does not.
  (void)a, (void)b;
}

std::string gcGameplay::ApplyBonus() { return score_->ApplyBonus(); }

void gcGameplay::UndoBonus(const std::string& type) { score_->UndoBonus(type); }

std::vector<std::string> gcGameplay::TakeDrawnBonuses() { return score_->TakeDrawnBonuses(); }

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

void gcGameplay::OnCardSelected(gcCard* card) { commands_->OnCardSelected(card); }

void gcGameplay::ArmJoker() { commands_->ArmJoker(); }

void gcGameplay::UseJokerOnCurrent() { commands_->UseJokerOnCurrent(); }

void gcGameplay::OnPairMatch(gcCard* a, gcCard* b) { commands_->OnPairMatch(a, b); }

void gcGameplay::OnCardCompared(gcCard* card) { (void)card; }

void gcGameplay::OnChainMatch(gcCard* card) { commands_->OnChainMatch(card); }

// ---------------------------------------------------------------- level end

bool gcGameplay::IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) {
  return gcGameplayLevelEnd::IsAnotherThrow(frame, throws);
}

bool gcGameplay::IsAnotherThrow() const { return levelEnd_->IsAnotherThrow(); }

void gcGameplay::OnAddDeckEmpty() { levelEnd_->OnAddDeckEmpty(); }

void gcGameplay::OnLevelCleared() { levelEnd_->OnLevelCleared(); }

bool gcGameplay::IsLevelEnded() const { return levelEnd_->IsLevelEnded(); }

int32_t gcGameplay::GetEndResult() const { return levelEnd_->GetEndResult(); }

// ---------------------------------------------------------------- events

void gcGameplay::OnLevelLoaded() {
  ForgetCommands();
  multiplier_->Reset();
  levelValues_.SetFloat("multipler_percent", multiplier_->GetPercent());
  SetLevelValue("multipler_value", multiplier_->GetValue());
}

void gcGameplay::OnValueChanged(const char* key, const gPlist* values) { levelEnd_->OnValueChanged(key, values); }

void gcGameplay::OnNextLevel() {
  if (gcIGame* game = Game()) game->StartLevel(CurrentLevelIndex() + 1, "");
}

void gcGameplay::OnMoneyBonus(unsigned int amount) {
  if (gPlayer_Solitaire* player = Player()) {
    player->AddCounter(counter::kMoney, static_cast<int>(std::min<unsigned int>(amount, 0x7fffffffu)));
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
          // The step asks for "the same rank below": another slot's card that
          // the deal gave that rank pairs as well, or the player who picks it
          // sees a true match refused without a word.
          std::vector<gcCard*> tops;
          board_->GetDeckPanel().CollectSlotTopCards(tops);
          for (gcCard* other : tops) {
            if (other != card && previous && gcDeck::IsPairMatch(other, previous)) deck.AllowCard(other->GetId());
          }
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
