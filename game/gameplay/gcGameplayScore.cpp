/*
 * Scores each card removal and keeps enough history to take it back. A removal reads its base
 * points from the score table by how many special cards it involved. It multiplies and clamps
 * them, adds them to the level's score_earned and the player's money, may draw a bonus, and
 * records an entry tagged with the command that RunRemoval marked as running. OnCommandUndone
 * finds that entry from the newest end and reverses a pair's points and counter bonus. A bonus
 * that removes the remaining specials is only flagged here; RunPendingSpecialsRemoval carries it
 * out later, scoring those removals without a command or further bonuses.
 */
#include "game/gameplay/gcGameplayScore.h"

#include <algorithm>
#include <ctime>
#include <functional>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCText.h"
#include "engine/media/particles/JCFxLibrary.h"
#include "engine/media/particles/JCParticlesFont.h"
#include "engine/media/particles/JCParticlesSprite.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcGameplayLevelEnd.h"
#include "game/gameplay/gcGameplaySupport.h"
#include "game/gameplay/gcScoreMultiplier.h"
#include "game/gameplay/gcScoreText.h"

namespace QOR {

using namespace gameplay_support;

gcGameplayScore::gcGameplayScore(gPlist& levelValues, gcScoreMultiplier* multiplier, gcBoard* board,
                                 gcGameplayLevelEnd* levelEnd)
    : levelValues_(levelValues), multiplier_(multiplier), board_(board), levelEnd_(levelEnd) {
  // Seeded once per run; the level driver seeds it again for a replayable run.
  bonusTable_.GetRandom().SetSeed(static_cast<uint32_t>(std::time(nullptr)) * 1000u);
}

void gcGameplayScore::LoadSettingsFrom(const pugi::xml_node& process) {
  const pugi::xml_node score = process.child("score");
  // A missing attribute reads as 0, and values are clamped to 0..kMaxDataAmount.
  for (const char* name : {"no_special", "special_one", "special_two"})
    scoreTable_.SetInt(name, DataAmount(score.attribute(name)));
  const pugi::xml_node bonuses = process.child("bonuses");
  // Cleared before loading, so reloaded settings keep no bonus type from earlier settings.
  bonusTable_.Clear();
  bonusValues_.clear();
  bonusTexts_.clear();
  bonusTable_.Load(bonuses);
  const JCStringTable* strings = Globals().GetStringTable();
  for (pugi::xml_node child = bonuses.first_child(); child; child = child.next_sibling()) {
    const std::string type = child.attribute("type").as_string();
    // A type without a value attribute has no entry, and is read as 0 when applied or undone.
    if (child.attribute("value")) bonusValues_[type] = DataAmount(child.attribute("value"));
    if (child.attribute("text")) {
      const std::string text = child.attribute("text").as_string();
      // The text is a string-table key; without a table, the raw text is widened and used as is.
      bonusTexts_[type] = strings ? strings->GetWide(text) : pugi::as_wide(text);
    }
  }
}

void gcGameplayScore::Reset() {
  removeSpecialsPending_ = false;
  history_.clear();
  drawnBonuses_.clear();
}

const char* gcGameplayScore::ScoreKey(bool firstSpecial, bool secondSpecial) {
  if (firstSpecial && secondSpecial) return "special_two";
  if (firstSpecial || secondSpecial) return "special_one";
  return "no_special";
}

void gcGameplayScore::ScoreRemoval(const char* key, bool bonus, bool pair) {
  Sound("card_match");
  Sound("card_fly");
  const int32_t points = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(scoreTable_.GetInt(key)) * multiplier_->GetValue(), kMaxDataAmount));
  SetLevelValue("score_earned", AddClamped(levelValues_.GetInt("score_earned"), points));
  if (gPlayer_Solitaire* player = Player()) player->AddCounter(counter::kMoney, points);
  // The multiplier counts the action only after the points are taken, so this removal scores at
  // the old value.
  multiplier_->AddAction();
  std::string type;
  // No bonus is drawn while the specials are being removed, so that removal cannot chain another
  // bonus.
  if (bonus && !removingSpecials_) type = ApplyBonus();
  // Entries made during the specials removal get a null command, so no undo finds them.
  history_.push_back(ScoreEntry{points, type, removingSpecials_ ? nullptr : running_, pair});
  // Saved once the removal is whole: its points and the counter bonus it drew.
  SaveAll();
  ShowPointsEffect(points);
}

void gcGameplayScore::OnPairRemoved(gcCard* a, gcCard* b) {
  if (!a || !b) return;
  ScoreRemoval(ScoreKey(a->IsSpecial(), b->IsSpecial()), a->IsBonus() || b->IsBonus(), true);
}

void gcGameplayScore::OnChainCardRemoved(gcCard* card) {
  if (!card) return;
  const gcCard* current = board_->GetDeck().GetCurrentCard();
  // A chain card's second special flag comes from the deck's current card, which counts as not
  // special when there is none.
  ScoreRemoval(ScoreKey(card->IsSpecial(), current && current->IsSpecial()), card->IsBonus(), false);
}

void gcGameplayScore::RunRemoval(JCCommandStack& commands, std::unique_ptr<JICommandBase> command) {
  // The removal scored while this command runs belongs to it (its undo takes
  // back exactly that).
  running_ = command.get();
  commands.Execute(command.release());
  // Cleared afterwards, so scoring outside a removal command is tied to no command.
  running_ = nullptr;
}

void gcGameplayScore::OnCommandUndone(JICommandBase* command) {
  // A pair's undo takes back exactly what that pair's command scored.
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    // Searching from the newest entry finds the latest removal made by that command.
    if (it->command != command) continue;
    // A chain card's entry is dropped without reversing its points.
    if (it->pair) {
      SetLevelValue("score_earned", AddClamped(levelValues_.GetInt("score_earned"), -static_cast<int64_t>(it->points)));
      if (gPlayer_Solitaire* player = Player()) player->SubtractCounter(counter::kMoney, it->points);
      UndoBonus(it->bonusType);
      // Saved once the pair and its bonus are both taken back.
      SaveAll();
    }
    // std::next(it).base() is the forward iterator to the same element that reverse iterator it
    // points at.
    history_.erase(std::next(it).base());
    break;
  }
}

void gcGameplayScore::RunPendingSpecialsRemoval() {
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

void gcGameplayScore::ForgetCommands() {
  for (ScoreEntry& entry : history_) entry.command = nullptr;
}

void gcGameplayScore::ShowPointsEffect(int32_t points) {
  JCFxLibrary* fx = Globals().GetFxLibrary();
  if (!fx) return;
  // With no pointer position, the effects play relative to (0, 0).
  const float x = PointerPosition ? static_cast<float>(PointerPosition[0]) : 0.0f;
  const float y = PointerPosition ? static_cast<float>(PointerPosition[1]) : 0.0f;
  if (auto* font = dynamic_cast<JCParticlesFont*>(fx->Find("pair_font"))) {
    // The font effect's own first position is kept once and used as the text's offset from the
    // pointer.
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

std::string gcGameplayScore::ApplyBonus() {
  gPlayer_Solitaire* player = Player();
  const bool passed = player && player->HasPassedTutorial();
  // A player still in the tutorial gets only counter bonuses: the draw is made
  // among those types at once (one generator, one draw), never by redrawing.
  std::string type = bonusTable_.Pick(
      passed ? std::function<bool(const std::string&)>() : [](const std::string& t) { return StartsWith(t, kPlayerPrefix); });
  drawnBonuses_.push_back(type);
  // An empty type means no bonus was drawn; it is still recorded among the drawn bonuses.
  if (type.empty()) return type;
  if (StartsWith(type, kPlayerPrefix)) {
    const int32_t value = bonusValues_.count(type) ? bonusValues_[type] : 0;
    if (player) player->AddCounter(type.c_str(), value);
    levelEnd_->ShowBonusWindow(FormatCountText(bonusTexts_[type], value));
  } else {
    // Any other bonus type only sets the flag; the specials are removed after the current removal
    // ends.
    removeSpecialsPending_ = true;
  }
  return type;
}

void gcGameplayScore::UndoBonus(const std::string& type) {
  // Only counter bonuses are taken back; a specials removal that a bonus triggered stays done.
  if (!StartsWith(type, kPlayerPrefix)) return;
  const int32_t value = bonusValues_.count(type) ? bonusValues_[type] : 0;
  if (gPlayer_Solitaire* player = Player()) player->SubtractCounter(type.c_str(), value);
}

std::vector<std::string> gcGameplayScore::TakeDrawnBonuses() {
  std::vector<std::string> drawn;
  // swap leaves the member empty, so each drawn type is handed out once.
  drawn.swap(drawnBonuses_);
  return drawn;
}

}  // namespace QOR
