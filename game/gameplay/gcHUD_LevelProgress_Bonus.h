#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/JCPropertyMap.h"
#include "engine/media/bots/JCBotQueue.h"
#include "game/gameplay/gcHUD_Base.h"

namespace QOR {

class JC_GUI_IMAGE;
class JC_GUI_PROGRESS_BAR;
class JC_GUI_WLABEL;
class gcCard;

// A gauge that fills by one point per card or pair removed in a level. The
// points since the last deal (the run) are at risk: at the next deal a run of
// at most "save_point" points is lost. When the gauge reaches "max_point" the
// window sends kEventMoneyBonus with "bonus" and plays its win effect.
// Widgets: run label 0, bonus label 1, gauge bar 2, win image 3.
class gcHUD_LevelProgress_Bonus : public gcHUD_Base {
 public:
  static constexpr int32_t kRunLabelId = 0;
  static constexpr int32_t kBonusLabelId = 1;
  static constexpr int32_t kGaugeId = 2;
  static constexpr int32_t kWinImageId = 3;

  gcHUD_LevelProgress_Bonus();
  ~gcHUD_LevelProgress_Bonus() override;

  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  // Fills the settings map ("max_point", "save_point", "fill_time",
  // "particle_win", "bonus"); the base's elements are not read.
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnUpdate() override;

  uint32_t GetRun() const { return run_; }
  uint32_t GetTotal() const { return total_; }
  const std::deque<uint32_t>& GetSavedRuns() const { return savedRuns_; }
  const JCPropertyMap& GetSettings() const { return settings_; }
  JC_GUI_PROGRESS_BAR* GetGauge() const { return gauge_; }
  JC_GUI_WLABEL* GetRunLabel() const { return runLabel_; }
  JC_GUI_IMAGE* GetWinImage() const { return winImage_; }
  bool IsFilling() const { return !fillBots_.Empty(); }

  // The gauge's operations, as the events run them.
  void AddPoint();
  void TakePointBack();
  void SaveRun();
  void UnsaveRun();

 private:
  void OnLevelLoaded();
  void OnCardRemoved(gcCard* card);
  void OnPairRemoved(gcCard* first, gcCard* second);
  void OnCardRestored(gcCard* card);
  void OnPairRestored(gcCard* first, gcCard* second);
  void OnLevelCleared();
  void OnBonus(unsigned int amount);
  void RefreshGauge();
  bool IsFull() const;
  static void SetGaugePercent(void* window, const float& percent);

  JCPropertyMap settings_;
  uint32_t run_ = 0;
  uint32_t total_ = 0;
  JCBotQueue fillBots_;
  std::deque<uint32_t> savedRuns_;
  JC_GUI_WLABEL* runLabel_ = nullptr;
  JC_GUI_PROGRESS_BAR* gauge_ = nullptr;
  JC_GUI_IMAGE* winImage_ = nullptr;
};

}  // namespace QOR
