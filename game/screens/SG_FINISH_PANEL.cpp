#include "game/screens/SG_FINISH_PANEL.h"

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/screens/gcScreenSupport.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr const char* kWords[] = {"word_strike", "word_spare", "word_other"};
constexpr const char* kSounds[] = {"sound_strike", "sound_spare", "sound_other"};
constexpr int kCurrentDifficulty = -1;

}  // namespace

void SG_FINISH_PANEL::LoadSettings(const pugi::xml_node& settings) { screens::ReadPairs(settings, settings_); }

JC_GUI_WLABEL* SG_FINISH_PANEL::Label(int32_t id) const {
  return dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(id));
}

void SG_FINISH_PANEL::OnOpen() {
  if (gcIGame* game = gcGlobals::Instance().GetGame()) game->ShowInterstitial("FinishLevel");
  screens::Command("level_block_input");
  const gPackList* packs = gcGlobals::Instance().GetPackList();
  const gPackInfo* pack = packs ? packs->GetCurrentPack() : nullptr;
  if (!pack || screens::IsSingleLevelRun()) {
    // A level of no pack, or a level file played outside the progress,
    // opens nothing with its score.
    if (JC_GUI_WLABEL* label = Label(kMissingLabelId)) label->SetVisible(false);
    return;
  }
  const int32_t level = packs->GetCurrentLevelIndex() + 1;
  const int32_t count = pack->GetLevelCount();
  const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  const int difficulty = player ? player->GetDifficulty() : kCurrentDifficulty;
  const int32_t missing = level == count ? packs->GetScoreMissing(pack->GetName(), difficulty) : 0;
  JC_GUI_OBJECT* next = GetGuiTree().FindById(kNext);
  if (missing != 0) {
    // The pack's last level without the score the next pack asks for.
    Fill(kMissingLabelId, missingFormat_, missing);
    if (JC_GUI_WLABEL* label = Label(kMissingLabelId)) label->SetVisible(true);
    if (next) next->SetEnabled(false);
  } else {
    if (JC_GUI_WLABEL* label = Label(kMissingLabelId)) label->SetVisible(false);
    if (next) next->SetEnabled(true);
  }
}

void SG_FINISH_PANEL::OnButton(int32_t widgetId) {
  lastButton_ = widgetId;
  switch (widgetId) {
    case kNext:
    case kLevels:
      // A single level played from the command line has nowhere else to go.
      if (screens::IsSingleLevelRun()) return;
      break;
    case kRestart: break;
    default: return;
  }
  if (JCWindowManager* manager = GetManager()) {
    manager->CloseWindow(GetName(), false);
  } else {
    Close(false);
  }
}

void SG_FINISH_PANEL::OnHidden() {
  screens::Command("level_unblock_input");
  switch (lastButton_) {
    case kNext: screens::Command("level_next_level"); break;
    case kRestart: screens::Command("level_restart"); break;
    // The panel never paused the level, so it asks for no resume: one would
    // take back a pause that somebody else holds.
    case kLevels: screens::Command("level_close_levels"); break;
    default: break;
  }
  // Its resources go now, unless a command has opened it again already.
  if (!IsOpen()) {
    if (JCWindowManager* manager = GetManager()) {
      manager->FinishHide(GetName());
    } else {
      FinishHide(false);
    }
  }
}

void SG_FINISH_PANEL::ShowThrowWord(int32_t kind, int32_t value) {
  std::wstring text;
  pendingSound_.clear();
  if (kind >= 0 && kind <= 2) {
    text = screens::Text(screens::PairValue(settings_, kWords[kind]));
    if (text.find(L'%') != std::wstring::npos) text = screens::FormatInt(text, value, text.size() + 5);
    pendingSound_ = screens::PairValue(settings_, kSounds[kind]);
  }
  if (JC_GUI_WLABEL* label = Label(kWordLabelId)) label->SetTextW(text);
  // The gameplay fills the panel right after asking for it: when it came up
  // at once, its show has started already.
  if (IsOpen()) PlayPendingSound();
}

void SG_FINISH_PANEL::OnShowStarted() { PlayPendingSound(); }

void SG_FINISH_PANEL::PlayPendingSound() {
  if (pendingSound_.empty()) return;
  screens::PlaySound(pendingSound_);
  pendingSound_.clear();
}

void SG_FINISH_PANEL::SetResults(const std::wstring& first, const std::wstring& second) {
  const gPackList* packs = gcGlobals::Instance().GetPackList();
  if (packs && packs->GetCurrentPack() && packs->GetCurrentLevelIndex() >= 0) {
    Fill(kLevelLabelId, levelFormat_, packs->GetCurrentLevelIndex() + 1);
  } else if (JC_GUI_WLABEL* label = Label(kLevelLabelId)) {
    // A level of no pack has no number to show.
    if (!levelFormat_) levelFormat_ = label->GetText();
    label->SetTextW(L"");
  }
  Fill(kBestLabelId, bestFormat_, first);
  Fill(kThisLabelId, thisFormat_, second);
}

void SG_FINISH_PANEL::Fill(int32_t id, std::optional<std::wstring>& format, const std::wstring& value) {
  JC_GUI_WLABEL* label = Label(id);
  if (!label) return;
  if (!format) format = label->GetText();
  label->SetTextW(screens::FormatText(*format, value, kTextCapacity));
}

void SG_FINISH_PANEL::Fill(int32_t id, std::optional<std::wstring>& format, int32_t value) {
  JC_GUI_WLABEL* label = Label(id);
  if (!label) return;
  if (!format) format = label->GetText();
  label->SetTextW(screens::FormatInt(*format, value, kTextCapacity));
}

}  // namespace QOR
