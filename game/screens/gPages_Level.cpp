/*
 * Shows a pack's levels as page items and starts a level when one is chosen. Each gLevel_Item
 * reads its record from the player's pack progress on load and on every Refresh, formats the
 * throws through the edition rules and decides whether the level is open. gLevel_Score_Item fills
 * one line of the level scores. gPages_Level makes the items with its pack and strings. A click
 * either asks whether to start over, or fades to the levels window and starts the clicked level
 * once the screen is black.
 */
#include "game/screens/gPages_Level.h"

#include <pugixml.hpp>

#include "engine/gui/JCWindowManager.h"
#include "game/shell/gcEditionRules.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gPackProgress.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
constexpr int kHard = 1;
constexpr const char* kSpaces = "spaces";

// Copies each byte into one wide character without decoding, so only single-byte text carries over
// unchanged.
std::wstring Widen(const char* text) {
  std::string narrow(text);
  return std::wstring(narrow.begin(), narrow.end());
}

gPackProgress* ProgressOf(const gPackInfo* pack) {
  gPackList* packs = screens::Packs();
  return pack && packs ? packs->GetPackProgress(pack->GetName(), -1) : nullptr;
}

uint32_t SpecialCards(const gPackInfo* pack, int index) {
  const gLevelEntry* entry = pack ? pack->GetLevel(index) : nullptr;
  // A zero or negative count is passed on as 0.
  return entry && entry->GetSpecialCardCount() > 0 ? static_cast<uint32_t>(entry->GetSpecialCardCount()) : 0u;
}
}  // namespace

gLevel_Item::gLevel_Item(const pugi::xml_node& node, const JCStringTable* strings, int32_t index, gPackInfo* pack)
    : pack_(pack), index_(index) {
  Load(node, strings);
  separator_ = Widen(node.attribute(kSpaces).as_string());
  // Levels are numbered from 1 on screen, so index 0 shows "1".
  numberText_ = std::to_wstring(static_cast<int64_t>(index) + 1);
  showNumber_ = pack_ && pack_->IsShowLevelNumber();
}

void gLevel_Item::LoadResources() {
  JCPagesItem::LoadResources();
  Refresh();
}

void gLevel_Item::Refresh() {
  // Starts open, so a pack with no progress shows every level open.
  open_ = true;
  scoreText_.clear();
  const gPackProgress* progress = ProgressOf(pack_);
  if (progress) {
    const gLevelInfo* record = progress->GetLevelInfo(index_);
    if (record) {
      const gcEditionRules& rules = gcGlobals::Instance().GetRules();
      scoreText_ = rules.FormatThrows(record->progress, SpecialCards(pack_, index_), separator_);
    }
    // With progress, a level is open only when it has a record.
    open_ = record != nullptr;
    gPlayer_Solitaire* player = screens::Player();
    // On hard, once some level is finished (last_level is not -1), only the first level and the
    // one after last_level stay open. With last_level 2, levels 0 and 3 stay open if they have
    // records, and levels 1 and 2 close.
    if (player && player->GetDifficulty() == kHard && index_ != 0 && progress->last_level != -1) {
      if (index_ != progress->last_level + 1) open_ = false;
    }
  }
  if (!tree_) return;
  screens::SetLabel(*tree_, kLabelScore, scoreText_);
  // The number is blanked only when the pack hides numbers and the level is closed.
  screens::SetLabel(*tree_, kLabelNumber, !showNumber_ && !open_ ? std::wstring() : numberText_);
  tree_->SetEnabled(open_);
}

gLevel_Score_Item::gLevel_Score_Item(const pugi::xml_node& node, const JCStringTable* strings) {
  Load(node, strings);
  level_ = node.attribute("level").as_int();
  separator_ = Widen(node.attribute(kSpaces).as_string());
}

void gLevel_Score_Item::Refresh(const gPackProgress* progress, const gPackInfo* pack) {
  if (!progress || !tree_) return;
  screens::SetLabel(*tree_, kLabelLevel, std::to_wstring(level_));
  // level_ counts from 1 and the records from 0, so level 1 reads record 0.
  const gLevelInfo* record = progress->GetLevelInfo(level_ - 1);
  const gcEditionRules& rules = gcGlobals::Instance().GetRules();
  std::wstring throws;
  if (record) throws = rules.FormatThrows(record->progress, SpecialCards(pack, level_ - 1), separator_);
  // Between the bowling marks the separator "/" stands in every second place;
  // on this line it reads better as a gap, except as the last mark (a spare).
  // Elsewhere the text is a count of its maximum ("7/10"), whose "/" stays.
  if (rules.PlaysFrames()) {
    // Odd positions are changed, but never the last character. For "9/8/7/" (length 6), positions
    // 1 and 3 become spaces, while position 5 keeps its "/", giving "9 8 7/".
    for (size_t i = 1; i + 1 < throws.size(); i += 2) {
      if (throws[i] == L'/') throws[i] = L' ';
    }
  }
  screens::SetLabel(*tree_, kLabelThrows, throws);
  std::wstring score;
  if (rules.TotalsPackInFrames()) {
    // A level with no throws shows 0 and does not ask the progress for its score.
    score = std::to_wstring(throws.empty() ? 0 : progress->GetScore(level_ - 1));
  } else if (record) {
    // Otherwise the score is the sum of the record's values, kept in 64 bits; with no record the
    // score label is left empty.
    uint64_t sum = 0;
    for (uint32_t value : record->progress) sum += value;
    score = std::to_wstring(sum);
  }
  screens::SetLabel(*tree_, kLabelScore, score);
}

std::unique_ptr<JCPagesItem> gPages_Level::CreateItem(const pugi::xml_node& node, int32_t index) {
  // Load stores strings_ before LoadLayout makes the items, so each item gets it; SetPack must
  // also come before Load, or the items get no pack.
  return std::make_unique<gLevel_Item>(node, strings_, index, pack_);
}

void gPages_Level::OnItemClicked(JCPagesItem* clicked) {
  auto* item = dynamic_cast<gLevel_Item*>(clicked);
  if (!item) return;
  // Remembered even when the click then does nothing, and OnBlackScreenShown starts whichever item
  // was clicked last.
  last_ = item;
  const int32_t index = item->GetIndex();
  gPackProgress* progress = ProgressOf(pack_);
  // A level without a record is closed.
  if (!progress || !progress->GetLevelInfo(index)) return;
  gPlayer_Solitaire* player = screens::Player();
  if (player && player->GetDifficulty() == kHard) {
    // On hard, only the first level or the one after last_level can be started.
    if (index != 0 && index != progress->last_level + 1) return;
    // Choosing level 0 once level 1 has a record asks first; a yes resets the pack's progress and
    // starts level 0 in OnFromBeginAnswer.
    if (index == 0 && progress->GetLevelInfo(1)) {
      if (JCWindowManager* windows = screens::Windows()) {
        windows->OpenConfirmYesNo("levels_confirm_from_begin", this, &OnFromBeginAnswer, false);
      }
      return;
    }
  }
  screens::PlaySound("btnclick");
  // The level starts only after the fade has covered the screen, through the callback, which gets
  // these pages as its context.
  gcGlobals::Instance().FadeSwitchWindow("levels", this, &OnBlackScreenShown);
}

void gPages_Level::OnBlackScreenShown(void* pages) {
  auto* self = static_cast<gPages_Level*>(pages);
  if (!self->last_) return;
  if (gcIGame* game = screens::Game()) game->StartLevel(self->last_->GetIndex(), std::string());
}

void gPages_Level::OnFromBeginAnswer(void* pages, bool yes) {
  if (!yes) return;
  auto* self = static_cast<gPages_Level*>(pages);
  // The reset comes before StartLevel, so level 0 begins with the pack's progress emptied.
  if (gPackProgress* progress = ProgressOf(self->pack_)) progress->Reset();
  if (gcIGame* game = screens::Game()) game->StartLevel(0, std::string());
}

std::unique_ptr<gILevelPages> gPages_Level::Make() { return std::make_unique<gPages_Level>(); }

}  // namespace QOR
