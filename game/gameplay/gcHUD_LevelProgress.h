#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/JS_VECTOR2.h"
#include "engine/media/fonts/JCFontRef.h"
#include "game/gameplay/gcHUD_Base.h"

namespace QOR {

class G_ANIMATION;
class JC_GUI_WLABEL;
class gcCard;

// The count of special cards removed in the level: its label (id 2) shows the
// count, its image's animation (id 1) plays at each special removal.
class gcHUD_LevelProgress : public gcHUD_Base {
 public:
  static constexpr int32_t kImageId = 1;
  static constexpr int32_t kLabelId = 2;

  gcHUD_LevelProgress();

  void OnLoadResources() override;

  int32_t GetCount() const { return count_; }
  G_ANIMATION* GetAnimation() const { return animation_; }

 private:
  void OnLevelLoaded();
  void OnChainCardRemoved(gcCard* card);
  void OnChainCardRestored(gcCard* card);
  void OnPairRemoved(gcCard* first, gcCard* second);
  void OnPairRestored(gcCard* first, gcCard* second);
  void ShowCount();

  int32_t count_ = 0;
  G_ANIMATION* animation_ = nullptr;
};

// The bowling frame display: the pins knocked down per throw of the level's
// frame. The pins gauge (the animation of image 1) shows the frame's total;
// the score box (label 2) is drawn once per slot, each with its throw's count
// written in "font_score", shifted by "score_shift" from the one before.
class gcHUD_LevelProgress_Bowling : public gcHUD_Base {
 public:
  static constexpr int32_t kGaugeId = 1;
  static constexpr int32_t kScoreBoxId = 2;

  gcHUD_LevelProgress_Bowling();

  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnLoadResources() override;
  void OnDraw() override;

  const std::vector<uint32_t>& GetThrows() const { return throws_; }
  int32_t GetSlotsShown() const { return slotsShown_; }
  const JS_VECTOR2& GetScoreShift() const { return scoreShift_; }
  G_ANIMATION* GetGauge() const { return gauge_; }
  JC_GUI_WLABEL* GetScoreBox() const { return scoreBox_; }
  const JCFontRef& GetScoreFont() const { return scoreFont_; }

 private:
  void OnLevelLoaded();
  void OnPairRemoved(gcCard* first, gcCard* second);
  void OnPairRestored(gcCard* first, gcCard* second);
  void OnAddDeckEmpty();
  void OnThrowTakenBack();
  void ShowPins();

  std::vector<uint32_t> throws_;
  int32_t slotsShown_ = 2;
  JS_VECTOR2 scoreShift_;
  JC_GUI_WLABEL* scoreBox_ = nullptr;
  G_ANIMATION* gauge_ = nullptr;
  JCFontRef scoreFont_;
};

}  // namespace QOR
