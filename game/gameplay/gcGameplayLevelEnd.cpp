/*
 * Decides how a level ends and what follows. A stock that runs out, or a cleared board, either
 * grants another throw (the board re-throws and the score banner shows) or ends the level once,
 * guarded by levelEnded_. That end records the strike run, updates the stored best throws, saves,
 * and reports trophies and leaderboards. It then queues the score banner, whose follow-up opens
 * the finish panel. Window follow-ups are plain function pointers with a context, so
 * ShowFinishThunk turns the context back into this object; counter changes heard in OnValueChanged
 * feed the trophy table.
 */
#include "game/gameplay/gcGameplayLevelEnd.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/gui/JCWindowManager.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/shell/gcEditionRules.h"
#include "game/gameplay/gcGameplaySupport.h"
#include "game/gameplay/gcLevelEndWindows.h"
#include "game/gameplay/gcScoreText.h"

namespace QOR {

using namespace gameplay_support;

namespace {

// Counters whose change counts towards trophies, with the trophies they feed.
struct TrophyFeed {
  // The counter name, compared by its characters in OnValueChanged.
  const char* key;
  std::vector<const char*> trophies;
};

// A function-local static, so the table is built once, on first use.
const std::vector<TrophyFeed>& TrophyFeeds() {
  static const std::vector<TrophyFeed> feeds = {
      {counter::kJokerCounter,
       {"achievements_txt_joker01_name", "achievements_txt_joker02_name", "achievements_txt_joker03_name"}},
      {counter::kShuffleCounter,
       {"achievements_txt_reshuffle01_name", "achievements_txt_reshuffle02_name",
        "achievements_txt_reshuffle03_name"}},
      {counter::kSlotsAmount, {"trophy_slots"}},
      {counter::kStrikeCounterMax,
       {"achievements_txt_score_max01_name", "achievements_txt_score_max02_name",
        "achievements_txt_score_max03_name"}},
      {counter::kMoney,
       {"achievements_txt_score01_name", "achievements_txt_score02_name", "achievements_txt_score03_name"}},
      {counter::kUndoBought, {"achievements_txt_mulligan_name"}},
  };
  return feeds;
}

}  // namespace

void gcGameplayLevelEnd::Reset() {
  levelEnded_ = false;
  endResult_ = -1;
}

bool gcGameplayLevelEnd::IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws) {
  return gcEditionRules::IsAnotherBowlingThrow(frame, throws);
}

bool gcGameplayLevelEnd::IsAnotherThrow() const {
  // Frames count from 1 while the level index counts from 0; with no pack list the index is 0, so
  // this asks about frame 1.
  return board_->GetRules().IsAnotherThrow(CurrentLevelIndex() + 1, board_->GetThrows());
}

void gcGameplayLevelEnd::OnAddDeckEmpty() {
  if (levelEnded_) return;
  gcDeckPanel& panel = board_->GetDeckPanel();
  // Without frames, opening another reserve pile just shows the banner; when no pile is left, the
  // level counts as cleared.
  if (!board_->GetRules().PlaysFrames()) {
    if (panel.NextReservePile())
      ShowScoreWindow(nullptr, nullptr);
    else
      OnLevelCleared();
    return;
  }
  const bool opened = panel.NextReservePile();
  // The next pile is opened first. The banner follows only if the bowling rule also allows another
  // throw, so a frame can end even though a pile was opened. When no pile opens, the rule is not
  // asked.
  if (opened && IsAnotherThrow())
    ShowScoreWindow(nullptr, nullptr);
  else
    OnLevelCleared();
}

void gcGameplayLevelEnd::OnLevelCleared() {
  // One end per level: a stock that ran out and a win check that follows it
  // must not count the frame, the strike and the level's win twice.
  if (levelEnded_) return;
  // Another throw leaves levelEnded_ unset, so this same level can still end later.
  if (IsAnotherThrow()) {
    board_->Rethrow();
    ShowScoreWindow(nullptr, nullptr);
    return;
  }
  levelEnded_ = true;
  // A frame result of 0 extends the strike run below; any other result resets the run to 0.
  endResult_ = board_->GetFrameResult();
  if (gPlayer_Solitaire* player = Player()) {
    if (endResult_ == 0) {
      // A run already at the counter's end (a damaged players file) stays there.
      const int32_t run = player->GetCounter(counter::kStrikeCounter);
      // The increment is capped: a run of INT32_MAX stays INT32_MAX instead of overflowing.
      const int32_t strikes = run < std::numeric_limits<int32_t>::max() ? run + 1 : run;
      player->SetCounter(counter::kStrikeCounter, strikes);
      if (strikes > player->GetCounter(counter::kStrikeCounterMax))
        player->SetCounter(counter::kStrikeCounterMax, strikes);
    } else {
      player->SetCounter(counter::kStrikeCounter, 0);
    }
  }
  UpdateBestThrows();
  if (gcIGame* game = Game()) game->SubmitLeaderboardScores();
  // The finish panel comes only from this banner's follow-up, which calls back into this object
  // through the context pointer.
  ShowScoreWindow(this, &gcGameplayLevelEnd::ShowFinishThunk);
}

void gcGameplayLevelEnd::UpdateBestThrows() {
  const gPackList* packs = Globals().GetPackList();
  gLevelInfo* record = packs ? packs->GetCurrentLevelInfo() : nullptr;
  // Without a current level record, the level's win, the save and the pack trophies are all
  // skipped too.
  if (!record) return;
  const std::vector<int32_t>& throws = board_->GetThrows();
  const int64_t stored = SumValues(record->progress);
  const int64_t total = board_->GetThrowTotal();
  // Replaces the record when this play's total is higher, or equal but in fewer throws. For
  // example, a stored {7,2} (9) against this play's total of 9 in the single throw {9} is
  // replaced, because 2 > 1.
  if (stored < total || (stored == total && record->progress.size() > throws.size())) {
    record->progress.clear();
    // A negative pin count is stored as 0 rather than wrapping to a huge unsigned value.
    for (int32_t pins : throws) record->progress.push_back(static_cast<uint32_t>(std::max(0, pins)));
  }
  if (gcIGame* game = Game()) game->OnLevelWon();
  SaveAll();
  ReportPackTrophies();
}

void gcGameplayLevelEnd::ShowScoreWindow(void* context, FollowUp function) {
  JCWindowManager* windows = Globals().GetWindowManager();
  JCWindow* window = windows ? windows->FindWindow("gameplay_score") : nullptr;
  // With no banner window, the follow-up runs at once, so the finish panel still appears.
  if (!window) {
    if (function) function(context);
    return;
  }
  // A score window keeps the follow-up itself and shows the frame's word; any other window gets
  // the follow-up as its hidden callback.
  if (auto* score = dynamic_cast<gcILevelScoreWindow*>(window)) {
    // Each showing of the banner keeps its own follow-up.
    score->SetFollowUp(context, function);
    score->ShowThrowWord(board_->GetFrameResult(), board_->GetRemovedSpecialCount());
  } else {
    window->SetCallback(kCallbackHidden, context, function);
  }
  windows->QueueWindow("gameplay_score", false);
}

void gcGameplayLevelEnd::ShowBonusWindow(const std::wstring& text) {
  JCWindowManager* windows = Globals().GetWindowManager();
  JCWindow* window = windows ? windows->FindWindow("gameplay_score") : nullptr;
  if (!window) return;
  if (auto* score = dynamic_cast<gcILevelScoreWindow*>(window)) {
    // Clears any earlier follow-up, so a bonus banner never reruns the finish panel.
    score->SetFollowUp(nullptr, nullptr);
    score->SetBonusText(text);
  } else {
    window->SetCallback(kCallbackHidden, nullptr, nullptr);
  }
  windows->QueueWindow("gameplay_score", false);
}

void gcGameplayLevelEnd::ShowFinishThunk(void* context) { static_cast<gcGameplayLevelEnd*>(context)->ShowFinish(); }

void gcGameplayLevelEnd::ShowFinish() {
  JCWindowManager* windows = Globals().GetWindowManager();
  if (!windows) return;
  // The panel is queued before it is looked up. If the found window is not a finish panel, it is
  // shown without its results being filled in.
  windows->QueueWindow("gameplay_finish", false);
  auto* panel = dynamic_cast<gcIFinishPanel*>(windows->FindWindow("gameplay_finish"));
  const gPackList* packs = Globals().GetPackList();
  const gLevelInfo* record = packs ? packs->GetCurrentLevelInfo() : nullptr;
  if (!panel) return;
  // The level's result (its word and sound) stands without a stored record too.
  panel->ShowThrowWord(board_->GetFrameResult(), board_->GetRemovedSpecialCount());
  const gcEditionRules& rules = board_->GetRules();
  const std::wstring separator = rules.ThrowSeparator();
  // Negative counts are clamped to 0 before the unsigned formatting below.
  const uint32_t specials = static_cast<uint32_t>(std::max(0, board_->GetSpecialCount()));
  std::vector<uint32_t> throws;
  for (int32_t pins : board_->GetThrows()) throws.push_back(static_cast<uint32_t>(std::max(0, pins)));
  const std::wstring thisTime = rules.FormatThrows(throws, specials, separator);
  // A level with no stored record (one opened from a file) has this play as
  // its best: the panel's formats are filled either way, never shown raw.
  panel->SetResults(record ? rules.FormatThrows(record->progress, specials, separator) : thisTime, thisTime);
}

void gcGameplayLevelEnd::ReportPackTrophies() {
  gPlayer_Solitaire* player = Player();
  gPackList* packs = Globals().GetPackList();
  if (!player || !packs) return;
  // An unknown pack answers -1 specials instead of failing.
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

void gcGameplayLevelEnd::OnValueChanged(const char* key, const gPlist* values) {
  (void)values;
  gPlayer_Solitaire* player = Player();
  if (!key || !player) return;
  for (const TrophyFeed& feed : TrophyFeeds())
    if (std::string(key) == feed.key) Report(feed.trophies, JS_TROPHY_STAT::FromInt(player->GetCounter(feed.key)));
}

}  // namespace QOR
