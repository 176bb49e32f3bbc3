#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/JS_COLORf.h"
#include "engine/core/JS_VECTOR3.h"
#include "game/gameplay/gcHUD_Base.h"

namespace QOR {

class G_ANIMATION;
class JC_BASE;
class JC_GUI_WLABEL;

// Floats a text for each increase of a value (the points just earned) from
// the position of its label (id 4) to that position plus "effect_shift", while
// its colour goes from "effect_color_start" to "effect_color_end" over
// "effect_time" seconds. The text is the string-table text "effect_text", a
// format with at most one integer placeholder that gets the increase. Texts of
// quick increases wait in a queue and play one after another. The value is
// the one named by "effect_link"; all keys are read from the properties.
class gcHUD_Counter : public gcHUD_Base {
 public:
  static constexpr int32_t kLabelId = 4;

  gcHUD_Counter() = default;
  ~gcHUD_Counter() override;

  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnValueChanged(const std::string& key, const gPlist& values) override;

  JC_GUI_WLABEL* GetLabel() const { return label_; }
  const std::deque<std::wstring>& GetQueue() const { return queue_; }
  int32_t GetLastValue() const { return lastValue_; }
  float GetEffectTime() const { return effectTime_; }
  const JS_VECTOR3& GetStartPosition() const { return startPosition_; }
  const JS_VECTOR3& GetEndPosition() const { return endPosition_; }
  const JS_COLORf& GetStartColor() const { return startColor_; }
  const JS_COLORf& GetEndColor() const { return endColor_; }
  const std::wstring& GetTextFormat() const { return textFormat_; }

 private:
  void ShowFront();
  // Stops the flight of the text shown now, without its end.
  void StopFlight();
  static void SetFlight(void* counter, const float& t);
  static void SetColor(void* counter, const JS_COLORf& color);
  static void OnFlightEnded(void* counter);

  JS_VECTOR3 startPosition_;
  JS_VECTOR3 endPosition_;
  float effectTime_ = 1.0f;  // seconds
  JS_COLORf startColor_{1.0f, 1.0f, 1.0f, 1.0f};
  JS_COLORf endColor_{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t lastValue_ = 0;
  std::wstring textFormat_;
  JC_GUI_WLABEL* label_ = nullptr;  // in the window's tree
  std::deque<std::wstring> queue_;
  // The running flight's bots, owned by the window's bot list.
  JC_BASE* moveBot_ = nullptr;
  JC_BASE* colorBot_ = nullptr;
};

// The multiplier gauge: a counter whose image (id 1) shows the frame of its
// animation that "multipler_percent" reaches.
class gcHUD_Multipler : public gcHUD_Counter {
 public:
  static constexpr int32_t kGaugeId = 1;

  void OnLoadResources() override;
  void OnValueChanged(const std::string& key, const gPlist& values) override;

  G_ANIMATION* GetGauge() const { return gauge_; }

 private:
  G_ANIMATION* gauge_ = nullptr;  // the image's animation
};

}  // namespace QOR
