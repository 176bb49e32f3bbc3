#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/JS_VECTOR3.h"
#include "engine/gui/JCHitArea.h"
#include "engine/gui/JC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/media/bots/JCBotList.h"
#include "engine/media/drawing/JCTexturedQuad.h"

namespace QOR {

// A sliding switch: a knob that slides across a panel. It toggles on the
// press, reports the press as a click and ignores the release.
class JC_GUI_CHECKBOX_IOS : public JC_GUI_CHECKBOX_INTERFACE {
 public:
  static constexpr float kSlideSeconds = 0.3f;

  JC_GUI_CHECKBOX_IOS(int32_t id, const std::string& panelKey, const std::string& knobKey);
  ~JC_GUI_CHECKBOX_IOS() override;

  // Ticks the slide; answers no event.
  JS_GUI_EVENT* Update() override;
  void Draw() override;
  JS_GUI_EVENT* OnPointerDown() override;
  JCTexture* GetTexture() const override;
  void LoadResources() override;
  void ReleaseResources() override;
  void SetAlpha(float alpha) override;

  bool IsChecked() const override { return checked_; }
  // Only once loaded, for a new value, and not while the knob slides.
  void SetChecked(bool checked, bool immediate) override;

  bool IsIdle() const { return idle_; }
  const JS_VECTOR3& GetCheckedPosition() const { return checkedPosition_; }
  const JS_VECTOR3& GetUncheckedPosition() const { return uncheckedPosition_; }
  const JS_TRANSFORM3& GetKnobTransform() const { return knobTransform_; }
  const JCTexturedQuad* GetPanelQuad() const { return panelQuad_.get(); }
  const JCTexturedQuad* GetKnobQuad() const { return knobQuad_.get(); }

 private:
  std::unique_ptr<JCHitArea> hitArea_;  // made at the first load
  bool idle_ = true;                    // false while the knob slides
  bool checked_ = true;
  JS_VECTOR3 checkedPosition_;
  JS_VECTOR3 uncheckedPosition_;
  std::unique_ptr<JCTexturedQuad> panelQuad_;  // on the widget's transform
  std::unique_ptr<JCTexturedQuad> knobQuad_;   // on knobTransform_
  JS_TRANSFORM3 knobTransform_;                // child of the widget's transform
  std::string panelKey_;
  std::string knobKey_;
  // Declared after the knob's transform, so the slide that moves it goes first.
  JCBotList bots_;
};

}  // namespace QOR
